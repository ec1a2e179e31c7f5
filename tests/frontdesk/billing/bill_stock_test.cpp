// The kept stock balance under the bill save: dated by the bill, the void of a line, failures and
// two tills selling one batch, and a till that finds the batch's row held by another.

#include <atomic>
#include <chrono>
#include <thread>

#include "billing_fixture.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/billing/bill_void.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_money.h"
#include "frontdesk/billing/billing_save.h"
#include "support/concurrent.h"
#include "support/core/stock_check.h"
#include "support/core/test_env.h"

using namespace billing;
using namespace billing_fixture;
using testing_support::DbTest;
using testing_support::expectStockBalanced;
using testing_support::rebuildStock;
using testing_support::runOnConnections;

namespace {

class BillStock : public testing_support::StockChecked<DbTest> {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        addMember(db(), "M001", QStringLiteral("张三"), "zs");
        addStock(db(), "G1", QStringLiteral("洗发水"), "xfs", 50);
    }

    // A cash line selling n of G1's opening batch in 总仓.
    static BillLine goodsLine(const QString& saleid, const QString& lsid, int n) {
        BillLine l;
        l.saleid = saleid;
        l.lsid = lsid;
        l.prokind = QStringLiteral("货品");
        l.proid = "G1";
        l.proname = QStringLiteral("洗发水");
        l.procode = "xfs";
        l.salemoney = Money::fromString("35");
        l.salenum = n;
        const LineFactor f = lineFactor("35", QString::number(35 * n), n);
        l.kwdiscount = f.kwdiscount;
        l.kw = f.kw;
        l.cardname = QStringLiteral("无");
        l.cardid = QStringLiteral("无");
        l.ynsub = QStringLiteral("否");
        l.ynpoint = QStringLiteral("否");
        l.mrsno = "E1";
        l.mrsname = QStringLiteral("李美");
        l.mrstc = "5";
        l.zltc = "0";
        l.stock = openingPick();
        return l;
    }
    static SaveRequest request(const QString& saleid, const QStringList& lsids,
                               const QDate& day = QDate(2026, 12, 15)) {
        SaveRequest r;
        r.saleid = saleid;
        r.lsids = lsids;
        r.memname = QStringLiteral("张三");
        r.billmemno = "M001";
        r.cardid = QStringLiteral("无");
        r.kindword = QStringLiteral("美发");
        r.received = Money::fromString("35");
        r.operno = "9999";
        r.opername = QStringLiteral("管理员");
        r.today = day;
        return r;
    }
    QString stock() { return storeNum(db(), "G1").toString(0); }
    // The stock base: a stocktaking of the date counting `n` of the batch.
    void baseOn(const QString& date, int n) {
        db().insert("new_stalking", {{"stalk_id", "PD1"}, {"stalk_date", date}, {"cg", "*"}});
        db().insert("new_stalk", {{"stalk_id", "PD1"},
                                  {"stalk_gid", "G1"},
                                  {"stalk_num1", n},
                                  {"stalk_num2", n},
                                  {"stalk_price", "20"},
                                  {"stalk_date", "2026-01-01"},
                                  {"stalk_yxdate", "2028-01-01"},
                                  {"stalk_warehouse", QStringLiteral("总仓")}});
        rebuildStock(db());
    }
    // Saves bill `saleid` on a till of its own while this test holds what it
    // holds; true once the save is done, false when it waits on a lock the
    // server shows (or has not ended after ten seconds).
    bool saveBeside(const QString& saleid, const QStringList& lsids, std::thread& till,
                    std::atomic<bool>& done, SaveVerdict& verdict, std::string& error) {
        till = std::thread([&, saleid, lsids] {
            try {
                db::Db conn("till", testing_support::testSettings(programDir()), programDir());
                if (!conn.open())
                    error = conn.lastOpenError().toStdString();
                else
                    verdict = saveBill(conn, request(saleid, lsids)).verdict;
            } catch (const db::DbError& e) {
                error = e.message().toStdString();
            }
            done = true;
        });
        auto watcher = secondConnection("watcher");
        testing_support::waitForALockWait(*watcher, done);
        return done;
    }
    int waiting() { return count(db(), "SELECT COUNT(*) FROM store_pending"); }
    // The cash void of a line, the day after the bills.
    void voidLine(const QString& lsid) {
        ASSERT_EQ(billing::voidLine(db(), lsid, VoidMode::Cash, kVoidNow).verdict,
                  VoidVerdict::Voided);
    }
    static inline const QDateTime kVoidNow{QDate(2026, 12, 16), QTime(10, 0)};
};

TEST_F(BillStock, ASavedBillTakesItsGoodsAndAVoidedLineGivesThemBack) {
    ASSERT_EQ(commitLine(db(), goodsLine("K1", "L1", 2)), CommitVerdict::Committed);
    ASSERT_EQ(commitLine(db(), goodsLine("K1", "L2", 3)), CommitVerdict::Committed);
    EXPECT_EQ(stock(), "50");
    ASSERT_EQ(saveBill(db(), request("K1", {"L1", "L2"})).verdict, SaveVerdict::Saved);
    EXPECT_EQ(stock(), "45");
    expectStockBalanced(db());
    voidLine("L2");
    EXPECT_EQ(stock(), "48");
    expectStockBalanced(db());
    voidLine("L1");
    EXPECT_EQ(stock(), "50");
    // The opening batch keeps its row: its opening line still counts.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM store_balance"), 1);
}

TEST_F(BillStock, ABillWhoseHeaderGoesGivesBackAllItsLines) {
    ASSERT_EQ(commitLine(db(), goodsLine("K1", "L1", 2)), CommitVerdict::Committed);
    ASSERT_EQ(commitLine(db(), goodsLine("K1", "L2", 3)), CommitVerdict::Committed);
    ASSERT_EQ(saveBill(db(), request("K1", {"L1", "L2"})).verdict, SaveVerdict::Saved);
    EXPECT_EQ(stock(), "45");
    db::unitOfWork(db(), [&] {
        stock::applyBill(db(), "K1", -1);
        db().exec("DELETE FROM tbl_salevou WHERE saleid = 'K1'");
    });
    EXPECT_EQ(stock(), "50");
}

// A bill counts from its date on: one dated before the base is in the count
// already, one on the base's day is counted. The void of its line, after the
// base day, brings the goods back on top of the count either way.
struct DatedCase {
    const char* name;
    QDate billDay;
    const char* after;
    const char* voided;
};
class BillAgainstTheBase : public BillStock, public ::testing::WithParamInterface<DatedCase> {};

TEST_P(BillAgainstTheBase, CountsFromTheBaseDayOn) {
    baseOn("2026-06-01", 30);
    ASSERT_EQ(commitLine(db(), goodsLine("K1", "L1", 4)), CommitVerdict::Committed);
    ASSERT_EQ(saveBill(db(), request("K1", {"L1"}, GetParam().billDay)).verdict,
              SaveVerdict::Saved);
    EXPECT_EQ(stock(), GetParam().after);
    expectStockBalanced(db());
    voidLine("L1");
    EXPECT_EQ(stock(), GetParam().voided);
}

INSTANTIATE_TEST_SUITE_P(Days, BillAgainstTheBase,
                         ::testing::Values(DatedCase{"before", QDate(2026, 5, 31), "30", "34"},
                                           DatedCase{"onTheDay", QDate(2026, 6, 1), "26", "30"},
                                           DatedCase{"after", QDate(2026, 12, 15), "26", "30"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BillStock, AFailureAtAnyStatementOfTheSaveLeavesStockAndBillAsTheyWere) {
    ASSERT_EQ(commitLine(db(), goodsLine("K1", "L1", 2)), CommitVerdict::Committed);
    bool saved = false;
    for (int n = 1; n < 60 && !saved; ++n) {
        db().failAfterStatements(n);
        try {
            saved = saveBill(db(), request("K1", {"L1"})).verdict == SaveVerdict::Saved;
        } catch (const db::DbError&) {
        }
        db().failAfterStatements(0);
        if (saved)
            break;
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 0) << "statement " << n;
        EXPECT_EQ(stock(), "50") << "statement " << n;
        expectStockBalanced(db());
    }
    ASSERT_TRUE(saved);
    EXPECT_EQ(stock(), "48");
}

TEST_F(BillStock, TwoTillsSellingOneBatchLoseNoSale) {
    constexpr int kBills = 10;
    const auto errors = runOnConnections(2, programDir(), [&](db::Db& conn, int i) {
        for (int j = 0; j < kBills; ++j) {
            const QString kd = QStringLiteral("K%1_%2").arg(i).arg(j);
            const QString ls = QStringLiteral("L%1_%2").arg(i).arg(j);
            ASSERT_EQ(commitLine(conn, goodsLine(kd, ls, 1)), CommitVerdict::Committed);
            ASSERT_EQ(saveBill(conn, request(kd, {ls})).verdict, SaveVerdict::Saved);
        }
    });
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(stock(), QString::number(50 - 2 * kBills));
}

// Another till holds the batch's balance row (its own save of the batch, not
// yet committed). A save of the same batch does not queue behind it: its
// change waits beside the row, the stock reads right at once, and the next
// writer of the batch takes the change in.
TEST_F(BillStock, ASaleOfABatchAnotherTillHoldsDoesNotWaitForIt) {
    if (db().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite's write transaction holds the whole database, not one row";
    ASSERT_EQ(commitLine(db(), goodsLine("K1", "L1", 2)), CommitVerdict::Committed);
    ASSERT_EQ(commitLine(db(), goodsLine("K2", "L2", 3)), CommitVerdict::Committed);
    ASSERT_EQ(saveBill(db(), request("K2", {"L2"})).verdict, SaveVerdict::Saved);
    auto holder = secondConnection("holder");
    auto held = std::make_unique<db::Transaction>(*holder);
    holder->select("SELECT store_num FROM store_balance WHERE goods_id = 'G1' FOR NO KEY UPDATE");

    std::thread till;
    std::atomic<bool> done{false};
    SaveVerdict verdict = SaveVerdict::NoLines;
    std::string error;
    const bool saved = saveBeside("K1", {"L1"}, till, done, verdict, error);
    EXPECT_TRUE(saved) << "the save waited for the row another till holds";
    if (!saved)
        held.reset();
    till.join();
    ASSERT_EQ(error, "");
    ASSERT_EQ(verdict, SaveVerdict::Saved);
    EXPECT_EQ(stock(), "45");
    EXPECT_EQ(waiting(), saved ? 1 : 0);
    expectStockBalanced(db());

    held.reset();
    // The line whose change waits is voided: its goods come back into the
    // row alone, and the change stays beside it until the key is held again.
    voidLine("L1");
    EXPECT_EQ(stock(), "47");
    EXPECT_EQ(waiting(), saved ? 1 : 0);
    expectStockBalanced(db());
    db::unitOfWork(db(), [&] {
        EXPECT_EQ(Money::fromVariant(stock::holdKey(db(), {"G1", "2026-01-01", "2028-01-01",
                                                           QStringLiteral("总仓")}))
                      .toString(0),
                  "47");
    });
    EXPECT_EQ(waiting(), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM store_balance WHERE goods_id = 'G1' AND "
                          "store_num = 47 AND moves = 4"),
              1);
}

// A till sells a batch while a void of the same batch is under way: the
// void adds its goods to the batch's row, and the sale neither waits for it
// nor is lost.
TEST_F(BillStock, ASaleBesideAVoidOfTheBatchIsCounted) {
    if (db().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite's write transaction holds the whole database, not one row";
    BillLine first = goodsLine("K1", "L1", 1), second = goodsLine("K2", "L2", 1);
    first.stock = second.stock = openingPick(QStringLiteral("分仓"));
    ASSERT_EQ(commitLine(db(), first), CommitVerdict::Committed);
    ASSERT_EQ(saveBill(db(), request("K1", {"L1"})).verdict, SaveVerdict::Saved);
    ASSERT_EQ(commitLine(db(), second), CommitVerdict::Committed);
    const QString batch = "SELECT COUNT(*) FROM store WHERE store_id = 'G1' AND store_warehouse = "
                          "'分仓' AND store_num = :n";
    ASSERT_EQ(count(db(), batch, {{"n", -1}}), 1);

    auto voiding = std::make_unique<db::Transaction>(db());
    voidLine("L1");
    std::thread till;
    std::atomic<bool> done{false};
    SaveVerdict verdict = SaveVerdict::NoLines;
    std::string error;
    EXPECT_TRUE(saveBeside("K2", {"L2"}, till, done, verdict, error))
        << "the save waited for the void";
    voiding->commit();
    voiding.reset();
    till.join();
    ASSERT_EQ(error, "");
    ASSERT_EQ(verdict, SaveVerdict::Saved);
    EXPECT_EQ(count(db(), batch, {{"n", -1}}), 1);
    expectStockBalanced(db());
}

} // namespace
