// Tests of the database layer: widths, transactions, error kinds, units of work, lost connections,
// locks and deadlocks.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include <QFile>
#include <QTemporaryDir>

#include "common/base/ini_file.h"
#include "common/base/money.h"
#include "common/db/dataset.h"
#include "common/db/ini_settings.h"
#include "common/db/lock_wait.h"
#include "common/db/unit_of_work.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

class DbLayer : public DbTest {};

TEST_F(DbLayer, WidthsCountGbkBytesOnBothEngines) {
    // empname is 10 bytes: five Chinese characters fit, six do not.
    db().insert("tbl_employee", {{"empid", "1"}, {"empname", "一二三四五"}});
    EXPECT_THROW(db().insert("tbl_employee", {{"empid", "2"}, {"empname", "一二三四五六"}}),
                 db::DbError);
    EXPECT_THROW(
        db().update("tbl_employee", {{"empname", "abcdefghijk"}}, "empid = :id", {{"id", "1"}}),
        db::DbError);
    EXPECT_EQ(db().scalar("SELECT empname FROM tbl_employee WHERE empid = '1'").toString(),
              "一二三四五");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_employee WHERE empid = '2'").toInt(), 0);
}

// Column names reach the SQL text only as the table's own columns.
TEST_F(DbLayer, InsertAndUpdateTakeOnlyTheTablesColumns) {
    struct Bad {
        const char* table;
        const char* column;
    };
    for (const Bad& b :
         {Bad{"tbl_unit", "nosuch"},
          Bad{"tbl_unit", "unitname) VALUES ('x'); DROP TABLE tbl_unit; --"},
          Bad{"tbl_unit", "unitname = 'x', unitname"}, Bad{"tbl_nosuch", "unitname"}}) {
        const QVariantMap v{{QString::fromUtf8(b.column), "x"}};
        EXPECT_THROW(db().insert(QString::fromLatin1(b.table), v), db::DbError) << b.column;
        EXPECT_THROW(db().update(QString::fromLatin1(b.table), v, "1 = 1"), db::DbError)
            << b.column;
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_unit").toInt(), 0);
    // The code's own names pass, in any letter case.
    db().insert("tbl_unit", {{"UNITNAME", QStringLiteral("瓶")}});
    EXPECT_EQ(db().update("tbl_unit", {{"unitname", QStringLiteral("盒")}}, "unitname = :u",
                          {{"u", QStringLiteral("瓶")}}),
              1);
    EXPECT_EQ(db().scalar("SELECT unitname FROM tbl_unit").toString(), QStringLiteral("盒"));
}

TEST_F(DbLayer, TransactionRollsBackWhenLeftWithoutCommit) {
    try {
        db::Transaction tx(db());
        db().insert("tbl_employee", {{"empid", "1"}, {"empname", "a"}});
        {
            db::Transaction inner(db()); // joins the outer one
            db().insert("tbl_employee", {{"empid", "2"}, {"empname", "b"}});
            inner.commit();
        }
        db().insert("tbl_employee", {{"empid", "1"}, {"empname", "dup"}}); // key refused
        tx.commit();
    } catch (const db::DbError&) {
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_employee").toInt(), 0);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_THROW(db().requireTransaction(), db::DbError);
}

TEST_F(DbLayer, InjectedFailureAbortsTheStatement) {
    db().failAfterStatements(2);
    db().insert("tbl_employee", {{"empid", "1"}});
    EXPECT_THROW(db().insert("tbl_employee", {{"empid", "2"}}), db::DbError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_employee").toInt(), 1);
}

TEST_F(DbLayer, RepeatedNamedParameterAndExactMoney) {
    db().insert("tbl_employee",
                {{"empid", "7"}, {"basewages", Money::fromString("1234.5678").toVariant()}});
    QVariant n = db().scalar("SELECT COUNT(*) FROM tbl_employee WHERE empid = :id OR email = :id",
                             {{"id", "7"}});
    EXPECT_EQ(n.toInt(), 1);
    Money w =
        Money::fromVariant(db().scalar("SELECT basewages FROM tbl_employee WHERE empid = '7'"));
    EXPECT_EQ(w.toString(4), "1234.5678");
    // Comparisons keep letter case on both engines.
    EXPECT_FALSE(db().exists("SELECT 1 FROM tbl_frontid WHERE flag = 'KD'"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_frontid WHERE flag LIKE 'g%'").toInt(), 1);
}

TEST_F(DbLayer, ReconnectsOnNextUseAfterClose) {
    db().close();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_frontid WHERE flag = 'kd'").toInt(), 1);
}

// ---- units of work

using Kind = db::DbError::Kind;

const char* kindName(Kind k) {
    switch (k) {
    case Kind::Other:
        return "Other";
    case Kind::Duplicate:
        return "Duplicate";
    case Kind::Busy:
        return "Busy";
    case Kind::Deadlock:
        return "Deadlock";
    case Kind::StalePlan:
        return "StalePlan";
    case Kind::ConnectionLost:
        return "ConnectionLost";
    case Kind::OutcomeUnknown:
        return "OutcomeUnknown";
    }
    return "?";
}

// The unit's wait between attempts, replaced for one test.
struct RetryPauseFor {
    explicit RetryPauseFor(db::RetryPause p) { db::setRetryPause(std::move(p)); }
    ~RetryPauseFor() { db::setRetryPause({}); }
};

class Units : public DbTest {
protected:
    int employees() { return db().scalar("SELECT COUNT(*) FROM tbl_employee").toInt(); }
    void addTwo(db::Db& d) {
        d.insert("tbl_employee", {{"empid", "A"}, {"empname", "a"}});
        d.insert("tbl_employee", {{"empid", "B"}, {"empname", "b"}});
    }
};

struct NativeCode {
    db::Engine engine;
    const char* code;
    Kind kind;
};

TEST(ErrorKinds, FromEachDriversNativeCode) {
    using db::Engine;
    const NativeCode cases[] = {
        {Engine::SQLite, "1555", Kind::Duplicate},           // primary key
        {Engine::SQLite, "2067", Kind::Duplicate},           // unique index
        {Engine::SQLite, "19", Kind::Other},                 // some constraint: not said which
        {Engine::SQLite, "1299", Kind::Other},               // NOT NULL
        {Engine::SQLite, "5", Kind::Busy},                   // SQLITE_BUSY
        {Engine::SQLite, "517", Kind::Busy},                 // SQLITE_BUSY_SNAPSHOT
        {Engine::SQLite, "6", Kind::Busy},                   // SQLITE_LOCKED
        {Engine::SQLite, "262", Kind::Busy},                 // SQLITE_LOCKED_SHAREDCACHE
        {Engine::SQLite, "1", Kind::Other},                  // SQLITE_ERROR
        {Engine::SQLite, "", Kind::Other},                   //
        {Engine::PostgreSQL, "23505", Kind::Duplicate},      // unique_violation
        {Engine::PostgreSQL, "23502", Kind::Other},          // not_null_violation
        {Engine::PostgreSQL, "40P01", Kind::Deadlock},       // deadlock_detected
        {Engine::PostgreSQL, "40001", Kind::Deadlock},       // serialization_failure
        {Engine::PostgreSQL, "55P03", Kind::Busy},           // lock_not_available
        {Engine::PostgreSQL, "08006", Kind::ConnectionLost}, // connection_failure
        {Engine::PostgreSQL, "08003", Kind::ConnectionLost}, // connection_does_not_exist
        {Engine::PostgreSQL, "57P01", Kind::ConnectionLost}, // admin_shutdown
        {Engine::PostgreSQL, "57P02", Kind::ConnectionLost}, // crash_shutdown
        {Engine::PostgreSQL, "57P03", Kind::ConnectionLost}, // cannot_connect_now
        {Engine::PostgreSQL, "57014", Kind::Other},          // query_canceled
        {Engine::PostgreSQL, "25P02", Kind::Other},          // in_failed_sql_transaction
        {Engine::PostgreSQL, "", Kind::Other},
    };
    for (const NativeCode& c : cases)
        EXPECT_STREQ(kindName(db::DbError::kindOf(c.engine, QString::fromLatin1(c.code))),
                     kindName(c.kind))
            << (c.engine == Engine::SQLite ? "sqlite " : "postgresql ") << c.code;
}

TEST_F(Units, DuplicateKeyHasItsKindOnThisEngine) {
    db().insert("tbl_employee", {{"empid", "1"}});
    db().insert("tbl_brand", {{"brandname", "b"}});
    struct Case {
        const char* name;
        const char* table;
        QVariantMap values;
        Kind kind;
    } cases[] = {
        {"primary key", "tbl_employee", {{"empid", "1"}}, Kind::Duplicate},
        {"unique index", "tbl_brand", {{"brandname", "b"}}, Kind::Duplicate},
        {"not null", "tbl_employee", {{"empid", QVariant()}}, Kind::Other},
    };
    for (const Case& c : cases) {
        try {
            db().insert(QString::fromLatin1(c.table), c.values);
            ADD_FAILURE() << c.name << ": not refused";
        } catch (const db::DbError& e) {
            EXPECT_STREQ(kindName(e.kind()), kindName(c.kind)) << c.name << ": " << e.what();
        }
    }
}

TEST_F(Units, FailedCommitLeavesNothingAndTheNextUnitWorks) {
    db().failCommits(1);
    {
        db::Transaction tx(db());
        db().insert("tbl_employee", {{"empid", "1"}});
        EXPECT_THROW(tx.commit(), db::DbError);
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(db::openTransactionsOnThisThread(), 0);
    EXPECT_EQ(employees(), 0);
    db::unitOfWork(db(), [&] { db().insert("tbl_employee", {{"empid", "2"}}); });
    EXPECT_EQ(employees(), 1);
}

// One failure of the given kind in the unit's second statement or at its
// commit, on the first attempt only: a busy database and a deadlock run the
// unit again, anything else ends it with nothing written.
struct OneFailure {
    const char* name;
    Kind kind;
    bool atCommit;
    bool retried;
};

class UnitFailsOnce : public Units, public ::testing::WithParamInterface<OneFailure> {};

TEST_P(UnitFailsOnce, RetriedOrReported) {
    const OneFailure& c = GetParam();
    std::vector<Kind> pauses;
    RetryPauseFor pause([&](int, const db::DbError& e) { pauses.push_back(e.kind()); });
    if (c.atCommit)
        db().failCommits(1, c.kind);
    else
        db().failAfterStatements(2, c.kind);
    int runs = 0;
    auto unit = [&] {
        return db::unitOfWork(db(), [&] {
            ++runs;
            addTwo(db());
            return runs;
        });
    };
    if (c.retried) {
        EXPECT_EQ(unit(), 2);
        EXPECT_EQ(employees(), 2); // the second run's rows, once
        ASSERT_EQ(pauses.size(), 1u);
        EXPECT_STREQ(kindName(pauses[0]), kindName(c.kind));
    } else {
        try {
            unit();
            ADD_FAILURE() << "no failure";
        } catch (const db::DbError& e) {
            EXPECT_STREQ(kindName(e.kind()), kindName(c.kind));
        }
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(employees(), 0);
    }
    EXPECT_FALSE(db().inTransaction());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnitFailsOnce,
    ::testing::Values(OneFailure{"busy_statement", Kind::Busy, false, true},
                      OneFailure{"deadlock_statement", Kind::Deadlock, false, true},
                      OneFailure{"busy_commit", Kind::Busy, true, true},
                      OneFailure{"deadlock_commit", Kind::Deadlock, true, true},
                      OneFailure{"duplicate_statement", Kind::Duplicate, false, false},
                      OneFailure{"lost_statement", Kind::ConnectionLost, false, false},
                      OneFailure{"other_commit", Kind::Other, true, false},
                      OneFailure{"lost_commit", Kind::ConnectionLost, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Units, BusyOnEveryAttemptIsReportedAsBusy) {
    int pauses = 0;
    RetryPauseFor pause([&](int, const db::DbError&) { ++pauses; });
    db().failCommits(db::kUnitAttempts, Kind::Busy);
    try {
        db::unitOfWork(db(), [&] { addTwo(db()); });
        ADD_FAILURE() << "no failure";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), Kind::Busy);
    }
    EXPECT_EQ(pauses, db::kUnitAttempts - 1);
    EXPECT_EQ(employees(), 0);
}

TEST_F(Units, AnInnerUnitJoinsAndLeavesTheRetryToTheOuter) {
    RetryPauseFor pause([](int, const db::DbError&) {});
    int outerRuns = 0, innerRuns = 0;
    db().failAfterStatements(2, Kind::Deadlock); // inside the inner unit, first time only
    db::unitOfWork(db(), [&] {
        ++outerRuns;
        db().insert("tbl_employee", {{"empid", "A"}});
        db::unitOfWork(db(), [&] {
            ++innerRuns;
            db().insert("tbl_employee", {{"empid", "B"}});
        });
    });
    EXPECT_EQ(outerRuns, 2);
    EXPECT_EQ(innerRuns, 2);
    EXPECT_EQ(employees(), 2);
}

TEST_F(Units, SwallowedFailureFailsTheCommitUnlessUndoneToASavepoint) {
    // Caught and gone on: PostgreSQL would answer the COMMIT with a silent
    // rollback, SQLite would keep half the unit. The commit says so instead.
    {
        db::Transaction tx(db());
        db().insert("tbl_employee", {{"empid", "1"}});
        EXPECT_THROW(db().insert("tbl_employee", {{"empid", "1"}}), db::DbError);
        EXPECT_THROW(tx.commit(), db::DbError);
    }
    EXPECT_EQ(employees(), 0);
    // Undone to a savepoint: the rest stands.
    db::unitOfWork(db(), [&] {
        db().insert("tbl_employee", {{"empid", "1"}});
        db().savepoint("row");
        try {
            db().insert("tbl_employee", {{"empid", "1"}});
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), Kind::Duplicate);
            db().rollbackToSavepoint("row");
        }
        db().releaseSavepoint("row");
        db().insert("tbl_employee", {{"empid", "2"}});
    });
    EXPECT_EQ(employees(), 2);
}

TEST_F(Units, ConnectionClosedInsideAUnitFailsItWhole) {
    // The connection goes between two statements of one unit (here closed
    // under it, as a dead driver closes itself): the second statement must
    // not reopen it and run on in autocommit.
    try {
        db::unitOfWork(db(), [&] {
            db().insert("tbl_employee", {{"empid", "1"}});
            db().close();
            db().insert("tbl_employee", {{"empid", "2"}});
        });
        ADD_FAILURE() << "no failure";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), Kind::ConnectionLost);
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(db::openTransactionsOnThisThread(), 0);
    EXPECT_EQ(employees(), 0); // reopened now that no transaction is open

    // Lost just before the commit: the commit reports it.
    {
        db::Transaction tx(db());
        db().insert("tbl_employee", {{"empid", "1"}});
        db().close();
        EXPECT_FALSE(db().open()); // no reopening inside the transaction
        try {
            tx.commit();
            ADD_FAILURE() << "commit reported success";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), Kind::ConnectionLost);
        }
    }
    EXPECT_EQ(employees(), 0);
}

// The server ends the session: SQLite has no server and no connection to
// lose (a file handle stays until closed; that case is covered above), so
// this runs on PostgreSQL.
class ServerEndsTheSession : public Units, public ::testing::WithParamInterface<bool> {};

TEST_P(ServerEndsTheSession, TheUnitFailsAndItsCommitReportsIt) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite has no server that could end the connection";
    const bool beforeCommit = GetParam();
    auto admin = secondConnection();
    auto terminate = [&] {
        const QVariant pid = db().scalar("SELECT pg_backend_pid()");
        // Waits (up to 5 s) until the backend is gone.
        ASSERT_TRUE(
            admin->scalar("SELECT pg_terminate_backend(CAST(:p AS integer), 5000)", {{"p", pid}})
                .toBool());
    };
    try {
        db::unitOfWork(db(), [&] {
            db().insert("tbl_employee", {{"empid", "1"}});
            terminate();
            if (!beforeCommit)
                db().insert("tbl_employee", {{"empid", "2"}});
        });
        ADD_FAILURE() << "no failure";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), Kind::ConnectionLost) << e.what();
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(admin->scalar("SELECT COUNT(*) FROM tbl_employee").toInt(), 0);
    EXPECT_EQ(employees(), 0); // the next use outside a unit reopens
}

INSTANTIATE_TEST_SUITE_P(Cases, ServerEndsTheSession, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "at_the_commit" : "at_a_statement");
});

TEST_F(Units, AConnectionTheServerEndedWhileIdleIsReplacedAtTheNextUnit) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite has no server that could end the connection";
    auto admin = secondConnection();
    const QVariant pid = db().scalar("SELECT pg_backend_pid()");
    ASSERT_TRUE(
        admin->scalar("SELECT pg_terminate_backend(CAST(:p AS integer), 5000)", {{"p", pid}})
            .toBool());
    // Nothing of the unit had run on the dead connection: it starts on a new one.
    db::unitOfWork(db(), [&] { db().insert("tbl_employee", {{"empid", "1"}}); });
    EXPECT_EQ(employees(), 1);
}

// Another workstation holds the lock the unit needs: on SQLite the write
// lock (BEGIN IMMEDIATE), on PostgreSQL the row. The unit's connection waits
// only briefly, so each attempt fails Busy at once.
class LockHeldElsewhere : public Units {
protected:
    void SetUp() override {
        Units::SetUp();
        if (HasFatalFailure())
            return;
        addTwo(db());
        other = secondConnection();
        other->begin();
        other->exec("UPDATE tbl_employee SET empname = 'other' WHERE empid = 'A'");
        db().setLockTimeout(50);
    }
    void TearDown() override {
        if (other && other->inTransaction())
            other->rollback();
        other.reset();
        Units::TearDown();
    }
    void unit() {
        db::unitOfWork(
            db(), [&] { db().exec("UPDATE tbl_employee SET empname = 'unit' WHERE empid = 'A'"); });
    }
    QString nameOfA() {
        return db().scalar("SELECT empname FROM tbl_employee WHERE empid = 'A'").toString();
    }
    std::unique_ptr<db::Db> other;
};

TEST_F(LockHeldElsewhere, TheUnitIsTriedAgainAndThenReportsBusy) {
    int pauses = 0;
    RetryPauseFor pause([&](int, const db::DbError& e) {
        EXPECT_EQ(e.kind(), Kind::Busy);
        ++pauses;
    });
    try {
        unit();
        ADD_FAILURE() << "no failure";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), Kind::Busy) << e.what();
    }
    EXPECT_EQ(pauses, db::kUnitAttempts - 1);
    other->rollback();
    EXPECT_EQ(nameOfA(), "a");
}

TEST_F(LockHeldElsewhere, TheUnitSucceedsOnceTheLockGoes) {
    RetryPauseFor pause([&](int, const db::DbError& e) {
        EXPECT_EQ(e.kind(), Kind::Busy);
        if (other->inTransaction())
            other->rollback(); // the other workstation finishes
    });
    unit();
    EXPECT_EQ(nameOfA(), "unit");
}

// The lock-wait listener of the programs as a test double: what it was
// told, in order, and when it was first told of a wait.
struct ToldWaits : db::LockWaitListener {
    QStringList told;
    std::chrono::steady_clock::time_point startedAt;
    ToldWaits() { db::setLockWaitListener(this); }
    ~ToldWaits() override { db::setLockWaitListener(nullptr); }
    void lockWaitStarted() override {
        if (told.isEmpty())
            startedAt = std::chrono::steady_clock::now();
        told << "started";
    }
    void lockWaitEnded() override { told << "ended"; }
};

// With the lock held for good, a write waits the bounded wait, not four times
// the engine's timeout, says so while it waits, and fails Busy with nothing
// written; once the lock is gone it goes through. A unit and a statement on
// its own alike, on both engines: the wait is told within a short first try
// (SQLite's at once, the server's after its first try's lock_timeout), not
// after a share of the bounded wait, and then lasts the whole bounded wait.
TEST_F(LockHeldElsewhere, AWriteWaitsTheBoundedWaitSaysSoAndWritesNothing) {
    constexpr int kBound = 2000;
    db().setLockTimeout(-1);
    db().setLockWait(kBound);
    struct Case {
        const char* name;
        bool inUnit;
    };
    for (const Case c : {Case{"unit", true}, Case{"statement", false}}) {
        SCOPED_TRACE(c.name);
        ToldWaits waits;
        auto write = [&] {
            const char* sql = "UPDATE tbl_employee SET empname = 'unit' WHERE empid = 'A'";
            if (c.inUnit)
                unit();
            else
                db().exec(sql);
        };
        const auto start = std::chrono::steady_clock::now();
        try {
            write();
            ADD_FAILURE() << "no failure";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), Kind::Busy) << e.what();
        }
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count();
        EXPECT_GE(took, kBound - 50);
        EXPECT_LT(took, 2 * kBound);
        EXPECT_EQ(waits.told, QStringList({"started", "ended"}));
        if (!waits.told.isEmpty())
            EXPECT_LT(waits.startedAt - start, std::chrono::milliseconds(kBound / 4 - 100));
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(other->scalar("SELECT empname FROM tbl_employee WHERE empid = 'A'").toString(),
                  "other");
    }
    other->rollback();
    ToldWaits waits;
    unit();
    EXPECT_EQ(nameOfA(), "unit");
    EXPECT_EQ(waits.told, QStringList()); // no wait, nothing told
}

// A unit that waits for the lock, then meets a deadlock and pauses before its
// next try, waits no longer in all than the bounded wait: every try after the
// wait began waits only what is left of it.
TEST_F(LockHeldElsewhere, TriesAfterADeadlockWaitOnlyWhatIsLeftOfTheBoundedWait) {
    constexpr int kBound = 1000;
    db().setLockTimeout(-1);
    db().setLockWait(kBound);
    bool deadlockArmed = false;
    RetryPauseFor pause([&](int, const db::DbError& e) {
        if (e.kind() == Kind::Busy && !deadlockArmed) {
            deadlockArmed = true;
            db().failAfterStatements(1, Kind::Deadlock); // the next try meets a deadlock
        } else if (e.kind() == Kind::Deadlock) {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    try {
        unit();
        ADD_FAILURE() << "no failure";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), Kind::Busy) << e.what();
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
    EXPECT_GE(took, kBound - 50);
    EXPECT_LT(took, kBound + 250);
    EXPECT_EQ(nameOfA(), "a");
}

// The other workstation ends its write while the unit waits: the unit goes
// through without waiting the bounded wait out.
TEST_F(LockHeldElsewhere, AWriteThatWaitsGoesThroughWhenTheLockGoes) {
    db().setLockTimeout(-1);
    db().setLockWait(5000);
    other->rollback();
    // The other workstation, on a thread of its own: it holds the lock for a moment.
    std::promise<void> holding;
    std::thread finish([&] {
        db::Db d("holder", testing_support::testSettings(programDir()), programDir());
        if (!d.open()) {
            holding.set_value();
            return;
        }
        d.begin();
        d.exec("UPDATE tbl_employee SET empname = 'other' WHERE empid = 'A'");
        holding.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        d.commit();
    });
    holding.get_future().wait();
    ToldWaits waits;
    const auto start = std::chrono::steady_clock::now();
    try {
        unit();
    } catch (const db::DbError& e) {
        ADD_FAILURE() << e.what();
    }
    finish.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000));
    EXPECT_EQ(nameOfA(), "unit");
    // SQLite's own wait is told at once, the server's after its first short try.
    EXPECT_EQ(waits.told, QStringList({"started", "ended"}));
}

// The bounded wait from the INI file: seconds, a fraction allowed; what is no
// positive number keeps the default.
TEST(LockWaitSetting, ReadFromTheIniFileInSeconds) {
    struct Case {
        const char* line;
        int ms;
    };
    const Case cases[] = {{"", db::kDefaultLockWaitMs},
                          {"LockWait=3", 3000},
                          {"LockWait= 0.5 ", 500},
                          {"LockWait=0", db::kDefaultLockWaitMs},
                          {"LockWait=-2", db::kDefaultLockWaitMs},
                          {"LockWait=soon", db::kDefaultLockWaitMs},
                          {"LockWait=100000", 600000}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QString path = dir.filePath("conn.ini");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[connect]\nProvider=SQLite\n") + c.line + "\n");
        f.close();
        EXPECT_EQ(db::readConnectionSettings(IniFile(path)).lockWaitMs, c.ms);
    }
}

// Two workstations lock two rows in opposite order: the server ends one of
// them with a deadlock, its unit runs again and both get through. SQLite
// cannot deadlock: BEGIN IMMEDIATE lets one writer in at a time.
TEST_F(Units, DeadlockOnTheServerIsRetriedAndBothUnitsSucceed) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite takes the write lock whole at BEGIN IMMEDIATE";
    addTwo(db());
    std::mutex m;
    std::condition_variable cv;
    int holding = 0;
    std::atomic<int> deadlocks{0};
    RetryPauseFor pause([&](int, const db::DbError& e) {
        if (e.kind() == Kind::Deadlock)
            ++deadlocks;
    });
    auto workstation = [&](const QString& name, const QString& first, const QString& second) {
        db::Db d(name, testing_support::testSettings(programDir()), programDir());
        if (!d.open())
            return QString("open: " + d.lastOpenError());
        try {
            // Found within a tenth of a second; nothing waits longer than 10 s.
            d.exec("SET deadlock_timeout = '100ms'");
            d.exec("SET statement_timeout = '10s'");
            int runs = 0;
            db::unitOfWork(d, [&] {
                ++runs;
                d.exec("UPDATE tbl_employee SET empname = empname || '+' WHERE empid = :id",
                       {{"id", first}});
                if (runs == 1) {
                    // Both hold their first row before either asks for its second.
                    std::unique_lock lock(m);
                    ++holding;
                    cv.notify_all();
                    cv.wait_for(lock, std::chrono::seconds(10), [&] { return holding == 2; });
                }
                d.exec("UPDATE tbl_employee SET empname = empname || '+' WHERE empid = :id",
                       {{"id", second}});
            });
        } catch (const db::DbError& e) {
            return e.message();
        }
        return QString();
    };
    auto one =
        std::async(std::launch::async, workstation, QString("ws1"), QString("A"), QString("B"));
    auto two =
        std::async(std::launch::async, workstation, QString("ws2"), QString("B"), QString("A"));
    EXPECT_EQ(one.get(), QString());
    EXPECT_EQ(two.get(), QString());
    EXPECT_GE(deadlocks.load(), 1);
    EXPECT_EQ(db().scalar("SELECT empname FROM tbl_employee WHERE empid = 'A'").toString(), "a++");
    EXPECT_EQ(db().scalar("SELECT empname FROM tbl_employee WHERE empid = 'B'").toString(), "b++");
}

} // namespace
