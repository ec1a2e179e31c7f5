// Tests of the report rules: the revenue report's blocks, raises and roundings, its print lines,
// and the cash income.
#include <QRegularExpression>
#include <QSysInfo>

#include <tuple>

#include "common/base/money_round.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/billing/bill_void.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_save.h"
#include "frontdesk/billing/on_account.h"
#include "frontdesk/billing/vouchers.h"
#include "frontdesk/reports/cash_income.h"
#include "frontdesk/reports/revenue_report.h"
#include "report_fixture.h"
#include "support/core/test_env.h"

using testing_support::DbTest;
using namespace frontdesk::reports;
using namespace report_fixture;

namespace {

const QDate kReportD1(2026, 3, 1), kReportD2(2026, 3, 31);

// ---- roundings

struct RoundCase {
    const char* in;
    const char* whole; // half to even
};
class HalfEven : public ::testing::TestWithParam<RoundCase> {};
TEST_P(HalfEven, Case) {
    EXPECT_EQ(roundedHalfEven(Money::fromString(GetParam().in)).toString(0), GetParam().whole);
}
INSTANTIATE_TEST_SUITE_P(Cases, HalfEven,
                         ::testing::Values(RoundCase{"2.5", "2"}, RoundCase{"3.5", "4"},
                                           RoundCase{"-2.5", "-2"}, RoundCase{"-3.5", "-4"},
                                           RoundCase{"2.5001", "3"}, RoundCase{"2.4999", "2"},
                                           RoundCase{"0", "0"}, RoundCase{"-0.4", "0"}));

TEST(ShortestText, DropsTrailingZeros) {
    EXPECT_EQ(shortestText(Money::fromString("12.5000")), "12.5");
    EXPECT_EQ(shortestText(Money::fromString("12")), "12");
    EXPECT_EQ(shortestText(Money::fromString("-0.25")), "-0.25");
    EXPECT_EQ(shortestText(Money()), "0");
}

class Revenue : public DbTest {
protected:
    RevenueGrid run(QDate d1 = kReportD1, QDate d2 = kReportD2) {
        RevenueGrid g;
        computeRevenue(db(), d1, d2, g);
        return g;
    }
    void line(const QString& bill, const QString& lsid, const QString& kind, const QString& name,
              const QString& staff, const QString& money, LineSpec extra = {}) {
        extra.saleid = bill;
        extra.lsid = lsid;
        extra.prokind = kind;
        extra.proname = name;
        extra.proid = extra.proid.isEmpty() ? lsid : extra.proid;
        extra.mrsname = staff;
        extra.salemoney = money;
        addLine(db(), extra);
    }
};

TEST_F(Revenue, EmptyRangeGivesThreeBlankRowsAndZeroTotals) {
    const RevenueGrid g = run();
    ASSERT_TRUE(g.complete);
    ASSERT_EQ(g.rows.size(), 4);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(g.rows[r].join(QString()), QString());
    EXPECT_EQ(g.rows[3][0], "合计");
    for (int c : kRevenueAmountColumns)
        EXPECT_EQ(g.rows[3][c], "0");
    EXPECT_EQ(g.totalsLine, "美发收入合计：0.00  美容收入合计：0.00  卡中减额合计：0.00");
}

TEST_F(Revenue, SaleAndReturnShowTwiceAndNetToZero) {
    addBill(db(), "B1", "2026-03-02", "美发");
    LineSpec ret;
    ret.ynback = "是";
    ret.backdate = "2026-03-05";
    line("B1", "L1", "服务", "剪发", "张三", "30", ret);
    const RevenueGrid g = run();
    ASSERT_TRUE(g.complete);
    ASSERT_EQ(g.rows.size(), 2 + 3);
    EXPECT_EQ(g.rows[0][0], "张三");
    EXPECT_EQ(g.rows[0][1], "30");
    EXPECT_EQ(g.rows[1][0], "张三[退]");
    EXPECT_EQ(g.rows[1][1], "-30");
    EXPECT_EQ(g.rows.last()[1], "0.00");
    // Only the sale, or only the return, in the range.
    RevenueGrid sale = run(QDate(2026, 3, 1), QDate(2026, 3, 3));
    EXPECT_EQ(sale.rows[0][1], "30");
    EXPECT_EQ(sale.rows[1][1], QString());
    RevenueGrid back = run(QDate(2026, 3, 4), QDate(2026, 3, 6));
    EXPECT_EQ(back.rows[0][0], "张三[退]");
    EXPECT_EQ(back.rows[0][1], "-30");
}

TEST_F(Revenue, EachBlockRoundsItsOwnWay) {
    addBill(db(), "B1", "2026-03-02", "美发");
    addBill(db(), "B2", "2026-03-02", "美容");
    line("B1", "L1", "服务", "剪发", "甲", "2.5");   // whole, half to even -> 2
    line("B1", "L2", "货品", "洗发水", "乙", "3.5"); // -> 4
    line("B2", "L3", "服务", "护理", "丙", "12.25"); // one decimal, half away -> 12.3
    LineSpec card;
    card.ynsub = "是";
    card.cardid = "C9";
    line("B2", "L4", "服务", "护理", "丁", "10.005", card); // cents, half away -> 10.01
    const RevenueGrid g = run();
    EXPECT_EQ(g.rows[0][1], "2");
    EXPECT_EQ(g.rows[0][2], "洗发水");
    EXPECT_EQ(g.rows[0][4], "4");
    EXPECT_EQ(g.rows[0][8], "护理");
    EXPECT_EQ(g.rows[0][10], "12.3");
    EXPECT_EQ(g.rows[0][20], "C9");
    EXPECT_EQ(g.rows[0][21], "丁");
    EXPECT_EQ(g.rows[0][22], "10.01");
    EXPECT_EQ(g.totalsLine, "美发收入合计：6.00  美容收入合计：12.30  卡中减额合计：10.01");
}

TEST_F(Revenue, ReturnedHairCardSaleIsListedNegative) {
    addBill(db(), "B1", "2026-02-20", "美发");
    LineSpec ret;
    ret.ynback = "是";
    ret.backdate = "2026-03-03";
    ret.proid = "K100";
    line("B1", "L1", "售卡", "金卡", "甲", "500", ret);
    const RevenueGrid g = run();
    EXPECT_EQ(g.rows[0][5], "K100");
    EXPECT_EQ(g.rows[0][6], "甲[退]");
    EXPECT_EQ(g.rows[0][7], "-500");
}

TEST_F(Revenue, DepositsAndOnAccountItems) {
    addAccount(db(), "D1", "0", "100", "2026-03-02");
    // Voided on 03-05: on its day whatever came later, back on the void's.
    addAccount(db(), "D2", "0", "50.5", "2026-03-02", "2026-03-05", "作废");
    addAccount(db(), "D3", "0", "30", "2026-02-20", "2026-03-05", "作废"); // taken before
    addAccount(db(), "A1", "1", "80", "2026-03-03");                       // open
    addAccount(db(), "A2", "1", "70", "2026-03-03", "2026-03-04", "消帐"); // raised and settled
    addAccount(db(), "A3", "1", "60", "2026-03-03", {}, "作废");           // listed whatever ynvoid
    // Closed by the void of its line: the debt cancelled gives its amount
    // back on the void's day, marked as the void's.
    addAccount(db(), "A4", "1", "40", "2026-03-03", "2026-03-05", "消帐");
    db().exec("UPDATE tbl_gzqk SET closedby = '退单' WHERE bhno = 'A4'");
    addAccount(db(), "A5", "1", "30", "2026-02-20", "2026-03-06", "消帐"); // raised before
    addAccount(db(), "A6", "1", "20", "2026-03-10", "2026-04-02", "消帐"); // settled after
    auto listed = [&](QDate d1, QDate d2) {
        QStringList out;
        for (const QStringList& r : run(d1, d2).rows)
            if (!r[8].isEmpty())
                out << r[8] + ' ' + r[9] + ' ' + r[10];
        return out;
    };
    // Each item's day in its order: raised, then settled or cancelled.
    EXPECT_EQ(
        listed(kReportD1, kReportD2),
        QStringList({"项D1[定金] 客D1 100", "项D2[定金] 客D2 50", "项D2[定金][作废] 客D2 -50",
                     "项D3[定金][作废] 客D3 -30", "项A1[挂帐] 客A1 -80", "项A2[挂帐] 客A2 -70",
                     "项A3[挂帐] 客A3 -60", "项A4[挂帐] 客A4 -40", "项A2[消帐] 客A2 70",
                     "项A4[挂帐][退] 客A4 40", "项A5[消帐] 客A5 30", "项A6[挂帐] 客A6 -20"}));
    // A day shows what happened on it, whatever came later.
    EXPECT_EQ(listed(QDate(2026, 3, 2), QDate(2026, 3, 2)),
              QStringList({"项D1[定金] 客D1 100", "项D2[定金] 客D2 50"}));
    EXPECT_EQ(listed(QDate(2026, 3, 3), QDate(2026, 3, 3)),
              QStringList({"项A1[挂帐] 客A1 -80", "项A2[挂帐] 客A2 -70", "项A3[挂帐] 客A3 -60",
                           "项A4[挂帐] 客A4 -40"}));
    EXPECT_EQ(listed(QDate(2026, 3, 4), QDate(2026, 3, 5)),
              QStringList({"项D2[定金][作废] 客D2 -50", "项D3[定金][作废] 客D3 -30",
                           "项A2[消帐] 客A2 70", "项A4[挂帐][退] 客A4 40"}));
    // From the one row the grid keeps, deposits raise the count by their own
    // lines (4), on-account items by theirs (8): 1 + 4 + 8 rows, then two
    // blank rows and the totals.
    EXPECT_EQ(run().rows.size(), 13 + 3);
}

// A cash line of 100 with 30 on account and 20 of voucher cover, sold on
// 03-02 and voided in cash on 03-04: each day shows the cash the till saw
// (50 in, 50 back) and keeps it when run again after the void.
struct CashVoidDayCase {
    const char* name;
    const char* line; // business line
    const char* kind; // 服务 or 货品
    int block;        // the block's first column
    bool staffOnly;   // the hair services block lists staff alone
};
void PrintTo(const CashVoidDayCase& c, std::ostream* os) {
    *os << c.name;
}
class RevenueCashVoid : public Revenue, public ::testing::WithParamInterface<CashVoidDayCase> {
protected:
    // The day's income: 美发收入合计 + 美容收入合计 (the on-account items stand
    // in the beauty block whatever their line).
    Money income(QDate d1, QDate d2) {
        const QString t = run(d1, d2).totalsLine;
        static const QRegularExpression re(
            QStringLiteral("美发收入合计：(-?[0-9.]+)  美容收入合计：(-?[0-9.]+)"));
        const QRegularExpressionMatch m = re.match(t);
        return Money::fromString(m.captured(1)) + Money::fromString(m.captured(2));
    }
    QStringList blockLines(QDate d1, QDate d2) {
        const int c = GetParam().block;
        const RevenueGrid g = run(d1, d2);
        QStringList out;
        for (const QStringList& r : g.rows.mid(0, g.rows.size() - 3)) {
            const QStringList cells = GetParam().staffOnly ? QStringList{r[c], r[c + 1]}
                                                           : QStringList{r[c], r[c + 1], r[c + 2]};
            if (!cells.join(QString()).isEmpty())
                out << cells.join(' ');
        }
        return out;
    }
};

TEST_P(RevenueCashVoid, EachDayKeepsTheCashOfThatDay) {
    const CashVoidDayCase& c = GetParam();
    addBill(db(), "B1", "2026-03-02", QString::fromUtf8(c.line), "否", "1", "50");
    line("B1", "L1", QString::fromUtf8(c.kind), "护理", "甲", "100");
    addAccount(db(), "L1", "1", "30", "2026-03-02", {}, {}, "开单", QString::fromUtf8(c.line));
    db().insert("tbl_daijinm", {{"saleid", "B1"},
                                {"lsid", "L1"},
                                {"memno", "M1"},
                                {"d_no", "V1"},
                                {"num", 1},
                                {"salemoney", "20"},
                                {"saledate", "2026-03-02"}});
    const QDate sale(2026, 3, 2), voidDay(2026, 3, 4);
    const Money before = income(sale, sale);
    EXPECT_EQ(before.toString(2), "50.00");
    const billing::VoidResult v =
        billing::voidLine(db(), "L1", billing::VoidMode::Cash, QDateTime(voidDay, QTime(10, 0)));
    ASSERT_EQ(v.verdict, billing::VoidVerdict::Voided);
    ASSERT_EQ(v.back.toString(2), "50.00");
    EXPECT_EQ(income(sale, sale), before);
    EXPECT_EQ(income(voidDay, voidDay).toString(2), "-50.00");
    EXPECT_EQ(income(kReportD1, kReportD2).toString(2), "0.00");
    const QStringList saleDay = blockLines(sale, sale);
    const QStringList backDay = blockLines(voidDay, voidDay);
    if (c.staffOnly) {
        EXPECT_EQ(saleDay, QStringList({"甲 100", "甲[代金券] -20"}));
        EXPECT_EQ(backDay, QStringList({"甲[退] -100", "甲[代金券][退] 20"}));
    } else {
        EXPECT_EQ(saleDay.mid(0, 2), QStringList({"护理 甲 100", "护理[代金券] 甲 -20"}));
        EXPECT_EQ(backDay.mid(0, 2), QStringList({"护理 甲[退] -100", "护理[代金券][退] 甲 20"}));
    }
}
INSTANTIATE_TEST_SUITE_P(
    Cases, RevenueCashVoid,
    ::testing::Values(CashVoidDayCase{"HairService", "美发", "服务", 0, true},
                      CashVoidDayCase{"HairGoods", "美发", "货品", 2, false},
                      CashVoidDayCase{"BeautyService", "美容", "服务", 8, false},
                      CashVoidDayCase{"BeautyGoods", "美容", "货品", 11, false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Revenue, RefundsInTheBeautyBlockAndRechargesAfterTheCardSales) {
    addBill(db(), "B1", "2026-03-02", "美发");
    LineSpec sale;
    sale.proid = "K1";
    line("B1", "L1", "售卡", "金卡", "甲", "300", sale);
    addRecharge(db(), "F1", "K1", "200", "2026-03-05", "乙");
    addRecharge(db(), "F2", "K1", "100", "2026-04-05", "乙"); // outside
    db().insert("tbl_backcard", {{"cardid", "K1"},
                                 {"sellname", "丙"},
                                 {"surmoney", "150"},
                                 {"cardyj", "20"},
                                 {"backdate", "2026-03-09"}});
    const RevenueGrid g = run();
    EXPECT_EQ(g.rows[0][5], "K1");
    EXPECT_EQ(g.rows[0][7], "300");
    EXPECT_EQ(g.rows[1][5], "K1充值");
    EXPECT_EQ(g.rows[1][6], "乙");
    EXPECT_EQ(g.rows[1][7], "200");
    EXPECT_EQ(g.rows[0][14], "K1");
    EXPECT_EQ(g.rows[0][15], "丙[退]");
    // The balance paid back; the card's deposit of 20 never came into the
    // figures (the sale took its sale amount), so it is not taken off.
    EXPECT_EQ(g.rows[0][16], "-150");
}

TEST_F(Revenue, RechargesByCardThenStaffAndLeftOutWhenUnreadable) {
    addBill(db(), "B1", "2026-03-02", "美发");
    LineSpec k1, k2;
    k1.proid = "K1";
    k2.proid = "K2";
    line("B1", "L1", "售卡", "金卡", "甲", "300", k2);
    line("B1", "L2", "售卡", "金卡", "甲", "300", k1);
    line("B1", "L3", "服务", "剪发", "甲", "10");
    addRecharge(db(), "F1", "K2", "30", "2026-03-05", "乙");
    addRecharge(db(), "F2", "K1", "20", "2026-03-05", "甲");
    addRecharge(db(), "F3", "K1", "10.5", "2026-03-06", "乙");
    addRecharge(db(), "F4", "K1", "5", "2026-03-07", "乙");
    RevenueGrid g = run();
    QStringList got;
    for (const QStringList& r : g.rows)
        if (r[5].endsWith("充值"))
            got << r[5] + "/" + r[6] + "/" + r[7];
    EXPECT_EQ(got, QStringList({"K1充值/乙/16", "K1充值/甲/20", "K2充值/乙/30"}));
    // Without its table the recharges are left out, the lines stay.
    db().exec("ALTER TABLE tbl_fillcard RENAME TO tbl_fillcard_gone");
    g = run();
    db().exec("ALTER TABLE tbl_fillcard_gone RENAME TO tbl_fillcard");
    ASSERT_TRUE(g.complete);
    EXPECT_EQ(g.rows[0][1], "10");
    EXPECT_EQ(g.rows[0][5], "K1");
    EXPECT_EQ(g.rows[1][5], "K2");
    EXPECT_EQ(g.rows[2][5], "");
}

TEST_F(Revenue, UnsavedAndCardPaidLinesStayOutOfTheCashBlocks) {
    addBill(db(), "B1", "2026-03-02", "美容");
    LineSpec unsaved;
    unsaved.ynsave = "否";
    line("B1", "L1", "货品", "面霜", "甲", "40", unsaved);
    LineSpec card;
    card.ynsub = "是";
    card.cardid = "C1";
    line("B1", "L2", "货品", "面霜", "甲", "60", card);
    const RevenueGrid g = run();
    EXPECT_EQ(g.rows[0][11], QString());
    EXPECT_EQ(g.rows[0][22], "60");
}

// A card-paid service voided through the billing void, with the bill voided
// whole (its only line) or kept open by a second line.
struct CardVoidCase {
    const char* name;
    const char* line;  // business line
    bool secondLine;   // a second card-paid line keeps the bill open
    QDate voidDay;     // the void's date
    const char* sale;  // the card block's sale amount
    const char* back;  // its "[退]" amount, "" when the return is outside the range
    const char* total; // 卡中减额合计
};
class RevenueCardVoid : public Revenue, public ::testing::WithParamInterface<CardVoidCase> {};
TEST_P(RevenueCardVoid, Case) {
    const CardVoidCase& c = GetParam();
    db().insert("tbl_cardgrant", {{"cardid", "C1"},
                                  {"memno", "M1"},
                                  {"surmoney", "500"},
                                  {"voldate", "2030-12-31"},
                                  {"ynvolid", "是"}});
    addBill(db(), "B1", "2026-03-02", QString::fromUtf8(c.line));
    LineSpec card;
    card.ynsub = "是";
    card.cardid = "C1";
    line("B1", "L1", "服务", "护理", "甲", "40", card);
    if (c.secondLine)
        line("B1", "L2", "服务", "护理", "乙", "15", card);
    const auto r =
        billing::voidLine(db(), "L1", billing::VoidMode::Card, QDateTime(c.voidDay, QTime(10, 0)));
    ASSERT_EQ(r.verdict, billing::VoidVerdict::Voided);
    ASSERT_EQ(r.billEmpty, !c.secondLine);
    const RevenueGrid g = run();
    const int col = QString::fromUtf8(c.line) == "美发" ? 17 : 20;
    QStringList lines;
    for (const QStringList& row : g.rows.mid(0, g.rows.size() - 3))
        if (!row[col].isEmpty())
            lines << row[col + 1] + ' ' + row[col + 2];
    QStringList want{QString::fromUtf8("甲 ") + c.sale};
    if (c.secondLine)
        want << "乙 15";
    if (*c.back)
        want << QString::fromUtf8("甲[退] ") + c.back;
    lines.sort(); // the order of staff names is the engine's collation
    want.sort();
    EXPECT_EQ(lines, want);
    EXPECT_TRUE(g.totalsLine.endsWith(QString::fromUtf8("卡中减额合计：") + c.total))
        << g.totalsLine.toStdString();
}
INSTANTIATE_TEST_SUITE_P(
    Cases, RevenueCardVoid,
    ::testing::Values(
        CardVoidCase{"HairBillVoidedWhole", "美发", false, QDate(2026, 3, 5), "40", "-40", "0.00"},
        CardVoidCase{"BeautyBillVoidedWhole", "美容", false, QDate(2026, 3, 5), "40", "-40",
                     "0.00"},
        CardVoidCase{"HairBillKeptOpen", "美发", true, QDate(2026, 3, 5), "40", "-40", "15.00"},
        CardVoidCase{"BeautyBillKeptOpen", "美容", true, QDate(2026, 3, 31), "40", "-40", "15.00"},
        CardVoidCase{"VoidedAfterTheRange", "美容", false, QDate(2026, 4, 1), "40", "", "40.00"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Revenue, BeautyRechargesRaiseByTheirOwnCount) {
    // Three hair services make the count 3; one beauty card sale fills row 0
    // of its block. Its two recharge lines then raise the count from 3 by
    // their own 2, though their block ends at row 3.
    addBill(db(), "B1", "2026-03-02", "美发");
    line("B1", "L1", "服务", "剪发", "甲", "10");
    line("B1", "L2", "服务", "剪发", "乙", "10");
    line("B1", "L3", "服务", "剪发", "丙", "10");
    addBill(db(), "B2", "2026-03-02", "美容");
    LineSpec k1;
    k1.proid = "K1";
    line("B2", "L4", "售卡", "金卡", "丙", "300", k1);
    addRecharge(db(), "F1", "K1", "100", "2026-03-05", "丁");
    addRecharge(db(), "F2", "K1", "50", "2026-03-06", "戊");
    const RevenueGrid g = run();
    EXPECT_EQ(g.rows[1][14], "K1充值");
    EXPECT_EQ(g.rows[2][14], "K1充值");
    // 3 + 2 rows, two blank rows and the totals.
    EXPECT_EQ(g.rows.size(), 5 + 3);
}

TEST_F(Revenue, PrintKeepsOneCopyPerWorkstationAndReadsItsOwn) {
    const QList<QStringList> a{QStringList(kRevenueColumns, "a"),
                               QStringList(kRevenueColumns, "b")};
    const QList<QStringList> b{QStringList(kRevenueColumns, "x")};
    saveRevenuePrint(db(), "PC1", a, kReportD2);
    const QString id1 = saveRevenuePrint(db(), "PC1", a, kReportD2);
    auto other = secondConnection();
    const QString id2 = saveRevenuePrint(*other, "PC2", b, kReportD2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_printerrb WHERE printkey = 'PC1'").toInt(), 2);
    EXPECT_EQ(loadRevenuePrint(db(), id1), a);
    EXPECT_EQ(loadRevenuePrint(db(), id2), b);
    EXPECT_EQ(
        db().scalar("SELECT mfze FROM tbl_printerrb WHERE printid = :p AND rowno = 0", {{"p", id1}})
            .toString(),
        "2026-03-31");
}

TEST_F(Revenue, FailedPrintWritesNothingAndKeepsTheLastReport) {
    const QList<QStringList> a{QStringList(kRevenueColumns, "a"), QStringList(kRevenueColumns, "b"),
                               QStringList(kRevenueColumns, "c")};
    const QString id = saveRevenuePrint(db(), "PC1", a, kReportD2);
    db().failAfterStatements(3); // the delete and one insert, then the second insert fails
    EXPECT_THROW(saveRevenuePrint(db(), "PC1", a, kReportD2), db::DbError);
    db().failAfterStatements(0);
    EXPECT_EQ(loadRevenuePrint(db(), id), a);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_printerrb").toInt(), 3);
}

TEST(RevenuePrintKey, WorkstationElseHost) {
    EXPECT_EQ(revenuePrintKey(" PC7 "), "PC7");
    EXPECT_EQ(revenuePrintKey(""), QSysInfo::machineHostName());
    EXPECT_EQ(revenuePrintKey("  "), QSysInfo::machineHostName());
}

// ---- cash income

class Cash : public DbTest {
protected:
    CashIncome run(BusinessLine l, const QString& op = "1") {
        CashIncome c;
        computeCashIncome(db(), kReportD1, kReportD2, l, op, c);
        return c;
    }
    void line(const QString& bill, const QString& lsid, const QString& kind, const QString& money,
              LineSpec extra = {}) {
        extra.saleid = bill;
        extra.lsid = lsid;
        extra.prokind = kind;
        extra.proid = extra.proid.isEmpty() ? lsid : extra.proid;
        extra.proname = kind;
        extra.mrsname = "甲";
        extra.salemoney = money;
        addLine(db(), extra);
    }
};

TEST_F(Cash, BusinessLineFilterAndExpenses) {
    addBill(db(), "B1", "2026-03-02", "美容");
    addBill(db(), "B2", "2026-03-02", "美发");
    line("B1", "L1", "服务", "100");
    line("B2", "L2", "货品", "40");
    db().insert("费用支出", {{"支出日期", "2026-03-03"}, {"金额", "25.5"}});
    const CashIncome beauty = run(BusinessLine::Beauty);
    EXPECT_EQ(beauty.fwxj, "100.0");
    EXPECT_EQ(beauty.cpxj, "0.0");
    EXPECT_EQ(beauty.fyzc, "0");
    EXPECT_EQ(beauty.ssje, "100.0");
    const CashIncome all = run(BusinessLine::All);
    EXPECT_EQ(all.fwxj, "100.0");
    EXPECT_EQ(all.cpxj, "40.0");
    EXPECT_EQ(all.fyzc, "25.50");
    EXPECT_EQ(all.xjze, "140.0");
    EXPECT_EQ(all.ssje, "114.5");
    EXPECT_EQ(all.zxze, "114.5");
}

TEST_F(Cash, SlimmingServiceOfItsCourseCountsInNeither) {
    db().insert("tbl_empdraw", {{"lsid", "R1"}, {"prokind", "纤体"}});
    db().insert("tbl_empdraw", {{"lsid", "R2"}, {"prokind", "美容"}});
    addBill(db(), "B1", "2026-03-02", "美容");
    LineSpec slim, skin, unknown;
    slim.lcid = "R1";
    skin.lcid = "R2";
    unknown.lcid = "R404";
    line("B1", "L1", "服务", "100", slim);
    line("B1", "L2", "服务", "30", skin);
    line("B1", "L3", "服务", "5", unknown);
    line("B1", "L4", "疗程", "7");
    EXPECT_EQ(run(BusinessLine::Beauty).fwxj, "42.0");
}

TEST_F(Cash, CardSaleBillsPaidAmountOnceAndRecharges) {
    addBill(db(), "B1", "2026-03-02", "美容", "否", "1", "800");
    LineSpec k1, k2;
    k1.proid = "K1";
    k2.proid = "K2";
    line("B1", "L1", "售卡", "500", k1);
    line("B1", "L2", "售卡", "300", k2);
    addBill(db(), "B0", "2026-02-01", "美容");
    LineSpec inRange, outRange;
    inRange.proid = "K3";
    inRange.ynback = "是";
    inRange.backdate = "2026-03-10";
    outRange.proid = "K4";
    outRange.ynback = "是";
    outRange.backdate = "2026-04-10";
    line("B0", "L3", "售卡", "100", inRange);
    line("B0", "L4", "售卡", "100", outRange);
    addRecharge(db(), "F1", "K1", "50", "2026-03-05", "乙");
    addRecharge(db(), "F3", "K3", "70", "2026-03-05", "乙"); // card returned in the range
    addRecharge(db(), "F4", "K4", "90", "2026-03-05", "乙"); // returned after it
    const CashIncome c = run(BusinessLine::Beauty);
    EXPECT_EQ(c.hpxjze, "800.0");
    EXPECT_EQ(c.cz, "140.0");
}

TEST_F(Cash, CountsReturnsCardPaidAndAccounts) {
    addBill(db(), "B1", "2026-03-02", "美容", "否", "1");
    addBill(db(), "B2", "2026-03-02", "美容", "否", "2");
    LineSpec ret, card1, card2;
    ret.ynback = "是";
    ret.backdate = "2026-03-04";
    card1.ynsub = card2.ynsub = "是";
    card1.cardid = card2.cardid = "C1";
    line("B1", "L1", "服务", "12.5", ret);
    line("B1", "L2", "服务", "10.004", card1);
    line("B2", "L3", "服务", "10.004", card2);
    addAccount(db(), "A1", "1", "80", "2026-03-03");
    addAccount(db(), "A2", "1", "70", "2026-02-03", "2026-03-04", "消帐");
    addAccount(db(), "A3", "0", "60", "2026-02-03", "2026-03-05", "作废");
    db().insert("tbl_dingji", {{"bhno", "D1"},
                               {"flag", "0"},
                               {"qkmoney", "40"},
                               {"fsrq", "2026-03-03"},
                               {"mrormf", "美容"}});
    db().insert("tbl_backcard", {{"cardid", "K1"}, {"surmoney", "15"}, {"backdate", "2026-03-09"}});
    const CashIncome c = run(BusinessLine::Beauty, "1");
    EXPECT_EQ(c.pjzs, "1");
    EXPECT_EQ(c.zfzs, "1");
    EXPECT_EQ(c.tdze, "12.5");
    EXPECT_EQ(c.fakxj, "20"); // one card and staff group: 20.008 -> 20.01 -> 20.0
    EXPECT_EQ(c.gz, "80.0");
    EXPECT_EQ(c.xz, "70.0");
    EXPECT_EQ(c.djzf, "60.0");
    EXPECT_EQ(c.dj, "40.0");
    EXPECT_EQ(c.tk, "15.0");
    // due: 40 + 12.5 (the sale) + 70; kept: due - 60 - 12.5 - 15 - 80.
    EXPECT_EQ(c.xjze, "122.5");
    EXPECT_EQ(c.ssje, "-45.0");
    EXPECT_EQ(c.zxze, "142.5");
}

// 会员卡减额 is what the cards paid on the days and what a void gave back to
// them, each on its own day: a card line counts on its bill's day whatever
// happened to it later, and comes off on the day it is voided, so that a
// past day reads the same when it is run again.
TEST_F(Cash, CardPaidLinesOnTheirBillsDayAndBackOnTheirVoidsDay) {
    addBill(db(), "B1", "2026-03-02", "美容");
    LineSpec inRange, later, kept;
    inRange.ynsub = later.ynsub = kept.ynsub = "是";
    inRange.cardid = later.cardid = kept.cardid = "C1";
    inRange.ynback = later.ynback = "是";
    inRange.backdate = "2026-03-04";
    later.backdate = "2026-04-05";
    line("B1", "L1", "服务", "30", inRange);
    line("B1", "L2", "服务", "12.5", later);
    line("B1", "L3", "服务", "7", kept);
    const auto on = [&](QDate d1, QDate d2, BusinessLine l = BusinessLine::All) {
        CashIncome c;
        computeCashIncome(db(), d1, d2, l, "1", c);
        return c;
    };
    EXPECT_EQ(on(QDate(2026, 3, 2), QDate(2026, 3, 2)).fakxj, "49.5");
    EXPECT_EQ(on(QDate(2026, 3, 4), QDate(2026, 3, 4)).fakxj, "-30");
    EXPECT_EQ(on(QDate(2026, 3, 4), QDate(2026, 3, 4)).zxze, "-30.0");
    EXPECT_EQ(on(QDate(2026, 4, 5), QDate(2026, 4, 5)).fakxj, "-12.5");
    // March: the three lines less the one voided in it.
    EXPECT_EQ(on(kReportD1, kReportD2).fakxj, "19.5");
    EXPECT_EQ(on(kReportD1, kReportD2, BusinessLine::Beauty).fakxj, "19.5");
    EXPECT_EQ(on(kReportD1, kReportD2, BusinessLine::Hair).fakxj, "0");
    // Both months: what the cards still carry.
    EXPECT_EQ(on(kReportD1, QDate(2026, 4, 30)).fakxj, "7");
}

// A bill of a 美容 line with part of it on account and a 美发 line after it,
// one voucher on the second: the header takes the last line's business line
// and so does everything of the bill, its on-account item (raised while the
// 美容 line was the last) and its voucher cover, on the bill's day and on
// the day its line is voided.
TEST_F(Cash, ItemsAndVouchersStandInTheBusinessLineOfTheirBill) {
    db().insert("tbl_member", {{"memno", "M001"}, {"memname", QStringLiteral("张三")}});
    db().insert("tbl_daijinf", {{"memno", "M001"},
                                {"memname", QStringLiteral("张三")},
                                {"d_no", "D1"},
                                {"d_kind", billing::kOneTime},
                                {"d_money", "10"},
                                {"d_date", "2027-12-31"},
                                {"num", 5}});
    const auto commit = [&](const QString& lsid, const char* price) {
        ASSERT_EQ(billing::commitLine(db(), cashLine("Bkd1", lsid, QStringLiteral("服务"),
                                                     QStringLiteral("护理"), QStringLiteral("甲"),
                                                     price)),
                  billing::CommitVerdict::Committed);
    };
    commit("L1", "60");
    billing::Entry e;
    e.bhno = "L1";
    e.qkmoney = Money::fromString("20");
    e.flag = "1";
    e.sx = QStringLiteral("开单");
    e.memname = QStringLiteral("张三");
    e.proname = QStringLiteral("护理");
    e.mrormf = QStringLiteral("美容"); // the business line when 挂帐 was pressed
    e.prokind = QStringLiteral("服务");
    e.fsrq = QDate(2026, 3, 2);
    db::unitOfWork(db(), [&] { billing::writeEntry(db(), e); });
    commit("L2", "40");
    billing::SaveRequest r;
    r.saleid = "Bkd1";
    r.lsids = {"L1", "L2"};
    r.memname = QStringLiteral("张三");
    r.billmemno = "M001";
    r.cardid = QStringLiteral("无");
    r.kindword = QStringLiteral("美发");
    r.received = Money::fromString("70");
    r.operno = "1";
    r.today = QDate(2026, 3, 2);
    billing::VoucherDraw d;
    d.memno = "M001";
    d.memname = QStringLiteral("张三");
    d.d_no = "D1";
    d.d_kind = billing::kOneTime;
    d.d_money = Money::fromString("10");
    d.num = 1;
    d.covered = Money::fromString("10");
    d.saledate = r.today;
    d.lsid = "L2";
    r.vouchers = {d};
    ASSERT_EQ(billing::saveBill(db(), r).verdict, billing::SaveVerdict::Saved);
    EXPECT_EQ(db().scalar("SELECT mrormf FROM tbl_gzqk").toString(), QStringLiteral("美发"));
    EXPECT_EQ(db().scalar("SELECT mrormf FROM tbl_dingji").toString(), QStringLiteral("美发"));
    const auto on = [&](QDate day, BusinessLine l) {
        CashIncome c;
        computeCashIncome(db(), day, day, l, "1", c);
        return c.ssje;
    };
    const QDate sale(2026, 3, 2), voided(2026, 3, 4);
    EXPECT_EQ(on(sale, BusinessLine::Beauty), "0.0");
    EXPECT_EQ(on(sale, BusinessLine::Hair), "70.0");
    EXPECT_EQ(on(sale, BusinessLine::All), "70.0");
    // The 美容 line voided in cash: 40 back, its item of 20 cancelled.
    const billing::VoidResult v =
        billing::voidLine(db(), "L1", billing::VoidMode::Cash, QDateTime(voided, QTime(10, 0)));
    ASSERT_EQ(v.verdict, billing::VoidVerdict::Voided);
    EXPECT_EQ(v.back.toString(2), "40.00");
    EXPECT_EQ(on(voided, BusinessLine::Beauty), "0.0");
    EXPECT_EQ(on(voided, BusinessLine::Hair), "-40.0");
    EXPECT_EQ(on(voided, BusinessLine::All), "-40.0");
    // 营业收入日报表 of the sale day: the 美发 block holds both lines and the
    // cover, the item stands in the 美容 block as every item does.
    RevenueGrid g;
    computeRevenue(db(), sale, sale, g);
    EXPECT_TRUE(
        g.totalsLine.startsWith(QStringLiteral("美发收入合计：90.00  美容收入合计：-20.00")))
        << g.totalsLine.toStdString();
}

// 会员卡减额 rounds each card and staff group to the cent before it adds
// them: three groups of 1.015 and one of whole cents make 5.06 (5.1), where
// the lines alone add up to 5.045 (5.0).
TEST_F(Cash, CardPaidGroupsRoundToTheCentBeforeTheyAddUp) {
    addBill(db(), "B1", "2026-03-02", "美容");
    int n = 0;
    for (const auto& [card, staff, money] :
         {std::tuple{"C1", "甲", "1.015"}, std::tuple{"C1", "乙", "1.015"},
          std::tuple{"C2", "甲", "0.5075"}, std::tuple{"C2", "甲", "0.5075"},
          std::tuple{"C3", "甲", "2.00"}}) {
        LineSpec l;
        l.ynsub = "是";
        l.cardid = QString::fromLatin1(card);
        l.saleid = "B1";
        l.lsid = QStringLiteral("L%1").arg(++n);
        l.prokind = "服务";
        l.proid = l.lsid;
        l.mrsname = QString::fromUtf8(staff);
        l.salemoney = QString::fromLatin1(money);
        addLine(db(), l);
    }
    EXPECT_EQ(run(BusinessLine::All).fakxj, "5.1");
    EXPECT_EQ(run(BusinessLine::Hair).fakxj, "0");
}

TEST_F(Cash, NothingInTheRange) {
    const CashIncome c = run(BusinessLine::All);
    EXPECT_EQ(c.gz, "0.0");
    EXPECT_EQ(c.tdze, "0");
    EXPECT_EQ(c.fakxj, "0");
    EXPECT_EQ(c.fyzc, "0.00");
    EXPECT_EQ(c.zxze, "0.0");
}

// A cash line of 100 partly paid by a voucher of 30, voided two days on:
// the till took 70 and handed 70 back.
struct VoucherDayCase {
    const char* name;
    QDate from, to;
    const char *ssje, *zxze;
};
class CashWithVoucher : public Cash, public ::testing::WithParamInterface<VoucherDayCase> {};

TEST_P(CashWithVoucher, CountsOnlyTheCashTheTillSaw) {
    addBill(db(), "B1", "2026-03-02", "美容", "否", "1", "70");
    LineSpec voided;
    voided.ynback = "是";
    voided.backdate = "2026-03-04";
    line("B1", "L1", "服务", "100", voided);
    db().insert(
        "tbl_daijinm",
        {{"saleid", "B1"}, {"lsid", "L1"}, {"salemoney", "30"}, {"saledate", "2026-03-02"}});
    CashIncome c;
    computeCashIncome(db(), GetParam().from, GetParam().to, BusinessLine::All, "1", c);
    EXPECT_EQ(c.ssje, GetParam().ssje);
    EXPECT_EQ(c.zxze, GetParam().zxze);
}

INSTANTIATE_TEST_SUITE_P(Cases, CashWithVoucher,
                         ::testing::Values(VoucherDayCase{"SaleDay", QDate(2026, 3, 2),
                                                          QDate(2026, 3, 2), "70.0", "100.0"},
                                           VoucherDayCase{"VoidDay", QDate(2026, 3, 4),
                                                          QDate(2026, 3, 4), "-70.0", "0.0"},
                                           VoucherDayCase{"BothDays", QDate(2026, 3, 1),
                                                          QDate(2026, 3, 31), "0.0", "100.0"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
