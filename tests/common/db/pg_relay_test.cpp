// Tests of the test relay itself: a cut lands where it was asked for, before a statement or after
// its answer, and a stalled relay forwards again when resumed.
#include "common/db/unit_of_work.h"
#include "support/core/pg_relay.h"
#include "support/core/test_env.h"

#include <chrono>
#include <thread>

using testing_support::DbTest;
using Kind = db::DbError::Kind;

namespace {

class Relay : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        if (testing_support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "the relay stands between a program and a server";
        const db::ConnectionSettings s = testing_support::testSettings(programDir());
        const QString host = s.dataSource.section(':', 0, 0);
        relay =
            std::make_unique<testing_support::PgRelay>(host, s.dataSource.section(':', 1).toInt());
        till = std::make_unique<db::Db>("relayed", relay->through(s), programDir());
        ASSERT_TRUE(till->open()) << till->lastOpenError().toStdString();
    }
    void TearDown() override {
        till.reset();
        relay.reset();
        DbTest::TearDown();
    }
    int units(const QString& name) {
        return db()
            .scalar("SELECT COUNT(*) FROM tbl_unit WHERE unitname = :u", {{"u", name}})
            .toInt();
    }
    void addUnit(const QString& name) {
        db::unitOfWork(*till, [&] { till->insert("tbl_unit", {{"unitname", name}}); });
    }
    std::unique_ptr<testing_support::PgRelay> relay;
    std::unique_ptr<db::Db> till;
};

// Cut before the statement: the server never ran it. Cut after the answer of an insert run
// alone: the server ran and kept it, the program heard nothing. Either way the program's next
// use goes through again. (A unit's COMMIT whose answer is lost: lost_commit_test.cpp.)
TEST_F(Relay, ACutLandsBeforeAStatementOrAfterItsAnswer) {
    struct Case {
        const char* name;
        bool before;
        const char* prefix;
        int rowsAfter;
        bool alone = false; // the insert outside a unit
    };
    const std::vector<Case> cases = {{"before_the_insert", true, "INSERT", 0},
                                     {"before_the_commit", true, "COMMIT", 0},
                                     {"after_the_insert_answered", false, "INSERT", 1, true}};
    for (const Case& c : cases) {
        const QString unit = QString::fromUtf8(c.name).left(8);
        if (c.before)
            relay->cutBefore(c.prefix);
        else
            relay->cutAfterAnswer(c.prefix);
        const int cutsBefore = relay->cuts();
        try {
            if (c.alone)
                till->insert("tbl_unit", {{"unitname", unit}});
            else
                addUnit(unit);
            ADD_FAILURE() << c.name << ": the save went through";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), Kind::ConnectionLost) << c.name;
        }
        EXPECT_EQ(relay->cuts(), cutsBefore + 1) << c.name;
        EXPECT_EQ(units(unit), c.rowsAfter) << c.name;
        EXPECT_EQ(till->scalar("SELECT COUNT(*) FROM tbl_unit WHERE unitname = :u", {{"u", unit}})
                      .toInt(),
                  c.rowsAfter)
            << c.name;
    }
}

// A kept statement run by its name is known by the text it was prepared from.
TEST_F(Relay, AKeptStatementIsKnownByItsText) {
    till->scalar("SELECT COUNT(*) FROM tbl_unit");
    till->scalar("SELECT COUNT(*) FROM tbl_unit");
    EXPECT_TRUE(relay->statements().contains("SELECT COUNT(*) FROM tbl_unit"))
        << relay->statements().join('\n').toStdString();
}

// A stalled relay answers nothing and closes nothing; resumed, the waiting read goes through.
TEST_F(Relay, AStalledRelayHoldsAReadUntilResumed) {
    relay->stall();
    const auto from = std::chrono::steady_clock::now();
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        relay->resume();
    });
    EXPECT_GE(till->scalar("SELECT COUNT(*) FROM tbl_unit").toInt(), 0);
    later.join();
    EXPECT_GE(std::chrono::steady_clock::now() - from, std::chrono::milliseconds(400));
    EXPECT_EQ(relay->cuts(), 0);
}

// Cut after a COMMIT: the unit stands, the next statement (a read) meets a server that refuses
// connections, and a read-only transaction's COMMIT is not counted. Let in again, it goes
// through.
TEST_F(Relay, ACutAfterACommitRefusesConnectionsUntilLetIn) {
    relay->cutAfterCommit(2);
    addUnit(QStringLiteral("件"));
    till->beginRead();
    till->scalar("SELECT COUNT(*) FROM tbl_unit");
    till->commit();
    addUnit(QStringLiteral("盒"));
    EXPECT_EQ(units(QStringLiteral("盒")), 1);
    EXPECT_EQ(relay->cuts(), 0);
    try {
        till->scalar("SELECT COUNT(*) FROM tbl_unit");
        ADD_FAILURE() << "the read after the COMMIT went through";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), Kind::ConnectionLost);
    }
    EXPECT_EQ(relay->cuts(), 1);
    EXPECT_THROW(till->scalar("SELECT COUNT(*) FROM tbl_unit"), db::DbError);
    relay->admit();
    EXPECT_EQ(till->scalar("SELECT COUNT(*) FROM tbl_unit WHERE unitname = :u",
                           {{"u", QStringLiteral("盒")}})
                  .toInt(),
              1);
}

} // namespace
