// A report's read of one moment: every statement of one report, on the program's connection and on
// the connections beside it, reads the database as it stood at that moment.
#include "common/db/report_read.h"

#include <QHash>
#include <QRegularExpression>

#include <mutex>

namespace db {

namespace {

// The report reads of their own open now, by connection: reads beside them and reports inside
// them join them. Side connections open theirs on threads of their own.
std::mutex g_openLock;
QHash<const Db*, ReportRead*>& openReads() {
    static QHash<const Db*, ReportRead*> reads;
    return reads;
}

ReportRead* openReadOf(const Db& db) {
    std::lock_guard<std::mutex> hold(g_openLock);
    return openReads().value(&db, nullptr);
}

} // namespace

ReportRead::ReportRead(Db& db) : db_(db) {
    // Inside a transaction of db it joins that one.
    if (db.inTransaction())
        return;
    open();
}

ReportRead::ReportRead(Db& side, const QString& moment) : db_(side) {
    // The name comes from the server (pg_export_snapshot); checked anyway before it becomes part
    // of the statement, which takes no parameter.
    static const QRegularExpression snapshotName(QStringLiteral("^[0-9A-Fa-f]+(-[0-9A-Fa-f]+)+$"));
    if (side.engine() != Engine::PostgreSQL || side.inTransaction() ||
        !snapshotName.match(moment).hasMatch())
        throw DbError(QStringLiteral("internal error: no moment to take up: ") + moment);
    open();
    try {
        side.exec(QStringLiteral("SET TRANSACTION SNAPSHOT '") + moment + QLatin1Char('\''));
    } catch (...) {
        std::lock_guard<std::mutex> hold(g_openLock);
        openReads().remove(&db_);
        own_ = false;
        db_.rollback();
        throw;
    }
    moment_ = moment;
}

void ReportRead::open() {
    db_.beginRead();
    own_ = true;
    std::lock_guard<std::mutex> hold(g_openLock);
    openReads().insert(&db_, this);
}

ReportRead::~ReportRead() {
    if (!own_)
        return;
    {
        std::lock_guard<std::mutex> hold(g_openLock);
        openReads().remove(&db_);
    }
    // A read has nothing to keep.
    db_.rollback();
}

bool inReportRead(const Db& db) {
    return openReadOf(db) != nullptr;
}

std::optional<QString> sharedMoment(Db& db) {
    if (db.engine() != Engine::PostgreSQL)
        return std::nullopt;
    ReportRead* read = openReadOf(db);
    if (!read)
        return std::nullopt;
    if (!read->moment_)
        read->moment_ = db.scalar(QStringLiteral("SELECT pg_export_snapshot()")).toString();
    return read->moment_;
}

} // namespace db
