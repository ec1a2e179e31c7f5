// Tests of what a connection is given when it opens beside its socket, its session's settings:
// a connection opened again, by whatever road, is given all of them again.
#include <functional>

#include "common/db/unit_of_work.h"
#include "support/core/server_sessions.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

// The settings each engine's connection is given at its open, read back through it.
QStringList sessionSettings(db::Db& d) {
    const QStringList reads =
        d.engine() == db::Engine::PostgreSQL
            ? QStringList{"SELECT current_setting('jit')",
                          "SELECT current_setting('client_min_messages')",
                          "SELECT current_setting('lock_timeout')",
                          "SELECT current_setting('application_name')",
                          "SELECT current_setting('tcp_keepalives_idle')",
                          "SELECT current_setting('tcp_keepalives_interval')",
                          "SELECT current_setting('tcp_keepalives_count')",
                          "SELECT current_setting('tcp_user_timeout')"}
            : QStringList{"PRAGMA journal_mode", "PRAGMA synchronous", "PRAGMA foreign_keys",
                          "PRAGMA cache_size", "SELECT 'a' LIKE 'A'"};
    QStringList out;
    for (const QString& sql : reads)
        out << sql + " = " + d.scalar(sql).toString();
    return out;
}

struct Road {
    const char* name;
    bool server; // only a server can end the session
    // Ends or replaces the connection; the settings are then read on the next one.
    std::function<void(db::Db&, const QString& programDir)> reopen;
};
class SettingsAtEveryOpen : public DbTest, public ::testing::WithParamInterface<Road> {};
TEST_P(SettingsAtEveryOpen, AConnectionOpenedAgainIsGivenThemAgain) {
    const Road& r = GetParam();
    if (r.server && testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite has no server that could end the session";
    // A statement's wait set by hand stands for every setting the program may change later.
    db().setLockTimeout(1234);
    const QStringList atOpen = sessionSettings(db());
    const quint64 first = db().connectionId();
    r.reopen(db(), programDir());
    QStringList again;
    // Read inside a unit too: a unit's start opens a connection the server ended.
    db::unitOfWork(db(), [&] { again = sessionSettings(db()); });
    EXPECT_NE(db().connectionId(), first);
    EXPECT_EQ(again, atOpen);
    EXPECT_EQ(sessionSettings(db()), atOpen);
}
INSTANTIATE_TEST_SUITE_P(Roads, SettingsAtEveryOpen,
                         ::testing::Values(Road{"ClosedByARestore", false,
                                                [](db::Db& d, const QString&) { d.close(); }},
                                           Road{"NewSettings", false,
                                                [](db::Db& d, const QString& dir) {
                                                    ASSERT_TRUE(d.reconnect(d.settings(), dir));
                                                }},
                                           Road{"ServerEndedTheSession", true,
                                                [](db::Db& d, const QString& dir) {
                                                    testing_support::ServerSessions(dir).end(d);
                                                }}),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace
