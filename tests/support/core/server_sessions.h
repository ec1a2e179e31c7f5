// The test database's server going away and coming back, worked from an administrating connection.
#pragma once
#include <QRegularExpression>

#include <memory>

#include "support/core/test_env.h"

namespace testing_support {

// Whether a text a user reads carries the English of the driver, the server or libpq.
inline bool hasDriverWords(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral(R"(\b(FATAL|ERROR|server|connection|failed|QPSQL|authentication)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(text).hasMatch();
}

// An administrating connection to the test server's own "postgres" database: it ends the
// sessions of this test program's database (no other) and makes that database refuse new
// connections, as a stopped server would, until it is allowed again or this object goes.
class ServerSessions {
public:
    explicit ServerSessions(const QString& programDir)
        : database_(testSettings(programDir).database) {
        db::ConnectionSettings s = testSettings(programDir);
        s.database = QStringLiteral("postgres");
        admin_ = std::make_unique<db::Db>(QStringLiteral("server_sessions"), s, programDir);
        EXPECT_TRUE(admin_->open()) << admin_->lastOpenError().toStdString();
    }
    ~ServerSessions() { refuseConnections(false); }
    ServerSessions(const ServerSessions&) = delete;
    ServerSessions& operator=(const ServerSessions&) = delete;

    // Ends every session of the test database; waits until each has gone.
    void endAll() {
        admin_->exec("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity "
                     "WHERE datname = :d AND pid <> pg_backend_pid()",
                     {{"d", database_}});
    }
    // Ends the session of one connection to the test database.
    void end(db::Db& d) { end(d.scalar("SELECT pg_backend_pid()")); }
    // Ends the session of that server process, when it serves the test database.
    void end(const QVariant& pid) {
        EXPECT_TRUE(admin_
                        ->scalar("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity "
                                 "WHERE datname = :d AND pid = CAST(:p AS integer)",
                                 {{"d", database_}, {"p", pid}})
                        .toBool());
    }
    // The server away: every session ends and no new one opens. Back: they open again.
    void away() {
        refuseConnections(true);
        endAll();
    }
    void back() { refuseConnections(false); }
    // New sessions refused (true) while the open ones go on, as a server that cannot be
    // reached again after a connection broke; or taken again (false).
    void refuseConnections(bool refuse) {
        // The database's name is the test program's own, made of letters, digits and _.
        admin_->exec("ALTER DATABASE " + database_ + " ALLOW_CONNECTIONS " +
                     (refuse ? "false" : "true"));
    }

private:
    QString database_;
    std::unique_ptr<db::Db> admin_;
};

} // namespace testing_support
