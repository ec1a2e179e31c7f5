// Tests of the query windows' selections: sale detail, service counts, voids, usage, designated
// staff, goods sales.
#include "frontdesk/reports/report_queries.h"
#include "report_fixture.h"
#include "support/core/test_env.h"

using testing_support::DbTest;
using namespace frontdesk::reports;
using namespace report_fixture;

namespace {

// The period is closed at both ends: a void dated 2026-03-31 is expected inside it, and one dated
// 2026-04-01 outside.
const QDate kQueryD1(2026, 3, 1), kQueryD2(2026, 3, 31);

// Runs the SQL that the query builders return against the test database. Most tests seed one line
// that must be found beside near twins that differ in a single flag, date or bill, so a wrong lsid
// in the result names the condition that broke.
class Queries : public DbTest {
protected:
    // Executes the statement again on each call, so calling it after an UPDATE shows the new data.
    QList<QVariantMap> rows(const Query& q) { return db().select(q.sql, q.params); }
    // Values come in the order of the query's rows, so comparing with a list checks the sort order
    // too. Blanks around a value are trimmed off before the comparison.
    QStringList column(const Query& q, const QString& c) {
        QStringList out;
        for (const QVariantMap& r : rows(q))
            out << r.value(c).toString().trimmed();
        return out;
    }
    void line(const QString& bill, const QString& lsid, const QString& kind, const QString& money,
              LineSpec l = {}) {
        addKindLine(db(), bill, lsid, kind, money, l);
    }
    // Six lines of which a sale query should keep L1 to L3. L4 is returned, L5 is unsaved, and L6
    // is an ordinary line on the voided bill BV. The return date of L4 lies after the period, yet
    // the line still has to stay out.
    void seedLines() {
        addBill(db(), "B1", "2026-03-02", "美容");
        addBill(db(), "BV", "2026-03-02", "美容", "是"); // voided bill
        LineSpec a, b, c, ret, unsaved;
        a.procode = "AB1";
        a.zlname = "乙";
        // This code and AXB below are traps for LIKE wildcards: an unescaped A% or A_ would match
        // all three codes, while taken literally A% matches this one and A_ matches none.
        b.procode = "A%B";
        c.procode = "AXB";
        ret.ynback = "是";
        ret.backdate = "2026-04-02";
        unsaved.ynsave = "否";
        line("B1", "L1", "服务", "10", a);
        line("B1", "L2", "货品", "20", b);
        line("B1", "L3", "售卡", "30", c);
        line("B1", "L4", "服务", "40", ret);
        line("B1", "L5", "服务", "50", unsaved);
        line("BV", "L6", "服务", "60");
    }
};

TEST_F(Queries, SaleDetailListsSavedUnvoidedLinesWithTheirTotals) {
    seedLines();
    SaleDetailFilter f{kQueryD1, kQueryD2};
    const Query q = saleDetailQuery(f);
    EXPECT_EQ(column(q, "lsid"), QStringList({"L1", "L2", "L3"}));
    // Adds up the column "je" by kind of line: 10 for the service L1, 30 for the card sale L3, and
    // the goods line L2 falls under others with 20.
    const KindTotals t = kindTotals(rows(q), "je");
    EXPECT_EQ(t.services.toString(1), "10.0");
    EXPECT_EQ(t.cardSales.toString(1), "30.0");
    EXPECT_EQ(t.others.toString(1), "20.0");
}

// An empty procode or staff sets no condition. The expected ids are joined with commas in query
// order, and an empty string means that no line is found.
struct FilterCase {
    const char* name;
    const char* procode;
    const char* staff;
    const char* expected;
};
class SaleDetailFilters : public Queries, public ::testing::WithParamInterface<FilterCase> {};
TEST_P(SaleDetailFilters, Case) {
    seedLines();
    SaleDetailFilter f{kQueryD1, kQueryD2};
    f.procode = QString::fromUtf8(GetParam().procode);
    f.staff = QString::fromUtf8(GetParam().staff);
    EXPECT_EQ(column(saleDetailQuery(f), "lsid").join(','), QString::fromUtf8(GetParam().expected));
}
// The code is matched from its start after trimming, so " AB " finds AB1 but neither A%B nor AXB.
// Staff is matched against the main person and the assistant alike: 乙 is set as zlname on L1,
// while 甲 comes from the fixture's defaults and so finds all three lines. The last argument names
// the cases, and those names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SaleDetailFilters,
                         ::testing::Values(FilterCase{"prefix", "A", "", "L1,L2,L3"},
                                           FilterCase{"percent_literal", "A%", "", "L2"},
                                           FilterCase{"underscore_literal", "A_", "", ""},
                                           FilterCase{"trimmed", " AB ", "", "L1"},
                                           FilterCase{"beautician", "", "甲", "L1,L2,L3"},
                                           FilterCase{"assistant", "", "乙", "L1"},
                                           FilterCase{"nobody", "", "丙", ""}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Queries, ServiceCountSumsQuantitiesPerDayAndLeavesOutVoidsAndUnsaved) {
    addBill(db(), "B1", "2026-03-02", "美容");
    addBill(db(), "B2", "2026-03-02", "美容");
    addBill(db(), "BV", "2026-03-02", "美容", "是");
    LineSpec three, s, ret, unsaved;
    three.salenum = 3;
    // All four specs share one service number and name, so a line let in by mistake would raise
    // the same sum instead of adding a row.
    three.proid = s.proid = ret.proid = unsaved.proid = "S1";
    three.proname = s.proname = ret.proname = unsaved.proname = "护理";
    ret.ynback = "是";
    ret.backdate = "2026-03-03";
    unsaved.ynsave = "否";
    line("B1", "L1", "服务", "10", three);
    line("B2", "L2", "服务", "10", s);
    line("B2", "L3", "服务", "10", ret);
    line("B2", "L4", "服务", "10", unsaved);
    // Same spec as L2: just the voided bill keeps this line out.
    line("BV", "L5", "服务", "10", s);
    const Query q = serviceCountQuery(kQueryD1, kQueryD2, "护理", {});
    const auto r = rows(q);
    ASSERT_EQ(r.size(), 1);
    // 3 from L1 plus 1 from L2, which keeps the default quantity. The two bills share a day and a
    // service, so they merge into one row.
    EXPECT_EQ(r[0].value("数量").toInt(), 4);
    EXPECT_EQ(r[0].value("服务编号").toString(), "S1");
    // The service name has to match whole; the first character of 护理 finds nothing.
    EXPECT_TRUE(rows(serviceCountQuery(kQueryD1, kQueryD2, "护", {})).isEmpty());
}

TEST_F(Queries, VoidLinesByVoidDateVoidBillsByBillDate) {
    // Both bills are dated in February, outside the queried month, so lines can be found through
    // their void date alone.
    addBill(db(), "B1", "2026-02-10", "美容", "是");
    addBill(db(), "B2", "2026-02-10", "美容");
    LineSpec lastDay, nextDay;
    lastDay.ynback = "是";
    lastDay.backdate = "2026-03-31";
    nextDay.ynback = "是";
    nextDay.backdate = "2026-04-01";
    line("B1", "L1", "服务", "10", lastDay);
    line("B2", "L2", "售卡", "30", lastDay);
    line("B2", "L3", "服务", "20", nextDay);
    VoidLineFilter f{kQueryD1, kQueryD2};
    const Query q = voidLineQuery(f);
    // L1 sits on a voided bill and L2 on a valid one, so the state of the bill makes no difference
    // here. L3 was voided one day after the period ends.
    EXPECT_EQ(column(q, "lsid"), QStringList({"L1", "L2"}));
    const KindTotals t = kindTotals(rows(q), "worth");
    EXPECT_EQ(t.services.toString(2), "10.00");
    EXPECT_EQ((t.cardSales + t.others).toString(2), "30.00"); // a card sale counts as goods
    // The voided bill is found by its bill date, not by today's void.
    EXPECT_TRUE(rows(voidBillQuery(kQueryD1, kQueryD2, {}, {}, {}, {})).isEmpty());
    EXPECT_EQ(
        column(voidBillQuery(QDate(2026, 2, 1), QDate(2026, 2, 28), {}, {}, {}, {}), "saleid"),
        QStringList({"B1"}));
    // The lines of a bill are listed even when they are voided, as both of these are.
    EXPECT_EQ(column(billLinesQuery("B2"), "lsid"), QStringList({"L2", "L3"}));
}

TEST_F(Queries, UsageCountsLinesOfAPresaleAndOfOneService) {
    db().insert("tbl_goodsys", {{"ysid", "Y1"},
                                {"goodsid", "G1"},
                                {"goodsname", "精油"},
                                {"goodscode", "JY"},
                                {"ysdate", "2026-03-01"},
                                {"ynvolid", "是"}});
    // Y2 differs in ynvolid, which the presale filter must respect, and no usage is recorded for
    // it.
    db().insert("tbl_goodsys", {{"ysid", "Y2"},
                                {"goodsid", "G2"},
                                {"goodsname", "面膜"},
                                {"goodscode", "MM"},
                                {"ysdate", "2026-03-01"},
                                {"ynvolid", "否"}});
    addBill(db(), "B1", "2026-03-02", "美容");
    LineSpec a, b;
    a.proid = "S1";
    // A quantity of 5 must not be counted as five uses: L1, L2 and L3 make three rows below.
    a.salenum = 5;
    b.proid = "S2";
    line("B1", "L1", "服务", "10", a);
    line("B1", "L2", "服务", "10", a);
    line("B1", "L3", "服务", "10", b);
    for (const char* l : {"L1", "L2", "L3"})
        db().insert("tbl_usegoods", {{"lsid", l}, {"ysid", "Y1"}});
    PresaleFilter f{kQueryD1, kQueryD2};
    f.ynvolid = "是";
    EXPECT_EQ(column(presaleQuery(f), "ysid"), QStringList({"Y1"}));
    // A null service pointer means all services of the presale; with S1 the line L3, which belongs
    // to S2, drops out.
    EXPECT_EQ(rows(usageQuery("Y1", nullptr)).size(), 3);
    const QString s1 = "S1";
    EXPECT_EQ(rows(usageQuery("Y1", &s1)).size(), 2);
    EXPECT_EQ(rows(usageQuery("Y2", nullptr)).size(), 0);
}

// The designation flag alone is not enough: L4 carries it but is returned, and L5 carries it on a
// voided bill. L3 is a valid line without the flag. Goods lines count as well as services, hence
// 10 and 15 in the totals.
TEST_F(Queries, DesignatedLinesOnlySavedUnvoided) {
    addBill(db(), "B1", "2026-03-02", "美容");
    addBill(db(), "BV", "2026-03-02", "美容", "是");
    LineSpec p, ret;
    p.ynpoint = ret.ynpoint = "是";
    ret.ynback = "是";
    ret.backdate = "2026-03-03";
    line("B1", "L1", "服务", "10", p);
    line("B1", "L2", "货品", "15", p);
    line("B1", "L3", "服务", "20");
    line("B1", "L4", "服务", "30", ret);
    line("BV", "L5", "服务", "40", p);
    DesignatedFilter f{kQueryD1, kQueryD2};
    const Query q = designatedQuery(f);
    EXPECT_EQ(column(q, "lsid"), QStringList({"L1", "L2"}));
    const KindTotals t = kindTotals(rows(q), "worth");
    EXPECT_EQ(t.services.toString(2), "10.00");
    EXPECT_EQ(t.others.toString(2), "15.00");
}

TEST_F(Queries, GoodsSalesCostAtTodaysPriceDeletedGoodsAndBusinessLines) {
    db().insert("tbl_goods", {{"goods_id", "G1"},
                              {"goods_name", "洗发水"},
                              {"goods_price", "4"},
                              {"goods_kind", "洗护"}});
    addBill(db(), "B1", "2026-03-02", "美容");
    addBill(db(), "B2", "2026-03-02", "纤体");
    LineSpec g1, g9, card, ret, unsaved;
    g1.proid = card.proid = ret.proid = unsaved.proid = "G1";
    g1.proname = card.proname = ret.proname = unsaved.proname = "洗发水";
    g1.salenum = 2;
    // No tbl_goods row exists for G9, so its sale has a selling amount but no cost.
    g9.proid = "G9"; // left the catalogue
    g9.proname = "旧货";
    card.cardid = "C1";
    ret.ynback = "是";
    unsaved.ynsave = "否";
    line("B1", "L1", "货品", "10", g1);
    line("B2", "L2", "货品", "7", g9);
    line("B1", "L3", "货品", "10", card);
    line("B1", "L4", "货品", "10", ret);
    line("B1", "L5", "货品", "10", unsaved);
    GoodsSalesFilter all{kQueryD1, kQueryD2};
    const auto r = rows(goodsSalesQuery(all));
    ASSERT_EQ(r.size(), 2);
    // Selling amount is quantity times price: 2 × 10 from L1 and 1 × 10 from the card line L3. The
    // cost is 3 × 4 = 12. The returned L4 and the unsaved L5 add nothing.
    EXPECT_EQ(Money::fromVariant(r[0].value("售价金额")).toString(2), "30.00");
    EXPECT_EQ(Money::fromVariant(r[0].value("进价金额")).toString(2), "12.00");
    // With no catalogue price the cost and the profit stay null instead of becoming zero.
    EXPECT_TRUE(r[1].value("进价金额").isNull());
    EXPECT_TRUE(r[1].value("利润金额").isNull());
    // Sales are 30 + 7 = 37. The profit total is 37 less the known cost of 12, so the 7 of G9
    // counts in full although the profit in its own row is null.
    EXPECT_EQ(goodsSalesTotals(r), "合计金额：￥37.00 元    利润金额：￥25.00 元");
    GoodsSalesFilter beauty = all;
    beauty.line = "美容";
    // G9 was sold on the 纤体 bill, so the row of G1 alone remains.
    EXPECT_EQ(rows(goodsSalesQuery(beauty)).size(), 1);
    GoodsSalesFilter cash = all;
    cash.payment = Payment::Cash;
    // Unlike the service count, this name filter accepts a part from the middle: 发 finds 洗发水. It
    // also removes G9, which was paid without a card too. Without the card line L3 the amount is 2
    // × 10 = 20.
    cash.name = "发";
    const auto c = rows(goodsSalesQuery(cash));
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(Money::fromVariant(c[0].value("售价金额")).toString(2), "20.00");
    // Today's catalogue price changes past results.
    db().exec("UPDATE tbl_goods SET goods_price = 5");
    // Three pieces at the new price of 5.
    EXPECT_EQ(Money::fromVariant(rows(goodsSalesQuery(all))[0].value("进价金额")).toString(2),
              "15.00");
    // The detail lists the unsaved line too, never the returned one.
    QStringList ids;
    for (const QVariantMap& m : rows(goodsSalesDetailQuery(kQueryD1, kQueryD2, " G1 ", {})))
        ids << m.value("开单编号").toString() + m.value("销售数量").toString();
    // L1, L3 and L5 out of the four lines of G1. The blanks around the goods number must be
    // trimmed for any of them to be found.
    EXPECT_EQ(ids.size(), 3);
}

} // namespace
