// Tests of the bill void and the receipt reissue rules: what comes back to the card, the course and
// the stock, and what a reissue sums.
#include "billing_fixture.h"
#include "common/base/flag_words.h"
#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "frontdesk/billing/bill_reissue.h"
#include "frontdesk/billing/bill_void.h"
#include "frontdesk/billing/billing_lines.h"
#include "support/concurrent.h"
#include "support/core/stock_check.h"
#include "support/core/test_env.h"

using namespace billing;
using namespace billing_fixture;
using testing_support::DbTest;
using testing_support::runOnConnections;

namespace {

// Runs the void and reissue rules against a real test database and reads the tables back
// afterwards. Bills are written straight into the tables as already saved, without charging the
// card, so a void raises the card above its starting 100.00. The void tests compare the verdict,
// the money handed back, the card, the course, the stock and the bill header, and refusals and
// failed commits must leave these as they were. The reissue tests load lines or bills first and
// then sum or count the loaded rows. Dates are judged against this fixed moment, so the expiry
// cases do not depend on the clock.
const QDateTime kReissueNow(QDate(2026, 12, 15), QTime(9, 30));

// The defaults give a card-paid service line of 50 with no course, so a test states only what
// matters to it. The line number has no default and must be set before the line is saved, because
// the void finds the line by it.
struct SavedLine {
    QString lsid;
    QString prokind = QStringLiteral("服务");
    bool cardPaid = true;
    QString salemoney = "50";
    int salenum = 1;
    double kwdiscount = 1;
    QString lcid = QStringLiteral("无");
    QString procode = "mbhl";
    QString mrsno = "E1";
    QString mrsname = QStringLiteral("李美");
};

class VoidRules : public testing_support::StockChecked<DbTest> {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The base setup may have failed fatally, which does not stop this function by itself;
        // going on would use a database that is not ready.
        if (HasFatalFailure())
            return;
        addMember(db(), "M001", QStringLiteral("张三"), "zs");
        addCard(db(), Card{});
        addStock(db(), "G1", QStringLiteral("洗发水"), "xfs", 10);
        // Brings the stock balances into line with the stock rows before a test takes its first
        // reading.
        db::unitOfWork(db(), [&] { stock::rebuild(db()); });
    }

    // A saved bill line, with the bill's header when it has none yet; a goods
    // line with its kind-24 stock row.
    void addSaved(const QString& saleid, const SavedLine& l) {
        // The header is added once, so a second call with the same bill number adds another line
        // to the same bill.
        if (!db().exists("SELECT 1 FROM tbl_salevou WHERE saleid = :s", {{"s", saleid}}))
            db().insert("tbl_salevou", {{"saleid", saleid},
                                        {"memno", "M001"},
                                        {"memname", QStringLiteral("张三")},
                                        {"memcode", "zs"},
                                        {"saledate", "2026-12-14"},
                                        {"opername", QStringLiteral("管理员")},
                                        {"ynprint", kNo},
                                        {"ynback", kNo},
                                        {"ssje", "0"}});
        const bool goods = l.prokind == QStringLiteral("货品");
        // Saved and not voided is the state a void accepts. Neither the card nor the course is
        // touched here, so both keep their starting figures until the void.
        db().insert("tbl_salevoumx",
                    {{"saleid", saleid},
                     {"lsid", l.lsid},
                     {"lcid", l.lcid},
                     {"prokind", l.prokind},
                     {"proid", goods ? "G1" : "S1"},
                     {"proname", goods ? QStringLiteral("洗发水") : QStringLiteral("面部护理")},
                     {"procode", l.procode},
                     {"salemoney", l.salemoney},
                     {"salenum", l.salenum},
                     {"cardname", l.cardPaid ? QStringLiteral("金卡") : "无"},
                     {"cardid", l.cardPaid ? "C001" : "无"},
                     {"kwdiscount", l.kwdiscount},
                     {"ynsub", l.cardPaid ? kYes : kNo},
                     {"ynback", kNo},
                     {"ynsave", kYes},
                     {"mrsno", l.mrsno},
                     {"mrsname", l.mrsname},
                     {"zlname", QStringLiteral("无")}});
        if (goods) {
            // The unit price of 20 differs on purpose-made rows from the sale price, so a void
            // that copied the sale price into its own stock row would be noticed.
            db().insert("new_goods", {{"voucher_kind", "24"},
                                      {"voucher_id", l.lsid},
                                      {"goods_id", "G1"},
                                      {"goods_code", "xfs"},
                                      {"goods_name", QStringLiteral("洗发水")},
                                      {"goods_kind", QStringLiteral("美发")},
                                      {"goods_num", l.salenum},
                                      {"goods_price", "20"},
                                      {"goods_sale", l.salemoney},
                                      {"warehouse", QStringLiteral("总仓")}});
            // The row was inserted directly, so the balances are computed again; otherwise the
            // later comparison would start from a figure that ignores this sale.
            db::unitOfWork(db(), [&] { stock::rebuild(db()); });
        }
    }
    // Gives the void flag: kNo while the line is open, kYes once it is voided.
    QString lineState(const QString& lsid) {
        return db()
            .scalar("SELECT ynback FROM tbl_salevoumx WHERE lsid = :l", {{"l", lsid}})
            .toString();
    }
    QString headerState(const QString& saleid) {
        return db()
            .scalar("SELECT ynback FROM tbl_salevou WHERE saleid = :s", {{"s", saleid}})
            .toString();
    }
    // The argument is a course number such as T1, not a bill line's number, although the column
    // has the same name in both tables.
    int exectime(const QString& lsid) {
        return db()
            .scalar("SELECT exectime FROM tbl_empdraw WHERE lsid = :l", {{"l", lsid}})
            .toInt();
    }
    // Counts only the sale's own stock row. The row a void adds is of kind 26 and does not show up
    // here.
    int kind24(const QString& lsid) {
        return count(db(),
                     "SELECT COUNT(*) FROM new_goods WHERE voucher_id = :l AND voucher_kind = '24'",
                     {{"l", lsid}});
    }
};

// ---------------------------------------------------------------- void, by kind and mode

struct VoidCase {
    const char* name;
    SavedLine line;
    VoidMode mode;
    // Ties the line to course T1, which has 10 visits with 3 of them used.
    bool withCourse;
    bool stockRowGone; // the goods line's stock row deleted beforehand
    VoidVerdict verdict;
    // Compared only when the line is voided, so refusals leave it empty.
    const char* back;    // handed back
    const char* balance; // the card afterwards (it starts at 100.00)
    // Read only when the case has a course; the 0 in the other cases is not checked.
    int exectime;        // the course afterwards (it starts at 3)
};

class VoidByKind : public VoidRules, public ::testing::WithParamInterface<VoidCase> {};

// Voids the only line of a bill and checks both outcomes in one body. After a success the line,
// its date and the header must have changed; after a refusal the line, the header and the stock
// must be as before. The card is compared in both, since a refusal must keep it at 100.00.
TEST_P(VoidByKind, GivesBackWhatTheLineTook) {
    const VoidCase& c = GetParam();
    // The case is shared and constant, so the line is copied before it gets its number and course.
    SavedLine l = c.line;
    l.lsid = "Bls1";
    if (c.withCourse) {
        addCourse(db(), "T1", QStringLiteral("张三"), "S1", "mbhl", 10, 3);
        l.lcid = "T1";
    }
    addSaved("Bkd1", l);
    // Makes a goods line whose sale left no stock row. The balances are rebuilt so that they agree
    // with the missing row before the reading below.
    if (c.stockRowGone) {
        db().exec("DELETE FROM new_goods WHERE voucher_id = 'Bls1'");
        db::unitOfWork(db(), [&] { stock::rebuild(db()); });
    }
    // Taken after the setup and right before the void, so any difference is the void's doing.
    const Money stockBefore = storeNum(db(), "G1");
    const VoidResult r = voidLine(db(), "Bls1", c.mode, kReissueNow);
    EXPECT_EQ(r.verdict, c.verdict) << voidMessage(r.verdict).toStdString();
    EXPECT_EQ(balance(db(), "C001").toString(2), c.balance);
    if (c.withCourse)
        EXPECT_EQ(exectime("T1"), c.exectime);
    if (c.verdict == VoidVerdict::Voided) {
        EXPECT_EQ(r.back.toString(2), c.back);
        EXPECT_EQ(lineState("Bls1"), kYes);
        EXPECT_EQ(db().scalar("SELECT backdate FROM tbl_salevoumx WHERE lsid = 'Bls1'").toString(),
                  "2026-12-15");
        // The bill has just this one line, so voiding it must also void the header.
        EXPECT_TRUE(r.billEmpty);
        EXPECT_EQ(headerState("Bkd1"), kYes);
        // The sale's stock row stays; the goods come back by a row of the
        // void's own.
        const int stockRows = l.prokind == QStringLiteral("货品") && !c.stockRowGone ? 1 : 0;
        EXPECT_EQ(kind24("Bls1"), stockRows);
        // The query fixes the quantity at 2 and the price at 20, so a goods case that has a stock
        // row must sell 2 pieces or this count fails. Without a sale row the void must add none of
        // its own.
        EXPECT_EQ(count(db(),
                        "SELECT COUNT(*) FROM new_goods WHERE voucher_id = 'Bls1' AND "
                        "voucher_kind = '26' AND goods_id = 'G1' AND goods_num = 2 AND "
                        "goods_price = 20 AND warehouse = :w",
                        {{"w", QStringLiteral("总仓")}}),
                  stockRows);
        // Left out for the case without a stock row, where there is no warehouse row to return the
        // goods to.
        if (l.prokind == QStringLiteral("货品") && !c.stockRowGone)
            EXPECT_EQ(storeNum(db(), "G1"), stockBefore + Money::fromString("2"));
    } else {
        EXPECT_EQ(lineState("Bls1"), kNo);
        EXPECT_EQ(headerState("Bkd1"), kNo);
        EXPECT_EQ(storeNum(db(), "G1"), stockBefore);
    }
}

// Builds a case's line from its kind, payment, unit price, quantity and discount factor. The line
// number stays empty and must be set by the caller.
SavedLine line(const char* kind, bool cardPaid, const char* price, int qty, double kw) {
    SavedLine l;
    l.prokind = QString::fromUtf8(kind);
    l.cardPaid = cardPaid;
    l.salemoney = price;
    l.salenum = qty;
    l.kwdiscount = kw;
    return l;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VoidByKind,
    testing::Values(
        VoidCase{"CardServiceWithCourse", line("服务", true, "33.335", 2, 0.5), VoidMode::Card,
                 true, false, VoidVerdict::Voided, "33.34", "133.34", 1},
        VoidCase{"CashManualCourseVisit", line("手工疗程", false, "80", 1, 0), VoidMode::Cash, true,
                 false, VoidVerdict::Voided, "0.00", "100.00", 2},
        VoidCase{"CardManualCourseVisit", line("手工疗程", true, "80", 1, 0), VoidMode::Card, true,
                 false, VoidVerdict::Voided, "0.00", "100.00", 2},
        VoidCase{"CardGoodsWithStockRow", line("货品", true, "35", 2, 1), VoidMode::Card, false,
                 false, VoidVerdict::Voided, "70.00", "170.00", 0},
        VoidCase{"CashGoodsWithoutStockRow", line("货品", false, "35", 2, 1), VoidMode::Cash, false,
                 true, VoidVerdict::Voided, "70.00", "100.00", 0},
        VoidCase{"CashLineInCash", line("服务", false, "60", 1, 1), VoidMode::Cash, true, false,
                 VoidVerdict::Voided, "60.00", "100.00", 2},
        VoidCase{"CardSaleInCash", line("售卡", false, "500", 1, 1), VoidMode::Cash, false, false,
                 VoidVerdict::CardSale, "", "100.00", 0},
        VoidCase{"CardSaleToCard", line("售卡", false, "500", 1, 1), VoidMode::Card, false, false,
                 VoidVerdict::CardSale, "", "100.00", 0},
        VoidCase{"CashLineToCard", line("服务", false, "60", 1, 1), VoidMode::Card, true, false,
                 VoidVerdict::NotCardPaid, "", "100.00", 3},
        VoidCase{"CardPaidLineInCash", line("服务", true, "50", 1, 1), VoidMode::Cash, true, false,
                 VoidVerdict::CardPaidInCash, "", "100.00", 3},
        VoidCase{"CardGoodsInCashKeepsTheStockRow", line("货品", true, "35", 2, 1), VoidMode::Cash,
                 false, false, VoidVerdict::CardPaidInCash, "", "100.00", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the card

struct CardStateCase {
    const char* name;
    // Runs after the line is saved, so the card was good when the bill was made and only the void
    // meets the change.
    const char* update; // what happened to the card after the bill
    VoidVerdict verdict;
};
class VoidCardState : public VoidRules, public ::testing::WithParamInterface<CardStateCase> {};

// The line is tied to a course so that the test can tell a refusal before any write from one that
// had already given the visit back. The card's balance is not compared, because in one case the
// card no longer exists.
TEST_P(VoidCardState, RefusedWithNothingWritten) {
    addCourse(db(), "T1", QStringLiteral("张三"), "S1", "mbhl", 10, 3);
    SavedLine l = line("服务", true, "50", 1, 1);
    l.lsid = "Bls1";
    l.lcid = "T1";
    addSaved("Bkd1", l);
    // The statements name no card; the fixture adds just one, so they reach the card the line was
    // paid with.
    db().exec(QString::fromUtf8(GetParam().update));
    const VoidResult r = voidLine(db(), "Bls1", VoidMode::Card, kReissueNow);
    EXPECT_EQ(r.verdict, GetParam().verdict);
    EXPECT_EQ(lineState("Bls1"), kNo);
    EXPECT_EQ(exectime("T1"), 3);
    EXPECT_EQ(headerState("Bkd1"), kNo);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VoidCardState,
    testing::Values(CardStateCase{"Stopped", "UPDATE tbl_cardgrant SET ynvolid = '否'",
                                  VoidVerdict::CardStopped},
                    // A card valid until today counts as expired for the whole day.
                    CardStateCase{"ExpiredToday", "UPDATE tbl_cardgrant SET voldate = '2026-12-15'",
                                  VoidVerdict::CardExpired},
                    CardStateCase{"Deleted", "DELETE FROM tbl_cardgrant",
                                  VoidVerdict::CardMissing}),
    [](const auto& info) { return std::string(info.param.name); });

// The other side of the expiry limit: a date one day after the fixed day is still valid, and
// 100.00 + 50 gives 150.00.
TEST_F(VoidRules, CardUnexpiredUntilTomorrowTakesTheCredit) {
    db().exec("UPDATE tbl_cardgrant SET voldate = '2026-12-16'");
    SavedLine l = line("服务", true, "50", 1, 1);
    l.lsid = "Bls1";
    addSaved("Bkd1", l);
    EXPECT_EQ(voidLine(db(), "Bls1", VoidMode::Card, kReissueNow).verdict, VoidVerdict::Voided);
    EXPECT_EQ(balance(db(), "C001").toString(2), "150.00");
}

// ---------------------------------------------------------------- the header

TEST_F(VoidRules, HeaderIsVoidedOnlyWhenNoLineOfTheWholeBillIsLeft) {
    SavedLine a = line("服务", true, "50", 1, 1);
    a.lsid = "Bls1";
    SavedLine b = line("服务", false, "60", 1, 1);
    b.lsid = "Bls2";
    // A different employee keeps this line out of the filtered list while it still belongs to the
    // bill.
    b.mrsno = "E2";
    addSaved("Bkd1", a);
    addSaved("Bkd1", b);
    // The list narrowed to employee E1 shows one line; voiding it leaves E2's.
    db::DataSet ds(db(), "open");
    loadOpenLines(&ds, "Bkd1", "E1", "");
    ASSERT_EQ(ds.rowCount(), 1);
    VoidResult r = voidLine(db(), "Bls1", VoidMode::Card, kReissueNow);
    EXPECT_EQ(r.verdict, VoidVerdict::Voided);
    EXPECT_FALSE(r.billEmpty);
    EXPECT_EQ(headerState("Bkd1"), kNo);
    loadOpenLines(&ds, "Bkd1", "E1", "");
    EXPECT_EQ(ds.rowCount(), 0);
    // Asking for the header directly gives the same answer as the void did: it is refused while
    // Bls2 is open.
    EXPECT_FALSE(voidEmptyBill(db(), "Bkd1"));
    EXPECT_EQ(headerState("Bkd1"), kNo);

    // Bls2 was paid in cash, so it is voided in cash. It is the last open line, and the header
    // follows in the same call.
    r = voidLine(db(), "Bls2", VoidMode::Cash, kReissueNow);
    EXPECT_TRUE(r.billEmpty);
    EXPECT_EQ(r.saleid, "Bkd1");
    EXPECT_EQ(headerState("Bkd1"), kYes);
}

TEST_F(VoidRules, ListHoldsSavedOpenLinesOnlyAndFiltersEachGivenField) {
    SavedLine a = line("服务", true, "50", 1, 1);
    a.lsid = "Bls1";
    SavedLine b = line("货品", false, "35", 1, 1);
    b.lsid = "Bls2";
    b.procode = "xfs";
    addSaved("Bkd1", a);
    addSaved("Bkd1", b);
    // Copies the first line and changes only its number, so the missing save mark is what keeps it
    // off the list.
    SavedLine c = a;
    c.lsid = "Bls3";
    addSaved("Bkd2", c);
    db().exec("UPDATE tbl_salevoumx SET ynsave = '否' WHERE lsid = 'Bls3'"); // a bill in progress
    db::DataSet ds(db(), "open");
    // Empty filters do not restrict anything: of three lines, the two saved ones are listed.
    loadOpenLines(&ds, "", "", "");
    EXPECT_EQ(ds.rowCount(), 2);
    // The spaces around the bill number are ignored, and the code then narrows the bill's two
    // lines to the goods line.
    loadOpenLines(&ds, " Bkd1 ", "", "xfs");
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.text("lsid"), "Bls2");
    // A bill whose lines are all voided: the header follows on 指定.
    db().exec("UPDATE tbl_salevoumx SET ynback = '是' WHERE saleid = 'Bkd1'");
    // The lines were voided behind the rules' back, so the header is still open and this call has
    // to close it.
    EXPECT_TRUE(voidEmptyBill(db(), "Bkd1"));
    EXPECT_EQ(headerState("Bkd1"), kYes);
}

// ---------------------------------------------------------------- failure and two tills

TEST_F(VoidRules, FailureAfterTheCreditWritesNothingAndTheRetryCreditsOnce) {
    addCourse(db(), "T1", QStringLiteral("张三"), "S1", "mbhl", 10, 3);
    SavedLine l = line("货品", true, "35", 1, 1);
    l.lsid = "Bls1";
    addSaved("Bkd1", l);
    const Money stock = storeNum(db(), "G1");
    // Makes just the next commit fail, so the void has done its work by then and the following
    // attempt goes through.
    db().failCommits(1);
    EXPECT_THROW(voidLine(db(), "Bls1", VoidMode::Card, kReissueNow), db::DbError);
    EXPECT_EQ(balance(db(), "C001").toString(2), "100.00");
    EXPECT_EQ(lineState("Bls1"), kNo);
    EXPECT_EQ(kind24("Bls1"), 1);
    EXPECT_EQ(storeNum(db(), "G1"), stock);
    EXPECT_EQ(voidLine(db(), "Bls1", VoidMode::Card, kReissueNow).verdict, VoidVerdict::Voided);
    // A third call finds the line already voided and must not credit it again.
    EXPECT_EQ(voidLine(db(), "Bls1", VoidMode::Card, kReissueNow).verdict, VoidVerdict::LineGone);
    EXPECT_EQ(balance(db(), "C001").toString(2), "135.00");
}

// Both connections try to void the same line at once. One must win and the other must find the
// line gone, which gives 150.00; two credits would give 200.00.
TEST_F(VoidRules, TwoTillsOnOneLineCreditItOnce) {
    SavedLine l = line("服务", true, "50", 1, 1);
    l.lsid = "Bls1";
    addSaved("Bkd1", l);
    VoidVerdict verdicts[2];
    const auto errors = runOnConnections(2, programDir(), [&](db::Db& conn, int i) {
        verdicts[i] = voidLine(conn, "Bls1", VoidMode::Card, kReissueNow).verdict;
    });
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
    // Which till wins is not fixed, so the test adds up the matches and expects one of each
    // verdict.
    EXPECT_EQ((verdicts[0] == VoidVerdict::Voided) + (verdicts[1] == VoidVerdict::Voided), 1);
    EXPECT_EQ((verdicts[0] == VoidVerdict::LineGone) + (verdicts[1] == VoidVerdict::LineGone), 1);
    EXPECT_EQ(balance(db(), "C001").toString(2), "150.00");
}

TEST_F(VoidRules, DoubledCourseNumberStopsBeforeAnyWrite) {
    // The course key forbids two rows; a temporary copy without it stands in
    // for a table filled before the key.
    addCourse(db(), "T1", QStringLiteral("张三"), "S1", "mbhl", 10, 3);
    // An unqualified table name finds the temporary table first, so the void reads this copy. The
    // copy exists only on this connection, which is why the void must run on the same one.
    db().exec("CREATE TEMP TABLE tbl_empdraw AS SELECT * FROM tbl_empdraw");
    // Selecting the copy into itself turns its single row into two with the same course number.
    db().exec("INSERT INTO tbl_empdraw SELECT * FROM tbl_empdraw");
    SavedLine l = line("服务", false, "60", 1, 1);
    l.lsid = "Bls1";
    l.lcid = "T1";
    addSaved("Bkd1", l);
    EXPECT_EQ(voidLine(db(), "Bls1", VoidMode::Cash, kReissueNow).verdict,
              VoidVerdict::CourseDoubled);
    // The line must still be open, because the course is checked before the void writes.
    EXPECT_EQ(lineState("Bls1"), kNo);
    EXPECT_EQ(voidMessage(VoidVerdict::CourseDoubled),
              QStringLiteral("对不起,此档案建立重复,请核对!"));
}

// ---------------------------------------------------------------- reissue

TEST_F(VoidRules, ReissueSumsSavedUnvoidedLinesInMoney) {
    SavedLine a = line("服务", true, "33.335", 1, 1);
    a.lsid = "Bls1";
    SavedLine b = line("货品", false, "0.10", 3, 1);
    b.lsid = "Bls2";
    SavedLine voided = line("服务", false, "99", 1, 1);
    voided.lsid = "Bls3";
    SavedLine unsaved = line("服务", true, "77", 1, 1);
    unsaved.lsid = "Bls4";
    for (const SavedLine& l : {a, b, voided, unsaved})
        addSaved("Bkd1", l);
    // Every line is written as saved and open first, so these two updates are what takes Bls3 and
    // Bls4 out.
    db().exec("UPDATE tbl_salevoumx SET ynback = '是' WHERE lsid = 'Bls3'");
    db().exec("UPDATE tbl_salevoumx SET ynsave = '否' WHERE lsid = 'Bls4'");
    db::DataSet ds(db(), "lines");
    loadReissueLines(&ds, "Bkd1");
    ASSERT_EQ(ds.rowCount(), 2);
    // The totals work on plain rows, so the loaded lines are copied out of the data set.
    QList<QVariantMap> rows;
    for (int i = 0; i < ds.rowCount(); ++i)
        rows << ds.rowMap(i);
    const ReissueTotals t = reissueTotals(rows);
    EXPECT_EQ(t.bill.toString(4), "33.6350");
    EXPECT_EQ(t.card.toString(4), "33.3350");
    EXPECT_EQ(t.cash.toString(4), "0.3000");
    EXPECT_EQ(t.cardid, "C001");
    // With the cash line alone there is no card to name, and the word for none is returned.
    EXPECT_EQ(reissueTotals({rows[1]}).cardid, QStringLiteral("无"));
}

// Starts from three bills: Bkd1 is left as saved, Bkd2 is marked printed and Bkd3 is moved to an
// earlier date. Each query then drops one of them for a single reason.
TEST_F(VoidRules, UnprintedBillsByDateAndFilters) {
    SavedLine a = line("服务", true, "50", 1, 1);
    a.lsid = "Bls1";
    addSaved("Bkd1", a);
    a.lsid = "Bls2";
    addSaved("Bkd2", a);
    a.lsid = "Bls3";
    addSaved("Bkd3", a);
    db().exec("UPDATE tbl_salevou SET ynprint = '是' WHERE saleid = 'Bkd2'");
    db().exec("UPDATE tbl_salevou SET saledate = '2026-12-10' WHERE saleid = 'Bkd3'");
    db::DataSet ds(db(), "bills");
    // Both ends of the range are the same day, which shows that the limits are included. Bkd2 has
    // that date too but is already printed.
    loadUnprintedBills(&ds, {QDate(2026, 12, 14), QDate(2026, 12, 14), "", "", "", ""});
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.text("saleid"), "Bkd1");
    // The wider range brings in Bkd3, and the partial code z is enough to match zs.
    loadUnprintedBills(&ds, {QDate(2026, 12, 1), QDate(2026, 12, 15), "", "", "", "z"});
    EXPECT_EQ(ds.rowCount(), 2);
    loadUnprintedBills(&ds, {QDate(2026, 12, 1), QDate(2026, 12, 15), "", "M002", "", ""});
    EXPECT_EQ(ds.rowCount(), 0);
    // A voided bill leaves the list even though it was never printed, so only Bkd3 remains.
    db().exec("UPDATE tbl_salevou SET ynback = '是' WHERE saleid = 'Bkd1'");
    loadUnprintedBills(
        &ds, {QDate(2026, 12, 1), QDate(2026, 12, 15), "", "", QStringLiteral("张三"), ""});
    EXPECT_EQ(ds.rowCount(), 1);
}

// ---------------------------------------------------------------- what stands against a line

// An on-account item raised for a line, and a voucher use drawn for it.
void addItem(db::Db& db, const QString& lsid, const char* amount, const char* hkrq = "",
             const char* state = "") {
    // The defaults make an open item: no settlement date and no state. A settled one needs both
    // arguments.
    db.insert("tbl_gzqk", {{"bhno", lsid},
                           {"qkmoney", amount},
                           {"flag", "1"},
                           {"sx", QStringLiteral("开单")},
                           {"fsrq", "2026-12-14"},
                           {"hkrq", QString::fromUtf8(hkrq)},
                           {"ynvoid", QString::fromUtf8(state)}});
}
void addCover(db::Db& db, const QString& saleid, const QString& lsid, const char* amount) {
    // The voucher use is tied to the bill and to the line, so the amount can be taken off that
    // line alone.
    db.insert("tbl_daijinm", {{"saleid", saleid},
                              {"lsid", lsid},
                              {"memno", "M001"},
                              {"d_kind", QStringLiteral("减额券")},
                              {"d_no", "D1"},
                              {"num", 1},
                              {"salemoney", amount},
                              {"saledate", "2026-12-14"}});
}

struct CoverCase {
    const char* name;
    bool cardPaid;
    const char* item;      // "" none
    bool itemSettled;      // settled the day before the void
    const char* cover;     // "" none
    const char* back;      // handed back
    const char* balance;   // the card afterwards (it starts at 100.00)
    // The three values are joined with a bar, so an empty closing mark still shows as a trailing
    // bar. It is empty when the case has no item.
    const char* itemAfter; // the item's state, close date and closing mark afterwards
};
class VoidWithCover : public VoidRules, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(VoidWithCover, HandsBackOnlyTheCashAndClosesTheDebt) {
    const CoverCase& c = GetParam();
    SavedLine l = line("服务", c.cardPaid, c.cardPaid ? "50" : "60", 1, 1);
    l.lsid = "Bls1";
    addSaved("Bkd1", l);
    // Looks at the first character, so an empty string in the table means that no item is raised.
    if (*c.item)
        addItem(db(), "Bls1", c.item, c.itemSettled ? "2026-12-14" : "",
                c.itemSettled ? "消帐" : "");
    if (*c.cover)
        addCover(db(), "Bkd1", "Bls1", c.cover);
    const VoidResult r =
        voidLine(db(), "Bls1", c.cardPaid ? VoidMode::Card : VoidMode::Cash, kReissueNow);
    ASSERT_EQ(r.verdict, VoidVerdict::Voided);
    EXPECT_EQ(r.back.toString(2), c.back);
    EXPECT_EQ(balance(db(), "C001").toString(2), c.balance);
    if (*c.item) {
        // A closing mark that was never set may be null and is read as empty text. The first row
        // is enough, as a case raises at most one item.
        const QVariantMap it =
            db().select("SELECT ynvoid, hkrq, COALESCE(closedby, '') AS c FROM tbl_gzqk").first();
        EXPECT_EQ(it.value("ynvoid").toString() + "|" + it.value("hkrq").toString() + "|" +
                      it.value("c").toString(),
                  QString::fromUtf8(c.itemAfter));
    }
    // Vouchers stay drawn.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_daijinm"), *c.cover ? 1 : 0);
}

// In SettledItem the 20 was paid before the void, so the full 60.00 comes back and the item keeps
// its own date, with no closing mark. CardLine shows the plain card path beside the cash ones: 50
// goes back to the card, making 150.00.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoidWithCover,
    testing::Values(
        CoverCase{"OpenItem", false, "20", false, "", "40.00", "100.00", "消帐|2026-12-15|退单"},
        CoverCase{"SettledItem", false, "20", true, "", "60.00", "100.00", "消帐|2026-12-14|"},
        CoverCase{"VoucherCover", false, "", false, "15", "45.00", "100.00", ""},
        CoverCase{"ItemAndCover", false, "20", false, "15.5", "24.50", "100.00",
                  "消帐|2026-12-15|退单"},
        CoverCase{"CardLine", true, "", false, "", "50.00", "150.00", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The item's closing must be undone together with the rest. Had it survived the failure, the retry
// would take the debt as paid and hand back 60.00 instead of 40.00.
TEST_F(VoidRules, FailureAfterTheItemIsSettledWritesNothing) {
    SavedLine l = line("服务", false, "60", 1, 1);
    l.lsid = "Bls1";
    addSaved("Bkd1", l);
    addItem(db(), "Bls1", "20");
    db().failCommits(1);
    EXPECT_THROW(voidLine(db(), "Bls1", VoidMode::Cash, kReissueNow), db::DbError);
    EXPECT_EQ(lineState("Bls1"), kNo);
    EXPECT_EQ(db().scalar("SELECT COALESCE(hkrq, '') FROM tbl_gzqk").toString(), "");
    const VoidResult r = voidLine(db(), "Bls1", VoidMode::Cash, kReissueNow);
    EXPECT_EQ(r.back.toString(2), "40.00");
    // The amount of debt closed is reported apart from the cash: 40.00 and 20.00 make up the
    // line's 60.
    EXPECT_EQ(r.settled.toString(2), "20.00");
}

// The two voids touch different lines but share one header. Each hands back 60 - 10 = 50.00, and
// neither may fail because of the other.
TEST_F(VoidRules, TwoTillsVoidTwoLinesOfOneBillWithTheirItems) {
    for (const char* id : {"Bls1", "Bls2"}) {
        SavedLine l = line("服务", false, "60", 1, 1);
        l.lsid = id;
        addSaved("Bkd1", l);
        addItem(db(), id, "10");
    }
    VoidResult results[2];
    const auto errors = runOnConnections(2, programDir(), [&](db::Db& conn, int i) {
        results[i] = voidLine(conn, i == 0 ? "Bls1" : "Bls2", VoidMode::Cash, kReissueNow);
    });
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
    for (const VoidResult& r : results) {
        EXPECT_EQ(r.verdict, VoidVerdict::Voided);
        EXPECT_EQ(r.back.toString(2), "50.00");
    }
    // Only the void that finishes last may report the bill as empty. A sum of 0 would mean that
    // both missed it, and 2 that both claimed it.
    EXPECT_EQ(results[0].billEmpty + results[1].billEmpty, 1);
    EXPECT_EQ(headerState("Bkd1"), kYes);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_gzqk WHERE ynvoid = '消帐'"), 2);
}

// The cash received is the cash line less its item and voucher, 60 - 20 - 15 = 25.00; the card
// line adds nothing. Unlike in a void, an item settled since then is still taken off.
TEST_F(VoidRules, ReissueReceivesTheCashLessItemsAndCover) {
    SavedLine card = line("服务", true, "50", 1, 1);
    card.lsid = "Bls1";
    SavedLine cash = line("服务", false, "60", 1, 1);
    cash.lsid = "Bls2";
    addSaved("Bkd1", card);
    addSaved("Bkd1", cash);
    addItem(db(), "Bls2", "20", "2026-12-14", "消帐"); // settled later: still not paid at the bill
    addCover(db(), "Bkd1", "Bls2", "15");
    db::DataSet ds(db(), "lines");
    loadReissueLines(&ds, "Bkd1");
    QList<QVariantMap> rows;
    for (int i = 0; i < ds.rowCount(); ++i)
        rows << ds.rowMap(i);
    EXPECT_EQ(reissueReceived(db(), rows).toString(2), "25.00");
    // The cash total stays at the full 60.00, so the deductions belong to the received amount
    // only.
    EXPECT_EQ(reissueTotals(rows).cash.toString(2), "60.00");
}

} // namespace
