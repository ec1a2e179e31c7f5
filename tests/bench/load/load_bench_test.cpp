// The short runs of the load benchmark and the crash test: four tills for a few seconds, twenty
// kills, and every invariant after them.
#include <QFileInfo>

#include "bench/crash_test_run.h"
#include "bench/load_bench_till.h"
#include "common/db/unit_of_work.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

std::string joined(const QStringList& l) {
    return l.join(QLatin1Char('\n')).toStdString();
}

class LoadBench : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        loadbench::prepare(db());
    }
    void TearDown() override {
        db::setRetryPause({});
        DbTest::TearDown();
    }
};

// Four tills sharing six cards and four goods batches: every save either
// lands whole or is refused by its rule, and the books agree afterwards. The
// first second is a warm-up whose saves are made but not counted.
TEST_F(LoadBench, FourTillsKeepEveryInvariant) {
    loadbench::countRetries();
    const loadbench::Totals t = loadbench::runTills(testing_support::testSettings(programDir()),
                                                    programDir(), 4, 2.0, 31, 1.0);
    EXPECT_EQ(t.failures, 0) << joined(t.failureTexts);
    EXPECT_GT(t.cardSaves, 0);
    EXPECT_GT(t.cashSaves, 0);
    EXPECT_EQ(qsizetype(t.saveMicros.size()), qsizetype(t.saves));
    EXPECT_GT(db().scalar("SELECT COUNT(*) FROM tbl_salevou").toLongLong(), t.saves);
    EXPECT_EQ(joined(loadbench::violations(db())), "");
}

// The check itself sees each kind of fault it is there for.
TEST_F(LoadBench, ViolationsNameEachFault) {
    EXPECT_EQ(joined(loadbench::violations(db())), "");
    db::unitOfWork(db(), [&] {
        db().exec("UPDATE tbl_cardgrant SET surmoney = 99999 WHERE cardid = 'LC01'");
        db().insert("tbl_salevoumx", {{"saleid", "Bkd1"},
                                      {"lsid", "Bls1"},
                                      {"prokind", QStringLiteral("美容")},
                                      {"salemoney", "10"},
                                      {"salenum", 1},
                                      {"kwdiscount", 1.0},
                                      {"cardid", QStringLiteral("无")},
                                      {"ynsub", QStringLiteral("否")},
                                      {"ynsave", QStringLiteral("是")},
                                      {"ynback", QStringLiteral("否")}});
        db().exec("UPDATE store_balance SET store_num = store_num + 1 WHERE goods_id = 'LG1'");
    });
    const QString found = loadbench::violations(db()).join(QLatin1Char('\n'));
    EXPECT_TRUE(found.contains("card LC01: balance 99999.00, expected 100000.00"))
        << found.toStdString();
    EXPECT_TRUE(found.contains("saved line without its header: Bls1")) << found.toStdString();
    EXPECT_TRUE(found.contains("line without its commission row: Bls1")) << found.toStdString();
    EXPECT_TRUE(found.contains("stock LG1")) << found.toStdString();
}

// Twenty SIGKILLs of a process in the middle of its saves: after each one
// the committed state keeps every invariant.
TEST_F(LoadBench, TwentyKillsLeaveNoViolation) {
    ASSERT_TRUE(QFileInfo::exists(CRASH_TEST_PROGRAM));
    const loadbench::CrashRun r =
        loadbench::crashLoop(CRASH_TEST_PROGRAM, testing_support::testSettings(programDir()),
                             programDir(), db(), 20, 150, 31);
    EXPECT_EQ(r.kills, 20) << joined(r.texts);
    EXPECT_EQ(r.violations, 0) << joined(r.texts);
    EXPECT_GT(db().scalar("SELECT COUNT(*) FROM tbl_salevou").toInt(), 0);
}

} // namespace
