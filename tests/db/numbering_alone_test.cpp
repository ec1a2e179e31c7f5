// A number taken on its own commits by itself, waits out a counter another workstation holds and
// leaves the connection's later commits durable, and is never stepped twice for an answer lost;
// taken inside a unit of work it is that unit's and goes with it.
#include "common/db/unit_of_work.h"
#include "db/numbering.h"
#include "support/core/pg_relay.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

const QDateTime kAloneNow(QDate(2026, 6, 15), QTime(10, 0, 0));

class NumberAlone : public DbTest {
protected:
    void TearDown() override {
        db::setRetryPause({});
        DbTest::TearDown();
    }
    int counter() {
        return db().scalar("SELECT basenum FROM tbl_frontid WHERE flag = 'ls'").toInt();
    }
};

TEST_F(NumberAlone, StepInsideAUnitGoesWithIt) {
    db().exec(
        "UPDATE tbl_frontid SET hdate = '2026-06-15 08:00:00', basenum = 5 WHERE flag = 'ls'");
    EXPECT_THROW(db::unitOfWork(db(),
                                [&] {
                                    EXPECT_EQ(
                                        numbering::reserve(db(), "B", "ls", kAloneNow).counter, 5);
                                    throw db::DbError("refused");
                                }),
                 db::DbError);
    EXPECT_EQ(counter(), 5);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(numbering::reserve(db(), "B", "ls", kAloneNow).number, "Bls202606151000005");
    EXPECT_EQ(counter(), 6);
}

// Another workstation holds the counter row past the lock timeout: the take
// is tried again (the other side commits meanwhile) and gets the number after
// the one the other side took.
TEST_F(NumberAlone, HeldCounterIsWaitedOutAndRetried) {
    db().exec(
        "UPDATE tbl_frontid SET hdate = '2026-06-15 08:00:00', basenum = 5 WHERE flag = 'ls'");
    auto other = secondConnection();
    auto holding = std::make_unique<db::Transaction>(*other);
    EXPECT_EQ(numbering::reserve(*other, "B", "ls", kAloneNow).counter, 5);
    int pauses = 0;
    db::setRetryPause([&](int, const db::DbError& e) {
        ++pauses;
        EXPECT_TRUE(e.retryable()) << e.message().toStdString();
        holding->commit();
        holding.reset();
    });
    db().setLockTimeout(100);
    const numbering::Reserved r = numbering::reserve(db(), "B", "ls", kAloneNow);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(r.number, "Bls202606151000006");
    EXPECT_EQ(counter(), 7);
}

// The lone number's quick commit is its own: the connection's later commits,
// a bill's among them, wait for the log again. (The test server runs with
// synchronous_commit off, so the session starts as a salon's server does.)
TEST_F(NumberAlone, LaterCommitsOfTheConnectionStayDurable) {
    const bool server = db().engine() == db::Engine::PostgreSQL;
    if (server)
        db().exec("SET synchronous_commit = on");
    auto durability = [&] {
        return db()
            .scalar(server ? QStringLiteral("SELECT current_setting('synchronous_commit')")
                           : QStringLiteral("PRAGMA synchronous"))
            .toString();
    };
    const QString durable = server ? QStringLiteral("on") : QStringLiteral("2"); // 2: FULL
    ASSERT_EQ(durability(), durable);
    EXPECT_FALSE(numbering::reserve(db(), "B", "ls", kAloneNow).number.isEmpty());
    EXPECT_EQ(durability(), durable);
    db::unitOfWork(db(), [&] {
        EXPECT_EQ(durability(), durable);
        EXPECT_FALSE(numbering::reserve(db(), "B", "ls", kAloneNow).number.isEmpty());
    });
    EXPECT_EQ(durability(), durable);
}

// The connection is cut under a lone number's step: before the step reaches the server, or after
// the server ran it and before its answer came back. Either way the caller is told the connection
// was lost, the step is not run a second time on the new connection, and the next number follows
// the counter as the server keeps it: a number lost is a gap, never a number handed out twice.
TEST_F(NumberAlone, AStepCutOffIsNeverRunTwiceAndTheCallerIsTold) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "only a server's answer can be lost on the way";
    const db::ConnectionSettings s = testing_support::testSettings(programDir());
    testing_support::PgRelay relay(s.dataSource.section(':', 0, 0),
                                   s.dataSource.section(':', 1).toInt());
    db::Db till("relayed_till", relay.through(s), programDir());
    ASSERT_TRUE(till.open()) << till.lastOpenError().toStdString();
    struct Case {
        const char* name;
        bool answerLost; // else cut before the step reached the server
        int stepped;     // how far the server's counter moved
    };
    for (const Case& c :
         {Case{"cut_before_the_step", false, 0}, Case{"answer_of_the_step_lost", true, 1}}) {
        db().exec("UPDATE tbl_frontid SET hdate = '2026-06-15 08:00:00', basenum = 5 "
                  "WHERE flag = 'ls'");
        if (c.answerLost)
            relay.cutAfterAnswer("WITH quick");
        else
            relay.cutBefore("WITH quick");
        const int cuts = relay.cuts();
        try {
            const numbering::Reserved r = numbering::reserve(till, "B", "ls", kAloneNow);
            ADD_FAILURE() << c.name << ": handed out " << r.number.toStdString();
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::DbError::Kind::ConnectionLost) << c.name;
        }
        EXPECT_EQ(relay.cuts(), cuts + 1) << c.name;
        EXPECT_EQ(counter(), 5 + c.stepped) << c.name;
        const numbering::Reserved next = numbering::reserve(till, "B", "ls", kAloneNow);
        EXPECT_EQ(next.counter, 5 + c.stepped) << c.name;
        EXPECT_EQ(counter(), 6 + c.stepped) << c.name;
    }
}

} // namespace
