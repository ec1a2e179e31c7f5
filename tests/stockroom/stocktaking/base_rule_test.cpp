// The stock base and the movements of its day: a count adopted at close of business holds the
// day's earlier movements once, and the movements saved after its snapshot count on it.
#include "common/base/money.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "stockroom/stocktaking/approval.h"
#include "stockroom/stocktaking/stocktaking.h"
#include "stocktaking_env.h"
#include "support/concurrent.h"

using namespace testing_support;
using namespace stockroom;

namespace {

const QDate kBaseDay(2026, 3, 1);

// The writers that move stock, each through the kept-balance routine in its
// own unit: a receipt (+), a till bill's goods line (−), goods taken at the
// club (−) and a damage report (−) that is approved, dated anew, once the
// count is adopted, all of 3 of G1's batch in 主仓库, dated `date` (none when
// empty).
enum class Source { Receipt, BillLine, ClubLine, Report };

void line(db::Db& db, const QString& kind, const QString& vid) {
    db.insert("new_goods", {{"voucher_id", vid},
                            {"voucher_kind", kind},
                            {"goods_id", "G1"},
                            {"goods_num", "3"},
                            {"goods_price", "10"},
                            {"goods_sale", "20"},
                            {"goods_date", "2026-01-01"},
                            {"goods_yxdate", "2028-01-01"},
                            {"warehouse", QStringLiteral("主仓库")}});
}

QVariant dated(const QString& date) {
    return date.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(date);
}

void move(db::Db& db, Source s, const QString& number, const QString& date) {
    db::unitOfWork(db, [&] {
        switch (s) {
        case Source::Receipt:
            line(db, "3", number);
            db.insert("new_instore", {{"instore_id", number}, {"instore_date", dated(date)}});
            stock::applyDocument(db, "3", number, +1);
            break;
        case Source::BillLine:
            line(db, "24", number + "L");
            db.insert("tbl_salevoumx", {{"saleid", number}, {"lsid", QString(number + "L")}});
            db.insert("tbl_salevou", {{"saleid", number}, {"saledate", dated(date)}});
            stock::applyBill(db, number, +1);
            break;
        case Source::ClubLine: {
            db.insert("tbl_consume", {{"goods_id", "G1"}, {"saledate", dated(date)}});
            const QString id = QString::number(db.lastInsertId("tbl_consume", "id"));
            line(db, "25", id);
            stock::applyDocument(db, "25", id, +1);
            break;
        }
        case Source::Report:
            line(db, "7", number);
            db.insert("new_damage", {{"damage_id", number},
                                     {"damage_date", dated(date)},
                                     {"damage_yon", QStringLiteral("否")}});
            stock::applyDocument(db, "7", number, +1);
            break;
        }
    });
}

class BaseRuleTest : public StocktakingTest {
protected:
    void SetUp() override {
        StocktakingTest::SetUp();
        if (HasFatalFailure())
            return;
        addGoods("G1", "10", "20");
        receive("R0", "G1", "10");
    }
    // 生成, every line counted as the book shows it, 保存 and 调整为库存.
    QString snapshot(db::Db& db) { return startStocktaking(db, kBaseDay); }
    void saveAndAdopt(db::Db& db, const QString& number) {
        const CountResult r = computeStocktaking(db, number);
        ASSERT_TRUE(r.done) << r.problem.toStdString();
        saveStocktaking(db, number, kBaseDay, "", "", QStringLiteral("操作员"), r.amount);
        ASSERT_TRUE(adoptStocktaking(db, number));
    }
};

// One movement against a count of the base day: its date, and whether it was
// saved before the snapshot (so the count holds it) or after.
struct BaseCase {
    const char* name;
    Source source;
    const char* date;
    bool beforeSnapshot;
    int stock; // G1 once the count is adopted (10 before the movement)
};

class BaseRule : public BaseRuleTest, public ::testing::WithParamInterface<BaseCase> {};

TEST_P(BaseRule, TheAdoptedCountHoldsEveryMovementOnce) {
    const BaseCase c = GetParam();
    QString number;
    if (c.beforeSnapshot)
        move(db(), c.source, "M1", c.date);
    number = snapshot(db());
    ASSERT_FALSE(number.isEmpty());
    if (!c.beforeSnapshot)
        move(db(), c.source, "M1", c.date);
    saveAndAdopt(db(), number);
    // A report is approved the day after the count: it moves to that day.
    if (c.source == Source::Report)
        ASSERT_EQ(approveDocument(db(), 7, "M1", QStringLiteral("张三"), QStringLiteral("李四"),
                                  QStringLiteral("王五"), QStringLiteral("操作员"),
                                  kBaseDay.addDays(1)),
                  Approval::Approved);
    EXPECT_EQ(stock("G1"), QString::number(c.stock));
}

// A receipt adds 3, a bill line, a club line and a report take 3 away. What
// was saved before the snapshot is in the count whatever its date: dated
// ahead or not dated, it does not count again on top of it.
INSTANTIATE_TEST_SUITE_P(
    Movements, BaseRule,
    ::testing::Values(
        BaseCase{"ReceiptTheDayBeforeInTheCount", Source::Receipt, "2026-02-28", true, 13},
        BaseCase{"ReceiptBackDatedAfterTheCount", Source::Receipt, "2026-02-28", false, 10},
        BaseCase{"ReceiptThatMorningInTheCount", Source::Receipt, "2026-03-01", true, 13},
        BaseCase{"ReceiptThatEveningAfterTheCount", Source::Receipt, "2026-03-01", false, 13},
        BaseCase{"ReceiptTheDayAfterInTheCount", Source::Receipt, "2026-03-02", true, 13},
        BaseCase{"ReceiptTheDayAfter", Source::Receipt, "2026-03-02", false, 13},
        BaseCase{"ReceiptUndatedInTheCount", Source::Receipt, "", true, 13},
        BaseCase{"ReceiptUndated", Source::Receipt, "", false, 13},
        BaseCase{"BillTheDayBeforeInTheCount", Source::BillLine, "2026-02-28", true, 7},
        BaseCase{"BillBackDatedAfterTheCount", Source::BillLine, "2026-02-28", false, 10},
        BaseCase{"BillThatMorningInTheCount", Source::BillLine, "2026-03-01", true, 7},
        BaseCase{"BillThatEveningAfterTheCount", Source::BillLine, "2026-03-01", false, 7},
        BaseCase{"BillTheDayAfterInTheCount", Source::BillLine, "2026-03-02", true, 7},
        BaseCase{"BillTheDayAfter", Source::BillLine, "2026-03-02", false, 7},
        BaseCase{"BillUndatedInTheCount", Source::BillLine, "", true, 7},
        BaseCase{"BillUndated", Source::BillLine, "", false, 7},
        BaseCase{"ClubTheDayBeforeInTheCount", Source::ClubLine, "2026-02-28", true, 7},
        BaseCase{"ClubBackDatedAfterTheCount", Source::ClubLine, "2026-02-28", false, 10},
        BaseCase{"ClubThatMorningInTheCount", Source::ClubLine, "2026-03-01", true, 7},
        BaseCase{"ClubThatEveningAfterTheCount", Source::ClubLine, "2026-03-01", false, 7},
        BaseCase{"ClubTheDayAfterInTheCount", Source::ClubLine, "2026-03-02", true, 7},
        BaseCase{"ClubTheDayAfter", Source::ClubLine, "2026-03-02", false, 7},
        BaseCase{"ClubUndatedInTheCount", Source::ClubLine, "", true, 7},
        BaseCase{"ClubUndated", Source::ClubLine, "", false, 7},
        // Approved after the adoption: in the count when it was saved before the
        // snapshot; on top of it once when saved after, even back-dated.
        BaseCase{"ReportApprovedAfterTheAdoption", Source::Report, "2026-03-01", true, 7},
        BaseCase{"ReportDatedAheadApprovedAfterTheAdoption", Source::Report, "2026-03-05", true, 7},
        BaseCase{"ReportAfterTheCountApprovedLater", Source::Report, "2026-03-01", false, 7},
        BaseCase{"ReportBackDatedAfterTheCountApprovedLater", Source::Report, "2026-02-28", false,
                 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BaseRuleTest, TheTypedOpeningStockKeepsTheDateRule) {
    // "期初" has no snapshot: a receipt of its day counts on it.
    addStocktaking(kOpening, "2026-03-01", "", {{"G1", "10", "10"}});
    move(db(), Source::Receipt, "M1", "2026-03-01");
    ASSERT_TRUE(adoptStocktaking(db(), kOpening));
    EXPECT_EQ(stock("G1"), "13");
    EXPECT_FALSE(adoptionCountsItsWholeDay(db(), kOpening));
}

TEST_F(BaseRuleTest, AnOldCountAsksWhenItsDayHasMovements) {
    // Counts saved before snapshots were marked: the date rule, so its whole
    // day counts on top of the lines.
    addStocktaking("OLD1", "2026-03-01", "", {{"G1", "10", "10"}});
    addStocktaking("OLD2", "2026-03-05", "", {{"G1", "10", "10"}});
    move(db(), Source::BillLine, "M1", "2026-03-01");
    EXPECT_TRUE(adoptionCountsItsWholeDay(db(), "OLD1"));
    EXPECT_FALSE(adoptionCountsItsWholeDay(db(), "OLD2"));
    ASSERT_TRUE(adoptStocktaking(db(), "OLD1"));
    EXPECT_EQ(stock("G1"), "7");
    // A marked count never asks.
    const QString n = snapshot(db());
    saveAndAdopt(db(), n);
    EXPECT_FALSE(adoptionCountsItsWholeDay(db(), n));
}

// A count is dated on its snapshot's day: a day before would count the
// movements between twice, a day after would leave them out.
TEST_F(BaseRuleTest, ACountIsDatedOnItsSnapshotsDay) {
    const QString n = snapshot(db());
    move(db(), Source::Receipt, "M1", "2026-03-01"); // saved after the snapshot
    const QString refused =
        QStringLiteral("对不起，盘点日期只能是生成盘点单的日期（2026-03-01）！");
    for (const QDate& d : {kBaseDay.addDays(-1), kBaseDay.addDays(1), kBaseDay.addDays(30)}) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(stocktakingDateProblem(db(), n, d), refused);
        EXPECT_THROW(saveStocktaking(db(), n, d, "", "", "操作员", Money()), db::DbError);
        EXPECT_EQ(cell("SELECT COUNT(*) FROM new_stalking WHERE stalk_id = :n", {{"n", n}}), "0");
    }
    EXPECT_TRUE(stocktakingDateProblem(db(), n, kBaseDay).isEmpty());
    // Adopted on its day, the count holds the 10 and the receipt after it counts once.
    saveAndAdopt(db(), n);
    EXPECT_EQ(stock("G1"), "13");
    move(db(), Source::BillLine, "M2", "2026-03-02");
    EXPECT_EQ(stock("G1"), "10");
}

TEST_F(BaseRuleTest, ReceiptsCommittingDuringAnotherWorkstationsSnapshotCountOnce) {
    constexpr int kRounds = 6;
    const auto errors = runOnConnections(2, programDir(), [&](db::Db& conn, int i) {
        for (int j = 0; j < kRounds; ++j) {
            if (i == 0) {
                move(conn, Source::Receipt, QStringLiteral("RK%1").arg(j), "2026-03-01");
            } else {
                const QString n = startStocktaking(conn, kBaseDay);
                ASSERT_FALSE(n.isEmpty());
                saveAndAdopt(conn, n);
            }
        }
    });
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
    // Every receipt is in a count or counted on it, never both.
    EXPECT_EQ(stock("G1"), QString::number(10 + 3 * kRounds));
}

} // namespace
