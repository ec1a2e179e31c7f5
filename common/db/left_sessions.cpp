// The server sessions this program's lost connections left behind on a server: noted when a
// connection is lost, and ended by the next connection that reaches that server, before it runs
// anything else.
#include "common/db/db.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>

#include <libpq-fe.h>

#include <mutex>

namespace db {

namespace {

// How long ending one left session may wait for its server process to be gone (and with it
// every lock its transaction held). A process whose client went silent ends in milliseconds.
constexpr int kEndWaitMs = 2000;

// The sessions left, by the server, database and role they were opened on: every connection of
// the program (the side reads' too, on threads of their own) notes here and ends from here.
std::mutex g_leftLock;
QHash<QString, QList<ServerSession>>& leftSessions() {
    static QHash<QString, QList<ServerSession>> left;
    return left;
}

// What a session is known by on the server: its process and when that process started, to the
// microsecond. A process number comes round again; with its start it names one session only.
const QString kStarted = QStringLiteral("(EXTRACT(EPOCH FROM %1backend_start) * 1000000)::bigint");

// The expression that ends these sessions and counts those it ended. The numbers come from the
// server and are written as numbers; each process is ended only where its start is the one
// noted, which the CASE checks before pg_terminate_backend is called.
QString endingOf(const QList<ServerSession>& left) {
    if (left.isEmpty())
        return QStringLiteral("0");
    QStringList pids, same;
    for (const ServerSession& s : left) {
        pids << QString::number(s.pid);
        same << QStringLiteral("(a.pid = %1 AND %2 = %3)")
                    .arg(s.pid)
                    .arg(kStarted.arg(QStringLiteral("a.")))
                    .arg(s.startedUs);
    }
    return QStringLiteral("(SELECT COUNT(*) FROM pg_stat_activity a WHERE a.pid IN (%1) AND "
                          "CASE WHEN %2 THEN pg_terminate_backend(a.pid, %3) ELSE false END)")
        .arg(pids.join(','), same.join(QStringLiteral(" OR ")))
        .arg(kEndWaitMs);
}

QList<ServerSession> takeLeft(const QString& server) {
    const std::lock_guard hold(g_leftLock);
    return leftSessions().take(server);
}

void keepLeft(const QString& server, const QList<ServerSession>& sessions) {
    if (sessions.isEmpty())
        return;
    const std::lock_guard hold(g_leftLock);
    QList<ServerSession>& left = leftSessions()[server];
    for (const ServerSession& s : sessions)
        if (!left.contains(s))
            left << s;
}

} // namespace

QString Db::serverKey() const {
    const QSqlDatabase d = qdb();
    return d.hostName() + ':' + QString::number(d.port()) + '/' + d.databaseName() + '/' +
           d.userName();
}

bool Db::startSession() {
    session_.reset();
    if (settings_.engine != Engine::PostgreSQL)
        return true;
    const QString server = serverKey();
    const QList<ServerSession> left = takeLeft(server);
    QSqlQuery q(qdb());
    if (!q.exec(QStringLiteral("SELECT pid, %1, %2 FROM pg_stat_activity WHERE pid = "
                               "pg_backend_pid()")
                    .arg(kStarted.arg(QString()), endingOf(left))) ||
        !q.next()) {
        // Lost under it: the sessions are ended by the open that gets through.
        keepLeft(server, left);
        return isOpen() && healthy();
    }
    session_ = ServerSession{q.value(0).toLongLong(), q.value(1).toLongLong()};
    return true;
}

int Db::endLeftSessions() {
    if (settings_.engine != Engine::PostgreSQL || !isOpen())
        return 0;
    const QString server = serverKey();
    const QList<ServerSession> left = takeLeft(server);
    if (left.isEmpty())
        return 0;
    QSqlQuery q(qdb());
    if (!q.exec(QStringLiteral("SELECT ") + endingOf(left)) || !q.next()) {
        keepLeft(server, left);
        return 0;
    }
    return q.value(0).toInt();
}

void Db::leaveSession() {
    if (const std::optional<ServerSession> s = std::exchange(session_, std::nullopt))
        keepLeft(serverKey(), {*s});
}

bool Db::healthy() const {
    if (!isOpen())
        return false;
    if (settings_.engine != Engine::PostgreSQL)
        return true;
    const QVariant v = qdb().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "PGconn*") != 0)
        return true;
    PGconn* conn = *static_cast<PGconn* const*>(v.constData());
    return conn && PQstatus(conn) == CONNECTION_OK;
}

} // namespace db
