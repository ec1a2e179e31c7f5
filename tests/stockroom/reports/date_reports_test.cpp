// Tests of the date-range reports: each report kind over the document kinds, groups with lines at
// two prices, totals, re-issues, dates.
#include "stockroom/documents/documents_env.h"
#include "stockroom/reports/date_reports.h"
#include "support/core/stock_check.h"

using namespace stockroom;
using testing_support::DocumentsTest;

namespace {

const QDate kFrom(2026, 3, 1), kTo(2026, 3, 31);

class DateReports : public DocumentsTest {
protected:
    // Two documents of the kind in the period (the second on the end date)
    // and one outside it; goods G1 at two prices, G2 once.
    void fill(int kind) {
        addGoods("G1", "精油", "10", "20");
        addGoods("G2", "面膜", "3", "6");
        doc(kind, "D1", "2026-03-01", "甲方");
        line(kind, "D1", "G1", "2", "10", "15", "18");
        line(kind, "D1", "G2", "1", "3", "5", "6");
        doc(kind, "D2", "2026-03-31", "乙方");
        line(kind, "D2", "G1", "3", "12", "16", "19");
        doc(kind, "D3", "2026-04-01", "甲方");
        line(kind, "D3", "G1", "100", "10", "15", "18");
    }
    void doc(int kind, const QString& id, const QString& date, const QString& partner) {
        addHeader(kind, id, date, QStringLiteral("二仓"));
        const char* const cols[][3] = {{"new_purchase", "purchase_gustomer", "purchase_id"},
                                       {"new_reject", "", "reject_id"},
                                       {"new_instore", "instore_gustomer", "instore_id"},
                                       {"new_sreject", "sreject_gustomer", "sreject_id"},
                                       {"new_wholesale", "wholesale_gustomer", "wholesale_id"},
                                       {"new_preject", "", "preject_id"},
                                       {"new_damage", "damage_part", "damage_id"},
                                       {"new_prepare", "prepare_part", "prepare_id"},
                                       {"new_yreject", "yreject_part", "yreject_id"},
                                       {"new_allcate", "allcate_instr", "allcate_id"},
                                       {"new_adjust", "", "adjust_id"},
                                       {"new_get", "get_part", "get_id"}};
        // A return names its partner through the document it returns against.
        if (kind == 2 || kind == 6) {
            const QString src = "S" + id;
            db().insert(kind == 2 ? "new_purchase" : "new_wholesale",
                        {{kind == 2 ? "purchase_id" : "wholesale_id", src},
                         {kind == 2 ? "purchase_gustomer" : "wholesale_gustomer", partner}});
            db().exec(kind == 2 ? "UPDATE new_reject SET purchase_id = :s WHERE reject_id = :id"
                                : "UPDATE new_preject SET wholesale_id = :s WHERE preject_id = :id",
                      {{"s", src}, {"id", id}});
        }
        const auto& c = cols[kind - 1];
        if (*c[1])
            db().exec(QStringLiteral("UPDATE %1 SET %2 = :p WHERE %3 = :id")
                          .arg(QLatin1String(c[0]), QLatin1String(c[1]), QLatin1String(c[2])),
                      {{"p", partner}, {"id", id}});
    }
    void line(int kind, const QString& id, const QString& g, const QString& num,
              const QString& price, const QString& share, const QString& sale) {
        addLine(kind, id, g, num, price, QStringLiteral("主仓库"), "2026-01-01", share);
        db().exec("UPDATE new_goods SET goods_sale = :s WHERE voucher_id = :id AND goods_id = :g",
                  {{"s", sale}, {"id", id}, {"g", g}});
    }
    DateReport run(int kind, int report, QDate from = kFrom, QDate to = kTo) {
        return runDateReport(db(), kind, report, from, to);
    }
    static QString col(const DateReport& r, int row, const QString& title) {
        const int c = int(r.titles.indexOf(title));
        return c < 0 || row >= r.rows.size() ? QStringLiteral("<none>") : r.rows[row][c];
    }
};

// The goods summary of every kind: G1 sums its two lines at two prices
// exactly, the document on the end date counts, the one after does not.
struct GoodsCase {
    int kind;
    QStringList amountTitles;
    QStringList g1Amounts; // quantity 5: 2 and 3 at the prices of the kind
    QString status;
};

TEST_F(DateReports, GoodsSummaryOfEveryKind) {
    const GoodsCase cases[] = {
        {1, {}, {}, ""},
        {2, {}, {}, ""},
        {3, {}, {}, ""},
        {4, {"返商金额"}, {"78.00"}, "返商总金额： 83.00 元      ||      "},
        {5, {"批发金额", "利润"}, {"78.00", "22.00"}, "批发总金额： 83.00 元      ||      "},
        {6, {"退货金额"}, {"78.00"}, "退货总金额： 83.00 元      ||      "},
        {7, {"报损金额"}, {"78.00"}, "报损总金额： 83.00 元      ||      "},
        {8, {"预售金额"}, {"56.00"}, "预售总金额： 59.00 元      ||      "},
        {9, {"返库金额"}, {"93.00"}, "返库总金额： 99.00 元      ||      "},
        {10, {"调拨金额"}, {"93.00"}, ""},
        {11,
         {"调后金额", "调前金额", "调价差额"},
         {"93.00", "78.00", "15.00"},
         "调价前总金额： 83.00 元      ||      调价后总金额： 99.00 元      ||      "
         "调价总差额： 16.00 元      ||      "},
        {12, {}, {}, ""},
    };
    for (const GoodsCase& c : cases) {
        SCOPED_TRACE(c.kind);
        TearDown();
        SetUp();
        fill(c.kind);
        const DateReport r = run(c.kind, 1);
        QStringList titles{"货品编号", "货品名称", "种类", "品牌", "规格", "数量", "单位"};
        EXPECT_EQ(r.titles, titles + c.amountTitles);
        ASSERT_EQ(r.rows.size(), 2);
        EXPECT_EQ(col(r, 0, "货品编号"), "G1");
        EXPECT_EQ(col(r, 0, "数量"), "5");
        for (int i = 0; i < c.amountTitles.size(); ++i)
            EXPECT_EQ(col(r, 0, c.amountTitles[i]), c.g1Amounts[i])
                << c.amountTitles[i].toStdString();
        EXPECT_EQ(r.status, "当前时间共有： 2 条记录      ||      " + c.status);
    }
}

TEST_F(DateReports, DetailAndPartnerKinds) {
    fill(5);
    const DateReport detail = run(5, 11);
    ASSERT_EQ(detail.rows.size(), 3); // G1 on two dates, G2 once
    EXPECT_EQ(detail.titles.last(), "发生日期");
    EXPECT_EQ(col(detail, 0, "发生日期"), "2026-03-01");
    EXPECT_EQ(col(detail, 0, "批发金额"), "30.00");
    EXPECT_EQ(col(detail, 1, "发生日期"), "2026-03-31");

    const DateReport partner = run(5, 2);
    EXPECT_EQ(partner.titles,
              QStringList({"客户", "种数", "数量", "应收金额", "实收金额", "差额"}));
    ASSERT_EQ(partner.rows.size(), 2);
    EXPECT_EQ(partner.rows[0], QStringList({"乙方", "1", "3", "48.00", "0.00", "-48.00"}));
    EXPECT_EQ(partner.rows[1], QStringList({"甲方", "2", "3", "35.00", "0.00", "-35.00"}));
    EXPECT_EQ(partner.status, "当前时间共有： 2 条记录      ||      "); // no totals by partner

    EXPECT_EQ(run(5, 22).rows.size(), 2);
    const DateReport both = run(5, 3);
    EXPECT_EQ(both.titles.first(), "对方单位");
    ASSERT_EQ(both.rows.size(), 3);
    EXPECT_EQ(both.rows[0][0], "乙方");
    EXPECT_EQ(run(5, 33).titles.last(), "发生日期");
    EXPECT_EQ(run(5, 99).titles, run(5, 33).titles); // any other kind runs 33
}

// The partner summary of every kind it serves: the partner, the documents'
// goods count and quantity, and the kind's money columns.
TEST_F(DateReports, PartnerSummaryOfEveryKind) {
    struct Case {
        int kind;
        QStringList titles;
        QStringList first; // 乙方: D2, 3 of G1
    };
    const QStringList head{"种数", "数量"};
    const Case cases[] = {
        {1, QStringList{"供应商"} + head + QStringList{"金额"}, {"乙方", "1", "3", "36.00"}},
        {2, QStringList{"供应商"} + head + QStringList{"金额"}, {"乙方", "1", "3", "36.00"}},
        {3,
         QStringList{"供应商"} + head + QStringList{"应付金额", "实付金额", "差额"},
         {"乙方", "1", "3", "36.00", "0.00", "-36.00"}},
        {4,
         QStringList{"供应商"} + head + QStringList{"应收金额", "实收金额", "差额"},
         {"乙方", "1", "3", "48.00", "0.00", "-48.00"}},
        {6,
         QStringList{"客户"} + head + QStringList{"应付金额", "实付金额", "差额"},
         {"乙方", "1", "3", "48.00", "0.00", "-48.00"}},
        {7, QStringList{"部门"} + head + QStringList{"报损金额"}, {"乙方", "1", "3", "48.00"}},
        {8, QStringList{"部门"} + head + QStringList{"预售金额"}, {"乙方", "1", "3", "36.00"}},
        // 返库金额 at the sale price, as the goods reports give it.
        {9, QStringList{"部门"} + head + QStringList{"返库金额"}, {"乙方", "1", "3", "57.00"}},
        {12, QStringList{"部门"} + head + QStringList{"请领金额"}, {"乙方", "1", "3", "36.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TearDown();
        SetUp();
        fill(c.kind);
        const DateReport r = run(c.kind, 2);
        EXPECT_EQ(r.titles, c.titles);
        ASSERT_EQ(r.rows.size(), 2);
        EXPECT_EQ(r.rows[0], c.first);
        EXPECT_EQ(r.status, "当前时间共有： 2 条记录      ||      ");
    }
}

// The partner kinds of the returns, damage, pre-sales and requisitions: the
// period's three lines, by partner and goods (3), by partner and date (22)
// or by partner, goods and date (33).
TEST_F(DateReports, PartnerReportsOfTheOtherKinds) {
    struct Case {
        int kind, report, rows;
    };
    const Case cases[] = {{2, 3, 3},  {2, 33, 3}, {6, 3, 3},  {6, 33, 3}, {7, 22, 2},  {7, 33, 3},
                          {8, 22, 2}, {8, 33, 3}, {9, 22, 2}, {9, 33, 3}, {12, 22, 2}, {12, 33, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.report));
        TearDown();
        SetUp();
        fill(c.kind);
        const DateReport r = run(c.kind, c.report);
        ASSERT_EQ(r.rows.size(), c.rows);
        const int q = int(r.titles.indexOf("数量"));
        ASSERT_GE(q, 0);
        double quantity = 0;
        QStringList partners;
        for (const QStringList& row : r.rows) {
            quantity += row[q].toDouble();
            partners << row[0];
        }
        EXPECT_DOUBLE_EQ(quantity, 6); // D1's 2 + 1 and D2's 3; D3 after the period
        partners.removeDuplicates();
        partners.sort();
        EXPECT_EQ(partners, QStringList({"乙方", "甲方"}));
        if (c.report != 3)
            EXPECT_EQ(r.titles.last(), "发生日期");
    }
}

TEST_F(DateReports, TransfersShowBothWarehouses) {
    fill(10);
    const DateReport partner = run(10, 2);
    EXPECT_EQ(partner.titles, QStringList({"调入仓库", "调出仓库", "种数", "数量", "调拨金额"}));
    ASSERT_EQ(partner.rows.size(), 2);
    EXPECT_EQ(partner.rows[0].mid(0, 2), QStringList({"乙方", "二仓"}));
    const DateReport both = run(10, 3);
    EXPECT_EQ(both.titles.mid(0, 2), QStringList({"调入仓库", "调出仓库"}));
    EXPECT_EQ(both.rows.size(), 3);
}

TEST_F(DateReports, PeriodEdges) {
    fill(7);
    EXPECT_TRUE(run(7, 1, kTo, kFrom).rows.isEmpty()); // start after end
    const DateReport end = run(7, 1, kTo, kTo);        // the end date counts
    ASSERT_EQ(end.rows.size(), 1);
    EXPECT_EQ(col(end, 0, "数量"), "3");
    const DateReport none = run(7, 1, QDate(2025, 1, 1), QDate(2025, 1, 2));
    EXPECT_EQ(none.status, "当前时间共有： 0 条记录      ||      ");
    EXPECT_TRUE(run(11, 2).titles.isEmpty()); // price adjustments have no partner
}

TEST_F(DateReports, ReissuesAreLeftOut) {
    fill(5);
    doc(5, "D1新", "2026-03-05", "甲方");
    line(5, "D1新", "G1", "1", "10", "15", "18");
    doc(6, "R1", "2026-03-05", "甲方");
    db().exec("UPDATE new_preject SET wholesale_id = 'D1' WHERE preject_id = 'R1'");
    testing_support::rebuildStock(db());
    EXPECT_EQ(col(run(5, 1), 0, "数量"), "5");
    EXPECT_EQ(run(5, 22).rows.size(), 2);
    // Its return deleted, the re-issue is still paper beside D1; without D1
    // it is a wholesale of its own.
    db().exec("DELETE FROM new_preject WHERE preject_id = 'R1'");
    EXPECT_EQ(col(run(5, 1), 0, "数量"), "5");
    db().exec("DELETE FROM new_wholesale WHERE wholesale_id = 'D1'");
    testing_support::rebuildStock(db());
    EXPECT_EQ(col(run(5, 1), 0, "数量"), "4"); // D2 and D1新
}

// Down a chain: "D1新新" is paper while D1新 or D1 exists.
TEST_F(DateReports, AReissueOfAReissueIsLeftOutWhileAnyBeforeItExists) {
    fill(5);
    doc(5, "D1新", "2026-03-05", "甲方");
    line(5, "D1新", "G1", "1", "10", "15", "18");
    doc(5, "D1新新", "2026-03-05", "甲方");
    line(5, "D1新新", "G1", "1", "10", "15", "18");
    testing_support::rebuildStock(db());
    EXPECT_EQ(col(run(5, 1), 0, "数量"), "5");
    db().exec("DELETE FROM new_wholesale WHERE wholesale_id = 'D1新'");
    EXPECT_EQ(col(run(5, 1), 0, "数量"), "5");
    db().exec("DELETE FROM new_wholesale WHERE wholesale_id = 'D1'");
    testing_support::rebuildStock(db());
    EXPECT_EQ(col(run(5, 1), 0, "数量"), "4"); // D2 and D1新新
}

TEST(DateReportTitle, DropsTheAccelerator) {
    EXPECT_EQ(dateReportPrintTitle(QStringLiteral("采购单【日期--货品】汇总表[&W]")),
              QStringLiteral("采购单【日期--货品】汇总表"));
    EXPECT_EQ(dateReportPrintTitle(QStringLiteral("abc")), QString());
}

} // namespace
