// Tests of the server sessions a lost connection leaves behind: the server is told at each
// session's start to end it once its client has gone silent, and the program ends the ones it
// left as soon as it reaches the server again, before it runs anything else; a connection's
// settings travel with its start and cost no statement of their own.
#include <QCoreApplication>
#include <QSqlDatabase>

#include <chrono>
#include <optional>

#include "common/db/unit_of_work.h"
#include "support/core/pg_relay.h"
#include "support/core/server_sessions.h"
#include "support/core/test_env.h"

using testing_support::DbTest;
using Kind = db::DbError::Kind;

namespace left_sessions_test {

class LeftSessions : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        if (testing_support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "SQLite has no server to keep a session";
        const db::ConnectionSettings s = testing_support::testSettings(programDir());
        relay = std::make_unique<testing_support::PgRelay>(s.dataSource.section(':', 0, 0),
                                                           s.dataSource.section(':', 1).toInt());
        till = std::make_unique<db::Db>("relayed_till", relay->through(s), programDir());
        ASSERT_TRUE(till->open()) << till->lastOpenError().toStdString();
        db().insert("tbl_unit", {{"unitname", QStringLiteral("盒")}});
    }
    void TearDown() override {
        till.reset();
        relay.reset();
        DbTest::TearDown();
    }
    // Whether connection d locks the row 盒 at once, not waiting for another session's lock.
    static bool locksAtOnce(db::Db& d) {
        try {
            db::Transaction t(d);
            d.exec(QStringLiteral("SELECT unitname FROM tbl_unit WHERE unitname = '盒' "
                                  "FOR UPDATE NOWAIT"));
            t.commit();
            return true;
        } catch (const db::DbError& e) {
            if (e.kind() != Kind::Busy)
                throw;
            return false;
        }
    }
    int sessionsOf(const QVariant& pid) {
        return db()
            .scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = CAST(:p AS integer)",
                    {{"p", pid}})
            .toInt();
    }
    std::unique_ptr<testing_support::PgRelay> relay;
    std::unique_ptr<db::Db> till;
};

struct Loss {
    const char* name;
    const char* droppedBefore; // the statement in whose place only the program's side closes
    bool inUnit;               // under a unit that locked the row 盒 first
    bool heldUntilReopen;      // the server session still holds the row once the unit failed
};

// The relay closes only the program's side of the connection, as a network that went away
// leaves it: the server never hears of it, and its session waits on, in its transaction when
// there was one, holding the row it locked. The program's next use ends that session before it
// runs its own statement (a lost read, run again, no longer finds the session), so that another
// connection locks the row at once and the next unit saves once.
TEST_F(LeftSessions, TheProgramEndsTheSessionsItLeftBeforeItRunsAgain) {
    const Loss losses[] = {
        {"a_statement_inside_a_unit", "INSERT INTO tbl_unit", true, true},
        {"the_commit", "COMMIT", true, false},
        {"a_read_of_an_idle_connection", "SELECT COUNT(*) FROM pg_stat_activity", false, false},
    };
    for (const Loss& c : losses) {
        const QVariant left = till->scalar("SELECT pg_backend_pid()");
        const int cuts = relay->cuts();
        relay->dropBefore(QString::fromLatin1(c.droppedBefore));
        const QString read =
            QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = CAST(:p AS integer)");
        if (c.inUnit) {
            try {
                db::unitOfWork(*till, [&] {
                    till->exec(QStringLiteral("UPDATE tbl_unit SET unitname = unitname WHERE "
                                              "unitname = :u"),
                               {{"u", QStringLiteral("盒")}});
                    till->insert("tbl_unit", {{"unitname", QStringLiteral("罐")}});
                });
                ADD_FAILURE() << c.name << ": saved through a dropped connection";
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.kind(), Kind::ConnectionLost) << c.name;
                EXPECT_EQ(e.message(), db::connectionLostText()) << c.name;
            }
            if (c.heldUntilReopen) {
                EXPECT_EQ(sessionsOf(left), 1) << c.name;
                EXPECT_FALSE(locksAtOnce(db())) << c.name << ": the session held nothing";
            }
        }
        EXPECT_EQ(till->scalar(read, {{"p", left}}).toInt(), 0) << c.name;
        EXPECT_EQ(relay->cuts(), cuts + 1) << c.name;
        EXPECT_TRUE(locksAtOnce(db())) << c.name;
        const QString next = QStringLiteral("U%1").arg(&c - losses);
        db::unitOfWork(*till, [&] { till->insert("tbl_unit", {{"unitname", next}}); });
        EXPECT_EQ(
            db().scalar("SELECT COUNT(*) FROM tbl_unit WHERE unitname = :u", {{"u", next}}).toInt(),
            1)
            << c.name;
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_unit WHERE unitname = :u",
                          {{"u", QStringLiteral("罐")}})
                  .toInt(),
              0);
}

// A session left while the server could not be reached again is ended by the first open that
// gets through, whichever connection of the program it is.
TEST_F(LeftSessions, TheFirstOpenThatGetsThroughEndsThem) {
    testing_support::ServerSessions server(programDir());
    const QVariant left = till->scalar("SELECT pg_backend_pid()");
    relay->dropBefore(QStringLiteral("SELECT 1"));
    server.refuseConnections(true);
    EXPECT_THROW(till->scalar("SELECT 1"), db::DbError);
    EXPECT_EQ(sessionsOf(left), 1);
    server.refuseConnections(false);
    db::Db side("relayed_side", till->settings(), programDir());
    ASSERT_TRUE(side.open()) << side.lastOpenError().toStdString();
    EXPECT_EQ(sessionsOf(left), 0);
    EXPECT_EQ(till->scalar("SELECT 1").toInt(), 1);
}

// A process that has a left session's number but started after that session's connection had
// opened is another's (the number was given again once the left one ended): it is not ended. One
// that started before is the left session's own.
TEST_F(LeftSessions, AProcessThatTookTheNumberSinceIsNotEnded) {
    const auto other = secondConnection();
    const QVariant pid = other->scalar("SELECT pg_backend_pid()");
    db().noteLeftSession(pid.toLongLong(),
                         std::chrono::steady_clock::now() - std::chrono::hours(1));
    EXPECT_EQ(db().endLeftSessions(), 0);
    EXPECT_EQ(other->scalar("SELECT pg_backend_pid()"), pid);
    db().noteLeftSession(pid.toLongLong(), std::chrono::steady_clock::now());
    EXPECT_EQ(db().endLeftSessions(), 1);
    EXPECT_EQ(sessionsOf(pid), 0);
}

// What every connection is told at its start travels in the start itself, and its session is
// known from the start too: an open sends no statement of its own (only the driver's), unless
// there are sessions left to end.
TEST_F(LeftSessions, AnOpenSendsNoStatementOfItsOwn) {
    // What the driver itself sends as it opens a connection.
    qsizetype before = relay->statements().size();
    {
        QSqlDatabase plain = QSqlDatabase::addDatabase("QPSQL", "plain_open");
        plain.setHostName(QStringLiteral("127.0.0.1"));
        plain.setPort(relay->port());
        plain.setDatabaseName(till->settings().database);
        plain.setUserName(till->settings().user);
        plain.setPassword(till->settings().password);
        ASSERT_TRUE(plain.open());
        plain.close();
    }
    QSqlDatabase::removeDatabase("plain_open");
    const QStringList driver = relay->statements().mid(before);
    before = relay->statements().size();
    db::Db other("relayed_other", till->settings(), programDir());
    ASSERT_TRUE(other.open()) << other.lastOpenError().toStdString();
    EXPECT_EQ(relay->statements().mid(before), driver);
}

// The server's own keepalives end a session whose client went silent within seconds; they are
// set for each session at its start, by a role that is no superuser as well.
TEST_F(LeftSessions, TheServerIsToldToEndASilentClientsSession) {
    const QString role = QStringLiteral("salon_keep_r%1").arg(QCoreApplication::applicationPid());
    db().exec("DROP ROLE IF EXISTS " + role);
    db().exec("CREATE ROLE " + role + " LOGIN NOSUPERUSER NOCREATEDB");
    {
        db::ConnectionSettings s = db().settings();
        s.user = role;
        db::Db plain("plain_role", s, programDir());
        for (db::Db* d : {&db(), &plain}) {
            ASSERT_TRUE(d->isOpen() || d->open()) << d->lastOpenError().toStdString();
            EXPECT_EQ(d->scalar("SELECT current_setting('tcp_keepalives_idle')").toString(), "2");
            EXPECT_EQ(d->scalar("SELECT current_setting('tcp_keepalives_interval')").toString(),
                      "1");
            EXPECT_EQ(d->scalar("SELECT current_setting('tcp_keepalives_count')").toString(), "3");
            EXPECT_EQ(d->scalar("SELECT current_setting('tcp_user_timeout')").toString(), "5000");
        }
    }
    db().exec("DROP ROLE " + role);
}

} // namespace left_sessions_test
