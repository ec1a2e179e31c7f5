// The stock base and the movements of its day: a count adopted at close of business holds the
// day's earlier movements once, and the movements saved after its snapshot count on it.
#include "common/base/flag_words.h"
#include "common/base/money.h"
#include "common/db/unit_of_work.h"
#include "db/numbering.h"
#include "db/stock_balance.h"
#include "frontdesk/billing/bill_void.h"
#include "frontdesk/billing/billing_fixture.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_save.h"
#include "frontdesk/billing/course_visits.h"
#include "frontdesk/club/consumption.h"
#include "stockroom/documents/adjust_transfer.h"
#include "stockroom/documents/document_kinds.h"
#include "stockroom/documents/document_returns.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"
#include "stockroom/reports/stock_amount.h"
#include "stockroom/stocktaking/approval.h"
#include "stockroom/stocktaking/gifts.h"
#include "stockroom/stocktaking/stocktaking.h"
#include "stocktaking_env.h"
#include "support/concurrent.h"
#include "support/core/stock_headers.h"

using namespace testing_support;
using namespace stockroom;

namespace {

const QDate kBaseDay(2026, 3, 1);
const QString kMain = QStringLiteral("主仓库");
const QString kSecond = QStringLiteral("二仓");

// The writers that move stock, each through its own rule function as its
// window calls it, each moving 3 of G1's batch in 主仓库 (a transfer moves
// them to 二仓), dated `date` (none when empty; a till's and the club's
// without a date carry an empty one): receipts (+), supplier returns (−),
// wholesales (−) and their returns (+, against a wholesale saved before
// everything), damage reports (−, approved, dated anew, once the count is
// adopted), pre-sales (−) and their returns (+), transfers, requisitions (−),
// gifts (−), a till's goods line (−), a course visit's goods used (−) and
// goods taken at the club (−).
enum class Source {
    Receipt,
    SupplierReturn,
    Wholesale,
    WholesaleReturn,
    Report,
    Presale,
    PresaleReturn,
    Transfer,
    Requisition,
    Gift,
    BillLine,
    VisitGoods,
    ClubLine
};

QDate dayOf(const QString& date) {
    return QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
}

class BaseRuleTest : public StocktakingTest {
protected:
    void SetUp() override {
        StocktakingTest::SetUp();
        if (HasFatalFailure())
            return;
        addGoods("G1", "10", "20");
        receive("R0", "G1", "10");
        db().insert("tbl_houseware", {{"houseid", "02"}, {"name", kSecond}});
        db().exec("UPDATE tbl_frontid SET hdate = '2026-02-01 08:00:00', basenum = 7 "
                  "WHERE flag = 'kd' OR flag = 'ls'");
    }
    // 生成 on `day`, every line counted as the book shows it, 保存 and 调整为库存.
    QString snapshot(db::Db& db, const QDate& day = kBaseDay) { return startStocktaking(db, day); }
    void saveAndAdopt(db::Db& db, const QString& number, const QDate& day = kBaseDay) {
        const CountResult r = computeStocktaking(db, number);
        ASSERT_TRUE(r.done) << r.problem.toStdString();
        saveStocktaking(db, number, day, "", "", QStringLiteral("操作员"), r.amount);
        ASSERT_TRUE(adoptStocktaking(db, number));
    }
    // What a writer needs saved before it: a wholesale to return against.
    void prepare(Source s) {
        if (s == Source::WholesaleReturn)
            document(db(), 5, "PF0", "2026-02-01");
    }
    void move(db::Db& db, Source s, const QString& number, const QString& date);
    // A bill of one goods line of 3 of G1, saved at a till whose day is
    // `date`, paid in cash or from card `cardid`; gives the line's number.
    QString bill(db::Db& db, const QString& date, const QString& cardid = kNone);

private:
    QVariantMap g1Row(db::Db& db) {
        return db
            .select("SELECT * FROM store WHERE store_id = 'G1' AND store_warehouse = :w",
                    {{"w", kMain}})
            .value(0);
    }
    void document(db::Db& db, int kind, const QString& number, const QString& date);
    void visit(db::Db& db, const QString& date);
};

// A document of one line through the entry window's rules: the line as it is
// picked, the header saved.
void BaseRuleTest::document(db::Db& db, int kind, const QString& number, const QString& date) {
    Tgoods t;
    t.voucher_id = number;
    t.voucher_kind = QString::number(kind);
    t.goods_id = "G1";
    t.goods_code = "CG1";
    t.goods_name = QStringLiteral("货品G1");
    t.goods_num = "3";
    t.goods_price = "10";
    t.goods_share = kind == 5 || kind == 4 || kind == 7 ? "15" : "";
    t.goods_sale = kind == 8 || kind == 9 ? "10" : "";
    t.goods_date = QDate(2026, 1, 1);
    t.goods_yxdate = QDate(2028, 1, 1);
    t.warehouse = kMain;
    ASSERT_EQ(t.save(db), "1") << t.lastError().toStdString();
    const DocumentHeader h = testing_support::filledHeader(
        kind, number, date.isEmpty() ? QVariant() : QVariant(dayOf(date)),
        QStringLiteral("操作员"));
    const SaveOutcome out = saveDocument(db, h);
    ASSERT_TRUE(out.saved) << out.error.toStdString();
}

QString BaseRuleTest::bill(db::Db& db, const QString& date, const QString& cardid) {
    const QDateTime now(QDate(2026, 2, 1), QTime(9, 0));
    billing::BillLine l;
    l.saleid = numbering::reserve(db, "S", "kd", now).number;
    l.lsid = numbering::reserve(db, "S", "ls", now).number;
    l.prokind = QStringLiteral("货品");
    l.proid = "G1";
    l.proname = QStringLiteral("货品G1");
    l.procode = "CG1";
    l.salenum = 3;
    l.salemoney = Money::fromString("20");
    l.kwdiscount = 1;
    l.kw = QStringLiteral("1.00");
    const bool card = cardid != kNone;
    l.cardname = card ? QStringLiteral("金卡") : kNone;
    l.cardid = cardid;
    l.ynsub = card ? kYes : kNo;
    l.ynpoint = kNo;
    l.mrsno = QStringLiteral("YE1");
    l.mrsname = QStringLiteral("美容师");
    l.mrstc = l.zltc = QStringLiteral("0");
    l.stock = billing::stockPickOf(g1Row(db));
    EXPECT_EQ(billing::commitLine(db, l), billing::CommitVerdict::Committed);
    billing::SaveRequest r;
    r.saleid = l.saleid;
    r.lsids = {l.lsid};
    r.memname = card ? QStringLiteral("张三") : QStringLiteral("散客");
    r.billmemno = card ? QStringLiteral("M001") : QString();
    r.cardid = cardid;
    r.kindword = QStringLiteral("美容");
    r.received = card ? Money() : Money::fromString("60");
    r.operno = r.opername = QStringLiteral("操作员");
    r.today = dayOf(date);
    EXPECT_EQ(billing::saveBill(db, r).verdict, billing::SaveVerdict::Saved);
    return l.lsid;
}

// A beauty course's visit that uses 3 of G1, saved at a till whose day is `date`.
void BaseRuleTest::visit(db::Db& db, const QString& date) {
    static int visits = 0;
    const QString course = QStringLiteral("T%1").arg(++visits);
    db.insert("tbl_empdraw", {{"lsid", course},
                              {"prokind", QStringLiteral("美容")},
                              {"memno", "M001"},
                              {"memname", QStringLiteral("张三")},
                              {"serverid", "S1"},
                              {"servername", QStringLiteral("面部护理")},
                              {"servertime", 10},
                              {"exectime", 0},
                              {"ynvolid", kYes},
                              {"zs", kNo}});
    const QDateTime now(QDate(2026, 2, 1), QTime(9, 0));
    billing::VisitRequest r;
    r.saleid = numbering::reserve(db, "S", "kd", now).number;
    r.lsid = numbering::reserve(db, "S", "ls", now).number;
    r.course = course;
    r.handedExectime = 0;
    r.memno = "M001";
    r.memname = QStringLiteral("张三");
    r.serverid = "S1";
    r.servername = QStringLiteral("面部护理");
    r.price = Money::fromString("30");
    r.cardname = QStringLiteral("金卡");
    r.cardid = "C001";
    r.lctime = "1";
    r.mrsno = "E1";
    r.mrsname = QStringLiteral("李美");
    r.mrstc = r.zltc = "0";
    const QVariantMap row = g1Row(db);
    billing::VisitGoods g;
    g.id = "G1";
    g.name = QStringLiteral("货品G1");
    g.code = "CG1";
    g.date = row.value("store_date").toString();
    g.yxdate = row.value("store_yxdate").toString();
    g.warehouse = kMain;
    g.num = 3;
    r.goods = {g};
    r.operno = r.opername = QStringLiteral("操作员");
    r.today = dayOf(date);
    ASSERT_EQ(billing::saveVisit(db, r), billing::VisitVerdict::Saved);
}

void BaseRuleTest::move(db::Db& db, Source s, const QString& number, const QString& date) {
    switch (s) {
    case Source::Receipt:
        return document(db, 3, number, date);
    case Source::SupplierReturn:
        return document(db, 4, number, date);
    case Source::Wholesale:
        return document(db, 5, number, date);
    case Source::Report:
        return document(db, 7, number, date);
    case Source::Presale:
        // A pre-sale's records are dated by it: the window asks for a date.
        return document(db, 8, number, date.isEmpty() ? "2026-03-01" : date);
    case Source::PresaleReturn:
        return document(db, 9, number, date);
    case Source::Requisition:
        return document(db, 12, number, date);
    case Source::WholesaleReturn: {
        const ReturnSource w = wholesaleReturnSource(db, "PF0");
        ASSERT_TRUE(w.found) << w.message.toStdString();
        ASSERT_TRUE(addWholesaleReturnLine(db, number, w.lines.value(0), "3", "15").added);
        const DocumentSave out = saveWholesaleReturn(
            db, {number, "PF0", "FP1", QStringLiteral("现金"), "45", date, QStringLiteral("张三"),
                 QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("操作员")});
        ASSERT_TRUE(out.saved) << out.message.toStdString();
        return;
    }
    case Source::Transfer: {
        ASSERT_TRUE(addTransferLine(db, number, g1Row(db), "3", kSecond, kMain).added);
        const DocumentSave out =
            saveTransfer(db, {number, kSecond, kMain, QString(), QStringLiteral("张三"),
                              QStringLiteral("李四"), QStringLiteral("操作员"), dayOf(date)});
        ASSERT_TRUE(out.saved) << out.message.toStdString();
        return;
    }
    case Source::Gift: {
        GiftEntry e;
        e.offered = e.number = peekvouid(db, 77);
        e.recipient = QStringLiteral("客人甲");
        e.pick = GiftPick::fromStoreRow(g1Row(db));
        e.goodsId = e.pick.id;
        e.code = e.pick.code;
        e.name = e.pick.name;
        e.quantity = "3";
        e.operatorName = QStringLiteral("操作员");
        e.date = dayOf(date);
        ASSERT_EQ(saveGift(db, e).result, GiftResult::Saved);
        return;
    }
    case Source::BillLine:
        bill(db, date);
        return;
    case Source::VisitGoods:
        return visit(db, date);
    case Source::ClubLine: {
        const frontdesk::club::Consumption c{"M001",
                                             QStringLiteral("张三"),
                                             "G1",
                                             "CG1",
                                             QStringLiteral("货品G1"),
                                             "3",
                                             Money::fromString("20"),
                                             dayOf(date),
                                             QStringLiteral("操作员")};
        ASSERT_EQ(frontdesk::club::recordConsumption(db, c, {kMain, {}}).verdict,
                  frontdesk::club::ConsumeVerdict::Saved);
        return;
    }
    }
}

// One movement against a count of the base day: its date, and whether it was
// saved before the snapshot (so the count holds it) or after.
struct BaseCase {
    const char* name;
    Source source;
    const char* date;
    bool beforeSnapshot;
    int stock;      // G1 in 主仓库 once the count is adopted (10 before the movement)
    int second = 0; // and in 二仓
    // A report is approved once the count is adopted, dated this day.
    const char* approved = "2026-03-02";
};

void PrintTo(const BaseCase& c, std::ostream* os) {
    *os << c.name;
}

class BaseRule : public BaseRuleTest, public ::testing::WithParamInterface<BaseCase> {};

TEST_P(BaseRule, TheAdoptedCountHoldsEveryMovementOnce) {
    const BaseCase c = GetParam();
    prepare(c.source);
    if (HasFatalFailure())
        return;
    if (c.beforeSnapshot)
        move(db(), c.source, "M1", c.date);
    const QString number = snapshot(db());
    ASSERT_FALSE(number.isEmpty());
    if (!c.beforeSnapshot)
        move(db(), c.source, "M1", c.date);
    if (HasFatalFailure())
        return;
    saveAndAdopt(db(), number);
    if (c.source == Source::Report)
        ASSERT_EQ(approveDocument(db(), 7, "M1", QStringLiteral("张三"), QStringLiteral("李四"),
                                  QStringLiteral("王五"), QStringLiteral("操作员"),
                                  dayOf(c.approved)),
                  Approval::Approved);
    EXPECT_EQ(stock("G1"), QString::number(c.stock));
    EXPECT_EQ(stock("G1", kSecond), QString::number(c.second));
}

// A receipt, a pre-sale return and a wholesale return add 3, the others take
// 3 away. What was saved before the snapshot is in the count whatever its
// date: dated ahead or not dated, it does not count again on top of it. What
// was saved after counts on top of it whatever its date: dated back before
// the base day too (the count's sheet never saw it), and a report approved
// with a day before the count stays out of the stock.
INSTANTIATE_TEST_SUITE_P(
    Movements, BaseRule,
    ::testing::Values(
        BaseCase{"ReceiptTheDayBeforeInTheCount", Source::Receipt, "2026-02-28", true, 13},
        BaseCase{"ReceiptBackDatedAfterTheCount", Source::Receipt, "2026-02-28", false, 13},
        BaseCase{"ReceiptThatMorningInTheCount", Source::Receipt, "2026-03-01", true, 13},
        BaseCase{"ReceiptThatEveningAfterTheCount", Source::Receipt, "2026-03-01", false, 13},
        BaseCase{"ReceiptTheDayAfterInTheCount", Source::Receipt, "2026-03-02", true, 13},
        BaseCase{"ReceiptTheDayAfter", Source::Receipt, "2026-03-02", false, 13},
        BaseCase{"ReceiptUndatedInTheCount", Source::Receipt, "", true, 13},
        BaseCase{"ReceiptUndated", Source::Receipt, "", false, 13},
        BaseCase{"BillTheDayBeforeInTheCount", Source::BillLine, "2026-02-28", true, 7},
        BaseCase{"BillBackDatedAfterTheCount", Source::BillLine, "2026-02-28", false, 7},
        BaseCase{"BillThatMorningInTheCount", Source::BillLine, "2026-03-01", true, 7},
        BaseCase{"BillThatEveningAfterTheCount", Source::BillLine, "2026-03-01", false, 7},
        BaseCase{"BillTheDayAfterInTheCount", Source::BillLine, "2026-03-02", true, 7},
        BaseCase{"BillTheDayAfter", Source::BillLine, "2026-03-02", false, 7},
        BaseCase{"BillUndatedInTheCount", Source::BillLine, "", true, 7},
        BaseCase{"BillUndated", Source::BillLine, "", false, 7},
        BaseCase{"ClubTheDayBeforeInTheCount", Source::ClubLine, "2026-02-28", true, 7},
        BaseCase{"ClubBackDatedAfterTheCount", Source::ClubLine, "2026-02-28", false, 7},
        BaseCase{"ClubThatMorningInTheCount", Source::ClubLine, "2026-03-01", true, 7},
        BaseCase{"ClubThatEveningAfterTheCount", Source::ClubLine, "2026-03-01", false, 7},
        BaseCase{"ClubTheDayAfterInTheCount", Source::ClubLine, "2026-03-02", true, 7},
        BaseCase{"ClubTheDayAfter", Source::ClubLine, "2026-03-02", false, 7},
        BaseCase{"ClubUndatedInTheCount", Source::ClubLine, "", true, 7},
        BaseCase{"ClubUndated", Source::ClubLine, "", false, 7},
        // Approved after the adoption: in the count when it was saved before the
        // snapshot; on top of it once when saved after, even back-dated, and
        // whatever day the approval gives it.
        BaseCase{"ReportApprovedAfterTheAdoption", Source::Report, "2026-03-01", true, 7},
        BaseCase{"ReportDatedAheadApprovedAfterTheAdoption", Source::Report, "2026-03-05", true, 7},
        BaseCase{"ReportAfterTheCountApprovedLater", Source::Report, "2026-03-01", false, 7},
        BaseCase{"ReportBackDatedAfterTheCountApprovedLater", Source::Report, "2026-02-28", false,
                 7},
        BaseCase{"ReportAfterTheCountApprovedTheDayBefore", Source::Report, "2026-03-01", false, 7,
                 0, "2026-02-28"},
        BaseCase{"ReportInTheCountApprovedTheDayBefore", Source::Report, "2026-03-01", true, 7, 0,
                 "2026-02-28"},
        BaseCase{"ReportAfterTheCountApprovedThatDay", Source::Report, "2026-03-01", false, 7, 0,
                 "2026-03-01"},
        BaseCase{"SupplierReturnBackDatedAfterTheCount", Source::SupplierReturn, "2026-02-28",
                 false, 7},
        BaseCase{"SupplierReturnDatedAheadInTheCount", Source::SupplierReturn, "2026-03-04", true,
                 7},
        BaseCase{"WholesaleBackDatedAfterTheCount", Source::Wholesale, "2026-02-28", false, 7},
        BaseCase{"WholesaleUndatedInTheCount", Source::Wholesale, "", true, 7},
        BaseCase{"WholesaleReturnBackDatedAfterTheCount", Source::WholesaleReturn, "2026-02-28",
                 false, 10},
        BaseCase{"WholesaleReturnDatedAheadInTheCount", Source::WholesaleReturn, "2026-03-04", true,
                 10},
        BaseCase{"PresaleBackDatedAfterTheCount", Source::Presale, "2026-02-28", false, 7},
        BaseCase{"PresaleDatedAheadInTheCount", Source::Presale, "2026-03-04", true, 7},
        BaseCase{"PresaleReturnBackDatedAfterTheCount", Source::PresaleReturn, "2026-02-28", false,
                 13},
        BaseCase{"PresaleReturnUndatedInTheCount", Source::PresaleReturn, "", true, 13},
        BaseCase{"TransferBackDatedAfterTheCount", Source::Transfer, "2026-02-28", false, 7, 3},
        BaseCase{"TransferDatedAheadInTheCount", Source::Transfer, "2026-03-04", true, 7, 3},
        BaseCase{"RequisitionBackDatedAfterTheCount", Source::Requisition, "2026-02-28", false, 7},
        BaseCase{"RequisitionUndatedInTheCount", Source::Requisition, "", true, 7},
        BaseCase{"GiftBackDatedAfterTheCount", Source::Gift, "2026-02-28", false, 7},
        BaseCase{"GiftDatedAheadInTheCount", Source::Gift, "2026-03-04", true, 7},
        BaseCase{"VisitBackDatedAfterTheCount", Source::VisitGoods, "2026-02-28", false, 7},
        BaseCase{"VisitTheDayAfterInTheCount", Source::VisitGoods, "2026-03-02", true, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// An older count adopted again after a newer one: what was saved since the
// newer count's snapshot, dated between the two counts' days, was saved
// after the older one's snapshot too, so it counts on top of it, whichever
// base stood when it was saved.
struct AgainCase {
    const char* name;
    Source source;
    int stock; // G1 in 主仓库 once the older count is the base again
};

void PrintTo(const AgainCase& c, std::ostream* os) {
    *os << c.name;
}

class OlderCountAgain : public BaseRuleTest, public ::testing::WithParamInterface<AgainCase> {};

TEST_P(OlderCountAgain, CountsWhatWasSavedSinceTheNewerCount) {
    const AgainCase c = GetParam();
    prepare(c.source);
    const QString older = snapshot(db());
    saveAndAdopt(db(), older);
    const QString newer = snapshot(db(), kBaseDay.addDays(2));
    saveAndAdopt(db(), newer, kBaseDay.addDays(2));
    move(db(), Source::Receipt, "M0", "2026-03-02");
    move(db(), c.source, "M1", "2026-03-02");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(adoptStocktaking(db(), older));
    EXPECT_EQ(stock("G1"), QString::number(c.stock));
}

// The receipt of 3 dated between the counts counts on the older one; so does
// the movement beside it.
INSTANTIATE_TEST_SUITE_P(Writers, OlderCountAgain,
                         ::testing::Values(AgainCase{"ClubTake", Source::ClubLine, 10},
                                           AgainCase{"BillLine", Source::BillLine, 10},
                                           AgainCase{"VisitGoods", Source::VisitGoods, 10},
                                           AgainCase{"Gift", Source::Gift, 10},
                                           AgainCase{"Transfer", Source::Transfer, 10},
                                           AgainCase{"Report", Source::Report, 10},
                                           AgainCase{"WholesaleReturn", Source::WholesaleReturn,
                                                     13}),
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

// A till's goods line voided around a count. The sale stays on its bill's
// day and the goods come back on the void's day: a line sold before the
// snapshot and voided after the adoption brings its goods back on top of the
// count, in cash or to its card; voided before the snapshot, it is in the
// count. The expected stock is the shelf as this test keeps it: 10 received,
// the customer's 3 taken and brought back, and a count that finds one fewer
// than the shelf held.
struct TillVoidCase {
    const char* name;
    bool soldBeforeSnapshot, voidedBeforeSnapshot;
    billing::VoidMode mode;
};

void PrintTo(const TillVoidCase& c, std::ostream* os) {
    *os << c.name;
}

class TillVoidAroundTheCount : public BaseRuleTest,
                               public ::testing::WithParamInterface<TillVoidCase> {
protected:
    // G1's quantity in 主仓库 as each figure gives it: the stock, the kept
    // balance, the recount.
    QStringList figures() {
        QStringList out{stock("G1")};
        for (const char* sql :
             {"SELECT ROUND(SUM(store_num), 4) FROM store_kept WHERE goods_id = 'G1' AND "
              "warehouse = :w",
              "SELECT ROUND(SUM(store_num), 4) FROM store_recount WHERE store_id = 'G1' AND "
              "store_warehouse = :w"})
            out << Money::fromVariant(db().scalar(sql, {{"w", kMain}})).toString(0);
        return out;
    }
    // G1's rows of 库存金额报表 of 主仓库 from the base day to `to`, added up.
    QList<Money> report(const QDate& to) {
        QList<Money> sums(kStockAmountColumns);
        for (const QStringList& r : stockAmountReport(db(), kMain, kBaseDay, to))
            if (r.value(0) == QStringLiteral("G1"))
                for (int c = 6; c < kStockAmountColumns; ++c)
                    sums[c] += Money::fromString(r.value(c));
        return sums;
    }
};

TEST_P(TillVoidAroundTheCount, TheGoodsComeBackOnTheVoidsDay) {
    const TillVoidCase c = GetParam();
    const bool card = c.mode == billing::VoidMode::Card;
    billing_fixture::addMember(db(), "M001", QStringLiteral("张三"), "zs");
    billing_fixture::addCard(db(), billing_fixture::Card{});
    long long shelf = 10;
    QString lsid;
    auto sell = [&](const QDate& day) {
        clock_.setNow(QDateTime(day, QTime(10, 0)));
        lsid = bill(db(), day.toString(QStringLiteral("yyyy-MM-dd")), card ? "C001" : kNone);
        shelf -= 3;
    };
    auto giveBack = [&](const QDate& day) {
        const QDateTime now(day, QTime(11, 0));
        clock_.setNow(now);
        const billing::VoidResult r = billing::voidLine(db(), lsid, c.mode, now);
        ASSERT_EQ(r.verdict, billing::VoidVerdict::Voided)
            << billing::voidMessage(r.verdict).toStdString();
        EXPECT_EQ(r.back.toString(2), "60.00");
        shelf += 3;
    };
    if (c.soldBeforeSnapshot)
        sell(kBaseDay.addDays(-1));
    if (c.voidedBeforeSnapshot)
        giveBack(kBaseDay.addDays(-1));
    if (HasFatalFailure())
        return;
    clock_.setNow(QDateTime(kBaseDay, QTime(18, 0)));
    const QString number = snapshot(db());
    ASSERT_FALSE(number.isEmpty());
    shelf -= 1;
    db().exec("UPDATE new_stalk SET stalk_num2 = :n WHERE stalk_id = :s AND stalk_gid = 'G1' AND "
              "stalk_warehouse = :w",
              {{"n", shelf}, {"s", number}, {"w", kMain}});
    saveAndAdopt(db(), number);
    const QList<Money> baseDay = report(kBaseDay);
    if (!c.soldBeforeSnapshot)
        sell(kBaseDay);
    if (!c.voidedBeforeSnapshot)
        giveBack(kBaseDay.addDays(1));
    if (HasFatalFailure())
        return;
    const QString expected = QString::number(shelf);
    EXPECT_EQ(figures(), QStringList({expected, expected, expected}));
    expectStockBalanced(db()); // salondb-setup --check-stock
    const QList<Money> voidDay = report(kBaseDay.addDays(1));
    EXPECT_EQ(voidDay[kClosingColumn].toString(0), expected);
    // The void's day takes the sale back out of the front desk's retail when
    // the count held the sale; the base day's figures stay as they were.
    if (c.soldBeforeSnapshot && !c.voidedBeforeSnapshot) {
        EXPECT_EQ(voidDay[17].toString(0), "-3");
        EXPECT_EQ(voidDay[18].toString(2), "-60.00");
        EXPECT_EQ(report(kBaseDay), baseDay);
    }
    if (card)
        EXPECT_EQ(billing_fixture::balance(db(), "C001").toString(2), "100.00");
    // salondb-setup --rebuild-stock
    rebuildStock(db());
    EXPECT_EQ(figures(), QStringList({expected, expected, expected}));
}

INSTANTIATE_TEST_SUITE_P(
    Voids, TillVoidAroundTheCount,
    ::testing::Values(
        TillVoidCase{"SoldBeforeVoidedAfterInCash", true, false, billing::VoidMode::Cash},
        TillVoidCase{"SoldBeforeVoidedAfterToTheCard", true, false, billing::VoidMode::Card},
        TillVoidCase{"SoldAndVoidedBeforeInCash", true, true, billing::VoidMode::Cash},
        TillVoidCase{"SoldAndVoidedBeforeToTheCard", true, true, billing::VoidMode::Card},
        TillVoidCase{"SoldAndVoidedAfterInCash", false, false, billing::VoidMode::Cash}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
