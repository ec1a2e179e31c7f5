// A report's read of one moment: every statement of one report, on the program's connection and on
// the connections beside it, reads the database as it stood at that moment.
#pragma once
#include <QString>

#include <optional>

#include "common/db/db.h"

namespace db {

// Opens a read of one moment on `db` for as long as it lives. On PostgreSQL a read-only
// repeatable-read transaction, whose snapshot the reads beside it (SideRead) take up; on SQLite
// one read transaction. It only reads: it holds up no other workstation's writes, and it ends
// (rolled back: there is nothing to keep) when it leaves its scope, so a report opens it around
// its reading alone. It counts as an open transaction, and no message box shows while it is
// open: a report throws its error out of the scope, and the window shows it after.
// Opened while db has a transaction open (a write's, or another report's read), it joins it:
// a write's transaction sees its own rows, and no connection beside can share them.
class ReportRead {
public:
    explicit ReportRead(Db& db);
    // The read of a connection beside the report's: it takes up `moment` (sharedMoment() of the
    // report's connection), or throws DbError when the server has no such moment (any more).
    ReportRead(Db& side, const QString& moment);
    ~ReportRead();
    ReportRead(const ReportRead&) = delete;
    ReportRead& operator=(const ReportRead&) = delete;

private:
    friend std::optional<QString> sharedMoment(Db& db);
    void open();
    Db& db_;
    bool own_ = false;              // opened the transaction, rather than joined one
    std::optional<QString> moment_; // the snapshot's name once asked for
};

// Whether a report read of its own is open on db (not one that joined a write's transaction):
// on PostgreSQL, connections beside it can read its moment.
bool inReportRead(const Db& db);

// The moment of the report read open on db, as another connection to the same server takes it
// up: the name of its snapshot, exported on first ask. Nothing on SQLite, or where no report
// read of its own is open on db.
std::optional<QString> sharedMoment(Db& db);

} // namespace db
