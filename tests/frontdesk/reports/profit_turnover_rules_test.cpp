// Tests of gross profit, expense statistics and staff turnover: what counts, what is costed, the
// pages per employee.
#include "frontdesk/reports/profit_turnover.h"
#include "report_fixture.h"
#include "support/core/test_env.h"

using testing_support::DbTest;
using namespace frontdesk::reports;
using namespace report_fixture;

namespace {

const QDate kD1(2026, 3, 1), kD2(2026, 3, 31);

class Profit : public DbTest {
protected:
    GrossProfit run() {
        GrossProfit g;
        computeGrossProfit(db(), kD1, kD2, g);
        return g;
    }
    void goodsLine(const QString& bill, const QString& lsid, const QString& goods,
                   const QString& num, const QString& price, const QString& kind = "24") {
        LineSpec l;
        l.saleid = bill;
        l.lsid = lsid;
        l.prokind = "货品";
        l.proid = goods;
        l.salemoney = "50";
        addLine(db(), l);
        db().insert("new_goods", {{"voucher_id", lsid},
                                  {"voucher_kind", kind},
                                  {"goods_id", goods},
                                  {"goods_num", num},
                                  {"goods_price", price}});
    }
};

TEST_F(Profit, NothingInTheRange) {
    const GrossProfit g = run();
    EXPECT_EQ(g.cash, "0.00");
    EXPECT_EQ(g.cost, "0.00");
    EXPECT_EQ(g.expenses, "0.00");
    EXPECT_EQ(g.profit, "0");
}

TEST_F(Profit, CashCostsAndExpenses) {
    addBill(db(), "B1", "2026-03-02", "美容", "否", "1", "100");
    // Voided after the range: its cash and its cost stand on its day.
    addBill(db(), "BV", "2026-03-02", "美容", "是", "1", "40");
    goodsLine("B1", "L1", "G1", "2", "10");
    goodsLine("BV", "L2", "G1", "1", "10");
    db().exec("UPDATE tbl_salevoumx SET ynback = '是', backdate = '2026-04-02' WHERE lsid = 'L2'");
    // A document of another kind numbered like a pre-sale is not costed.
    db().insert("new_prepare", {{"prepare_id", "P1"}, {"prepare_date", "2026-03-05"}});
    db().insert("new_goods", {{"voucher_id", "P1"},
                              {"voucher_kind", "8"},
                              {"goods_id", "G2"},
                              {"goods_num", "3"},
                              {"goods_price", "5"}});
    db().insert("new_goods", {{"voucher_id", "P1"},
                              {"voucher_kind", "2"},
                              {"goods_id", "G3"},
                              {"goods_num", "9"},
                              {"goods_price", "9"}});
    addRecharge(db(), "F1", "K1", "30", "2026-03-03", "甲");
    // An item naming no line, card or bill is an older program's further
    // entry, which its bill's ssje is already net of: not taken off again.
    addAccount(db(), "A1", "1", "20", "2026-03-03");
    addAccount(db(), "A2", "1", "15", "2026-02-03", "2026-03-04"); // settled: plus
    addAccount(db(), "D1", "0", "12", "2026-03-03");               // deposit: plus
    db().insert("费用支出", {{"支出日期", "2026-03-03"}, {"金额", "7.5"}});
    const GrossProfit g = run();
    EXPECT_EQ(g.cash, "197.00"); // 140 + 30 + 12 + 15
    EXPECT_EQ(g.cost, "45.00");  // 15 pre-sold + 20 + 10 sold
    EXPECT_EQ(g.expenses, "7.50");
    EXPECT_EQ(g.profit, "144.5");
}

TEST_F(Profit, OnAccountItemOfABillLineComesOffOnce) {
    // A bill of 100 with 30 of its line on account: ssje is already 70.
    addBill(db(), "B1", "2026-03-02", "美容", "否", "1", "70");
    LineSpec l;
    l.saleid = "B1";
    l.lsid = "L1";
    l.prokind = "服务";
    l.salemoney = "100";
    addLine(db(), l);
    addAccount(db(), "L1", "1", "30", "2026-03-02");
    // A card sale of 500 with 200 on account: its ssje stays the sale amount.
    addBill(db(), "B2", "2026-03-02", "美容", "否", "1", "500");
    LineSpec k;
    k.saleid = "B2";
    k.lsid = "L2";
    k.prokind = "售卡";
    k.proid = "K1";
    k.salemoney = "500";
    addLine(db(), k);
    addAccount(db(), "K1", "1", "200", "2026-03-02");
    EXPECT_EQ(run().cash, "370.00"); // 70 + 500 - 200
}

// A bill's received total holds its card-paid lines, whose money came in as
// the card's sale or recharge; a refund pays a balance back out.
TEST_F(Profit, CardPaidLinesAndRefundsAreNoCashTaken) {
    addBill(db(), "B1", "2026-03-02", "美容", "否", "1", "100");
    LineSpec card;
    card.ynsub = "是";
    card.cardid = "K1";
    card.kwdiscount = 0.8;
    addKindLine(db(), "B1", "L1", "服务", "100", card); // 80 off the card
    addKindLine(db(), "B1", "L2", "服务", "20");
    addRecharge(db(), "F1", "K1", "200", "2026-03-03", "甲");
    db().insert(
        "tbl_backcard",
        {{"cardid", "K2"}, {"surmoney", "30"}, {"cardyj", "5"}, {"backdate", "2026-03-04"}});
    EXPECT_EQ(run().cash, "190.00"); // 100 - 80 + 200 - 30
}

// A goods line's cost stands on its bill's day whatever becomes of it, and
// its void takes the cost back on the void's day: the void keeps the line's
// kind-24 row and brings the goods back by a row of its own (kind 26), which
// is no cost. One line voided two days on with its bill kept open by
// another line, one voided the same day with its bill, one never saved.
// A range and the figure it gives.
struct DayCase {
    const char* name;
    QDate from, to;
    const char* figure;
};
void PrintTo(const DayCase& c, std::ostream* os) {
    *os << c.name;
}
class ProfitCost : public Profit, public ::testing::WithParamInterface<DayCase> {
protected:
    void voided(const QString& lsid, const char* day, const QString& goods, const char* num,
                const char* price) {
        db().exec("UPDATE tbl_salevoumx SET ynback = '是', backdate = :d WHERE lsid = :l",
                  {{"d", day}, {"l", lsid}});
        db().insert("new_goods", {{"voucher_id", lsid},
                                  {"voucher_kind", "26"},
                                  {"goods_id", goods},
                                  {"goods_num", num},
                                  {"goods_price", price}});
    }
};

TEST_P(ProfitCost, OnTheSaleDayAndBackOnTheVoidsDay) {
    addBill(db(), "B1", "2026-03-02", "美容", "否", "1", "100");
    goodsLine("B1", "L1", "G1", "2", "10.25");
    voided("L1", "2026-03-04", "G1", "2", "10.25");
    addKindLine(db(), "B1", "L2", "服务", "50"); // keeps the bill open
    addBill(db(), "B2", "2026-03-02", "美容", "是", "1", "0");
    goodsLine("B2", "L3", "G2", "1", "7.35");
    voided("L3", "2026-03-02", "G2", "1", "7.35");
    goodsLine("B1", "L4", "G3", "1", "5");
    db().exec("UPDATE tbl_salevoumx SET ynsave = '否' WHERE lsid = 'L4'");
    GrossProfit g;
    computeGrossProfit(db(), GetParam().from, GetParam().to, g);
    EXPECT_EQ(g.cost, GetParam().figure);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfitCost,
    ::testing::Values(DayCase{"SaleDay", QDate(2026, 3, 2), QDate(2026, 3, 2), "20.50"},
                      DayCase{"BeforeTheVoid", QDate(2026, 3, 1), QDate(2026, 3, 3), "20.50"},
                      DayCase{"VoidDay", QDate(2026, 3, 4), QDate(2026, 3, 4), "-20.50"},
                      DayCase{"Month", QDate(2026, 3, 1), QDate(2026, 3, 31), "0.00"}),
    [](const auto& info) { return std::string(info.param.name); });

// A line of 100, 20 of it on account and 30 paid by a voucher (the bill took
// 50), voided in cash two days on: the void hands back 50 and closes the item.
class ProfitAfterCashVoid : public Profit, public ::testing::WithParamInterface<DayCase> {};

TEST_P(ProfitAfterCashVoid, TakesOffWhatTheVoidHandedBack) {
    addBill(db(), "B1", "2026-03-02", "美容", "否", "1", "50");
    LineSpec voided;
    voided.ynback = "是";
    voided.backdate = "2026-03-04";
    addKindLine(db(), "B1", "L1", "服务", "100", voided);
    addAccount(db(), "L1", "1", "20", "2026-03-02", "2026-03-04", "消帐", "开单");
    db().exec("UPDATE tbl_gzqk SET closedby = '退单'");
    db().insert(
        "tbl_daijinm",
        {{"saleid", "B1"}, {"lsid", "L1"}, {"salemoney", "30"}, {"saledate", "2026-03-02"}});
    GrossProfit g;
    computeGrossProfit(db(), GetParam().from, GetParam().to, g);
    EXPECT_EQ(g.cash, GetParam().figure);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfitAfterCashVoid,
    ::testing::Values(DayCase{"SaleDay", QDate(2026, 3, 2), QDate(2026, 3, 2), "50.00"},
                      DayCase{"VoidDay", QDate(2026, 3, 4), QDate(2026, 3, 4), "-50.00"},
                      DayCase{"Month", QDate(2026, 3, 1), QDate(2026, 3, 31), "0.00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Profit, ExpenseItemsOneRowPerItem) {
    db().insert("费用支出", {{"支出日期", "2026-03-03"}, {"项目名称", "水费"}, {"金额", "7.5"}});
    db().insert("费用支出", {{"支出日期", "2026-03-09"}, {"项目名称", "水费"}, {"金额", "2.5"}});
    db().insert("费用支出", {{"支出日期", "2026-04-09"}, {"项目名称", "水费"}, {"金额", "100"}});
    const Query q = expenseItemsQuery(kD1, kD2);
    const auto rows = db().select(q.sql, q.params);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(Money::fromVariant(rows[0].value("合计金额")).toString(2), "10.00");
    EXPECT_EQ(expenseTotalLine(db(), kD1, kD2), "合计金额 :10.00");
    EXPECT_EQ(expenseTotalLine(db(), QDate(2020, 1, 1), QDate(2020, 1, 2)), "合计金额 :0.00");
}

TEST_F(Profit, TurnoverCreditsLinesAndRechargesOnceInEmployeeOrder) {
    addBill(db(), "B1", "2026-03-02", "美容");
    addBill(db(), "BV", "2026-03-02", "美容", "是");
    LineSpec a, b, c, ret, card;
    a.mrsname = b.mrsname = "乙";
    a.zlname = "甲"; // assistants are not credited
    c.mrsname = ret.mrsname = "甲";
    ret.ynback = "是";
    card.mrsname = "乙";
    card.proid = "K1";
    for (auto* l : {&a, &b, &c, &ret, &card})
        l->saleid = "B1";
    a.lsid = "L1";
    b.lsid = "L2"; // same worth as L1: both count
    c.lsid = "L3";
    ret.lsid = "L4";
    card.lsid = "L5";
    a.prokind = b.prokind = c.prokind = ret.prokind = "服务";
    card.prokind = "售卡";
    for (auto* l : {&a, &b, &c, &ret, &card})
        addLine(db(), *l);
    addRecharge(db(), "F1", "K1", "30", "2026-03-03", "甲");
    // A line of the recharges' kind alike in every column to the recharge
    // is the same row, counted once; one that differs counts.
    addBill(db(), "B2", "2026-03-03", "美容");
    addKindLine(db(), "B2", "F1", "充值", "30");
    addKindLine(db(), "B2", "L6", "充值", "5");
    const Query q = staffTurnoverQuery(kD1, kD2, {}, db().engine());
    const auto rows = db().select(q.sql, q.params);
    QStringList got;
    for (const QVariantMap& r : rows)
        got << r.value("mrsname").toString() + "/" + r.value("mrormf").toString() + "/" +
                   r.value("prokind").toString() + "/" +
                   Money::fromVariant(r.value("zje")).toString(2);
    EXPECT_EQ(got, QStringList({"乙/美容/售卡/10.00", "乙/美容/服务/20.00", "甲/美容/充值/35.00",
                                "甲/美容/服务/10.00"}));
    const QList<TurnoverPage> pages = turnoverPages(rows, kD1, kD2, 1);
    ASSERT_EQ(pages.size(), 4); // two employees, each continued on a second page
    EXPECT_EQ(pages[0].heading, "【乙 的创收统计】");
    EXPECT_EQ(pages[0].lines, QStringList({"售卡  美容  10.00 元"}));
    EXPECT_EQ(pages[0].range, "[从2026-03-01到2026-03-31]");
    EXPECT_EQ(pages[2].heading, "【甲 的创收统计】");
    EXPECT_EQ(pages[2].lines, QStringList({"充值  美容  35.00 元"}));
    const QList<TurnoverPage> none = turnoverPages({}, kD1, kD2, 40);
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0].heading, "【 的创收统计】");
}

// The rows as the window shows them, each "employee/line/kind/amount", a
// null as "-".
QStringList turnoverTexts(const QList<QVariantMap>& rows) {
    auto text = [](const QVariant& v) { return v.isNull() ? QStringLiteral("-") : v.toString(); };
    QStringList out;
    for (const QVariantMap& r : rows)
        out << text(r.value("mrsname")) + "/" + text(r.value("mrormf")) + "/" +
                   text(r.value("prokind")) + "/" +
                   (r.value("zje").isNull() ? QStringLiteral("-")
                                            : Money::fromVariant(r.value("zje")).toString(2));
    return out;
}

// Lines of several kinds in both business lines, recharges of cards sold in
// either or in both (the later line's name counts) or on no bill, a "充值"
// line alike to a recharge (once) and one that differs in its day (both):
// the rows read the same as the statement's, in its order, the server's
// amounts as their plain decimals.
TEST_F(Profit, TurnoverRowsAreTheStatementsRows) {
    addBill(db(), "B1", "2026-03-02", "美容");
    addBill(db(), "B2", "2026-03-05", "美发");
    addBill(db(), "B3", "2026-03-03", "美容");
    addBill(db(), "B9", "2026-04-01", "美容");
    LineSpec yi;
    yi.mrsname = "乙";
    addKindLine(db(), "B1", "L1", "服务", "10");
    addKindLine(db(), "B1", "L2", "货品", "25.5", yi);
    addKindLine(db(), "B1", "K1", "售卡", "100");
    LineSpec k3 = yi;
    k3.proid = "K3";
    addKindLine(db(), "B2", "L3", "售卡", "60", k3);
    k3.mrsname = "甲";
    addKindLine(db(), "B1", "L4", "售卡", "40", k3);
    addKindLine(db(), "B2", "L5", "服务", "7.25");
    addKindLine(db(), "B2", "K2", "售卡", "50", yi);
    addKindLine(db(), "BX", "K9", "售卡", "15");
    addKindLine(db(), "B9", "L6", "服务", "70");
    addRecharge(db(), "F1", "K1", "30", "2026-03-03", "甲");
    addKindLine(db(), "B3", "F1", "充值", "30");
    addRecharge(db(), "F2", "K2", "20.5", "2026-03-06", "乙");
    addKindLine(db(), "B2", "F2", "充值", "20.5", yi);
    addRecharge(db(), "F4", "K2", "0.006", "2026-03-06", "乙");
    addRecharge(db(), "F3", "K9", "15", "2026-03-07", "甲");
    addRecharge(db(), "F6", "K3", "8", "2026-03-08", "乙");
    addRecharge(db(), "F5", "K1", "99", "2026-04-02", "甲");
    for (const QString& who : {QString(), QStringLiteral("甲")}) {
        SCOPED_TRACE(who.toStdString());
        const Query q = staffTurnoverQuery(kD1, kD2, who, db().engine());
        const QList<QVariantMap> rows = staffTurnoverRows(db(), kD1, kD2, who);
        EXPECT_EQ(turnoverTexts(rows), turnoverTexts(db().select(q.sql, q.params)));
        for (const QVariantMap& r : rows)
            if (r.value("zje").typeId() == QMetaType::QString)
                EXPECT_EQ(r.value("zje").toString(),
                          shortestText(Money::fromVariant(r.value("zje"))));
        if (!who.isEmpty())
            continue;
        QStringList got = turnoverTexts(rows);
        got.sort();
        EXPECT_EQ(got,
                  QStringList({"乙/美发/充值/41.01", "乙/美发/售卡/110.00", "乙/美容/充值/8.00",
                               "乙/美容/货品/25.50", "甲/-/充值/15.00", "甲/美发/服务/7.25",
                               "甲/美容/充值/30.00", "甲/美容/售卡/140.00", "甲/美容/服务/10.00"}));
    }
}

} // namespace
