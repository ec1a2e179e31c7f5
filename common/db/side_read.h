// A read that the server answers on a connection of its own while the caller goes on with its own
// statements, at the moment of the report read they belong to.
#pragma once
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <future>
#include <optional>
#include <utility>

#include "common/db/db.h"
#include "common/db/report_read.h"

namespace db {

// Whether a read started beside `db` runs on a connection of its own: on PostgreSQL, whose server
// works each connection's statement in a process of its own, and only inside a report read of
// db's own (ReportRead), whose moment the connection beside takes up. Outside one a read beside
// would see a moment of its own; inside a write's transaction it would miss what that wrote.
// SQLite works its statements in the program's own process, where a second connection gains
// nothing.
bool readsBeside(const Db& db);

// A name for the connection of a read beside another, unique in the program.
QString sideConnectionName();

// Starts `read` on a connection of its own, opened from the settings of `db`, in a thread of its
// own, at the moment of db's report read; get() gives what it returned or throws what it threw.
// Where readsBeside() is false, or the server takes no further connection (its connections are
// all in use) or no longer has the moment, `read` runs on `db` itself at get(), as it would
// without a connection of its own: inside the same report read. Destroyed before get(), it waits
// for the read to end; the report read it belongs to must outlive it.
template <class T> class SideRead {
public:
    SideRead(Db& db, std::function<T(Db&)> read) : db_(db), read_(std::move(read)) {
        if (!readsBeside(db))
            return;
        const std::optional<QString> moment = sharedMoment(db);
        if (!moment)
            return;
        side_ = std::async(
            std::launch::async,
            [settings = db.settings(), moment = *moment, read = read_]() -> std::optional<T> {
                Db side(sideConnectionName(), settings, QString());
                if (!side.open())
                    return std::nullopt;
                std::optional<ReportRead> at;
                try {
                    at.emplace(side, moment);
                } catch (const DbError&) {
                    return std::nullopt;
                }
                return read(side);
            });
    }
    SideRead(const SideRead&) = delete;
    SideRead& operator=(const SideRead&) = delete;
    ~SideRead() {
        if (side_.valid())
            side_.wait();
    }
    T get() {
        std::optional<T> v = side_.valid() ? side_.get() : std::nullopt;
        return v ? std::move(*v) : read_(db_);
    }

private:
    Db& db_;
    std::function<T(Db&)> read_;
    std::future<std::optional<T>> side_;
};

} // namespace db
