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

// The expression that ends these sessions and counts those it ended. A process with a left
// session's number is that session's only if it started before that session's connection had
// opened: the number was the session's from its start to its end, and the system gives it to
// another process only after that. The open's moment in the server's time is now() less the time
// this program has counted since; the bound is a second later, and a thousandth of that time, for
// the two clocks (a session that ended within a second of its open, its number handed out again
// as soon, is beyond what a system does). Numbers are written as numbers; the CASE checks each
// process before pg_terminate_backend is called.
QString endingOf(const QList<ServerSession>& left) {
    const auto now = std::chrono::steady_clock::now();
    QStringList pids, ours;
    for (const ServerSession& s : left) {
        const double since = std::chrono::duration<double>(now - s.opened).count();
        pids << QString::number(s.pid);
        ours << QStringLiteral("(a.pid = %1 AND a.backend_start <= now() - make_interval(secs => "
                               "%2))")
                    .arg(s.pid)
                    .arg(since - 1.0 - since / 1000.0, 0, 'f', 6);
    }
    return QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity a WHERE a.pid IN (%1) AND a.pid "
                          "<> pg_backend_pid() AND CASE WHEN %2 THEN pg_terminate_backend(a.pid, "
                          "%3) ELSE false END")
        .arg(pids.join(','), ours.join(QStringLiteral(" OR ")))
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

// libpq's connection under the driver (its type named by the struct behind PGconn).
PGconn* libpqOf(const QSqlDatabase& d) {
    const QVariant v = d.driver()->handle();
    if (!v.isValid() ||
        (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(v.constData());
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
    // The server process's number came with the connection's start: no statement asks for it.
    if (PGconn* conn = libpqOf(qdb()); conn && PQbackendPID(conn) > 0)
        session_ = ServerSession{PQbackendPID(conn), std::chrono::steady_clock::now()};
    return endLeftSessions() >= 0;
}

int Db::endLeftSessions() {
    if (settings_.engine != Engine::PostgreSQL || !isOpen())
        return 0;
    const QString server = serverKey();
    const QList<ServerSession> left = takeLeft(server);
    if (left.isEmpty())
        return 0;
    QSqlQuery q(qdb());
    if (!q.exec(endingOf(left)) || !q.next()) {
        // Lost under it: the sessions are ended by the connection that gets through.
        keepLeft(server, left);
        return healthy() ? 0 : -1;
    }
    return q.value(0).toInt();
}

void Db::noteLeftSession(qint64 pid, std::chrono::steady_clock::time_point opened) {
    keepLeft(serverKey(), {ServerSession{pid, opened}});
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
    const PGconn* conn = libpqOf(qdb());
    return !conn || PQstatus(conn) == CONNECTION_OK;
}

} // namespace db
