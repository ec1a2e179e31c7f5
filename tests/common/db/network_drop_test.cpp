// Tests of a connection whose network drops every packet (no reset, no answer): it is known lost
// within seconds, busy or idle, and the next use after the network is back goes through.
#include <QElapsedTimer>

#include <chrono>
#include <thread>

#include "common/db/unit_of_work.h"
#include "support/core/dropping_link.h"
#include "support/core/test_env.h"

using testing_support::DbTest;
using namespace std::chrono_literals;

namespace {

// How soon a connection over a dropped network must be known lost, the attempt to open it again
// included.
constexpr auto kBound = 15s;

class NetworkDrop : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        if (testing_support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "SQLite has no network between the program and its file";
        REQUIRE_DROPPING_LINK();
        const db::ConnectionSettings s = testing_support::testSettings(programDir());
        link = std::make_unique<testing_support::DroppingLink>(s);
        till = std::make_unique<db::Db>("over_the_link", link->through(s), programDir());
        ASSERT_TRUE(till->open()) << till->lastOpenError().toStdString();
    }
    void TearDown() override {
        till.reset();
        link.reset();
        DbTest::TearDown();
    }
    std::unique_ptr<testing_support::DroppingLink> link;
    std::unique_ptr<db::Db> till;
};

// The network drops under a read that is on its way to the server, or that waits for the
// server's answer: the read fails as a lost connection in the user's words within the bound,
// and with the network back the next read goes through on a new connection.
TEST_F(NetworkDrop, ABusyConnectionIsKnownLostWithinTheBound) {
    struct Case {
        const char* name;
        std::chrono::milliseconds dropAfter; // from the start of the read
        const char* sql;
    };
    for (const Case& c : {Case{"sent_into_the_drop", 0ms, "SELECT COUNT(*) FROM tbl_unit"},
                          Case{"waiting_for_its_answer", 500ms,
                               "SELECT COUNT(*) FROM tbl_unit, (SELECT pg_sleep(2)) s"}}) {
        ASSERT_GE(till->scalar("SELECT COUNT(*) FROM tbl_unit").toInt(), 0) << c.name;
        link->dropFor(c.dropAfter, kBound + 5s);
        QElapsedTimer t;
        t.start();
        try {
            till->scalar(c.sql);
            ADD_FAILURE() << c.name << ": the read went through";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::DbError::Kind::ConnectionLost) << c.name;
            EXPECT_EQ(e.message(), db::readLostText()) << c.name;
        }
        const qint64 took = t.elapsed();
        link->restore();
        EXPECT_LE(took, std::chrono::milliseconds(kBound).count()) << c.name;
        EXPECT_GE(till->scalar("SELECT COUNT(*) FROM tbl_unit").toInt(), 0) << c.name;
    }
}

// The network drops while the connection stands idle: without a word from either side it is
// known lost all the same, so that, the network back, the next read runs on a new session at once
// instead of sending into a connection that may have been gone for minutes.
TEST_F(NetworkDrop, AnIdleConnectionIsKnownLostWithinTheBound) {
    const QVariant before = till->scalar("SELECT pg_backend_pid()");
    link->drop();
    std::this_thread::sleep_for(kBound - 3s);
    link->restore();
    QElapsedTimer t;
    t.start();
    const QVariant after = till->scalar("SELECT pg_backend_pid()");
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_NE(after, before);
}

// The network drops while a unit holds a row, its next statement on the way: the program learns
// within the bound that nothing was saved, and the server, which hears nothing either, ends the
// session on its own within the bound and lets go of the row while the network is still down
// (the program cannot reach it to do so). Back, the next unit saves at once.
TEST_F(NetworkDrop, TheServerLetsGoOfASilentClientsSessionWithinTheBound) {
    db().insert("tbl_unit", {{"unitname", QStringLiteral("盒")}});
    const QVariant left = till->scalar("SELECT pg_backend_pid()");
    QElapsedTimer t;
    try {
        db::unitOfWork(*till, [&] {
            till->exec("UPDATE tbl_unit SET unitname = unitname WHERE unitname = :u",
                       {{"u", QStringLiteral("盒")}});
            link->dropFor(0ms, kBound + 20s);
            t.start();
            till->insert("tbl_unit", {{"unitname", QStringLiteral("罐")}});
        });
        ADD_FAILURE() << "saved over a dropped network";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::ConnectionLost);
        EXPECT_EQ(e.message(), db::connectionLostText());
    }
    EXPECT_LE(t.elapsed(), std::chrono::milliseconds(kBound).count());
    bool gone = false;
    while (!gone && t.elapsed() < std::chrono::milliseconds(kBound).count()) {
        gone = db().scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = CAST(:p AS integer)",
                           {{"p", left}})
                   .toInt() == 0;
        if (!gone)
            std::this_thread::sleep_for(200ms);
    }
    const qint64 took = t.elapsed();
    EXPECT_TRUE(gone) << "the server still keeps the session after " << took << " ms";
    // Still within the drop: only the server can have ended it.
    EXPECT_LT(took, std::chrono::milliseconds(kBound + 20s).count());
    {
        db::Transaction lock(db());
        EXPECT_NO_THROW(db().exec("SELECT unitname FROM tbl_unit WHERE unitname = '盒' FOR UPDATE "
                                  "NOWAIT"));
        lock.commit();
    }
    link->restore();
    db::unitOfWork(*till, [&] { till->insert("tbl_unit", {{"unitname", QStringLiteral("罐")}}); });
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_unit WHERE unitname = :u",
                          {{"u", QStringLiteral("罐")}})
                  .toInt(),
              1);
}

} // namespace
