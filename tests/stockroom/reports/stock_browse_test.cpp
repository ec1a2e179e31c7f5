// Tests of the stock browse: each filter, untrimmed fields, two warehouses, exact kind totals, an
// empty result.
#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "stockroom/documents/documents_env.h"
#include "stockroom/reports/stock_browse.h"

using namespace stockroom;
using testing_support::DocumentsTest;

namespace {

// Lists the stock built from two receipts and compares the rows, their totals by kind and the
// totals pane with figures worked out by hand. SetUp adds three goods and rebuilds the stock from
// the receipts' lines, which leaves G1 with 5 in 主仓库 and 3 in 副仓库, G2 with 2 and G3 with 1. The
// list and the totals take the same conditions, a null pointer meaning no filter. A last test
// checks exact products and their text without a database.
class StockBrowse : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        addGoods("G1", "玫瑰精油", "10.125", "19.99");
        addGoods("G2", "洗发水", "3", "7.5", QStringLiteral("美发"));
        // The leading blank makes this a kind apart from G1's 美容, for the filter and for the
        // totals.
        addGoods("G3", "护发素", "1", "2", QStringLiteral(" 美容"));
        db().exec("UPDATE tbl_goods SET goods_brand = '品牌二' WHERE goods_id = 'G2'");
        addHeader(3, "RK1", "2026-06-01");
        addLine(3, "RK1", "G1", "5", "10.125");
        addLine(3, "RK1", "G2", "2", "3");
        addLine(3, "RK1", "G3", "1", "1");
        addHeader(3, "RK2", "2026-06-02");
        addLine(3, "RK2", "G1", "3", "10.125", QStringLiteral("副仓库"));
        db::unitOfWork(db(), [&] { stock::rebuild(db()); });
    }
    // id@warehouse of every listed row, in list order.
    QStringList list(const StockConditions* c) {
        db::DataSet ds(db(), QStringLiteral("store_ado"));
        const BoundSql q = stockListQuery(c);
        ds.reopen(q.sql, q.params);
        QStringList out;
        for (int i = 0; i < ds.rowCount(); ++i)
            out << ds.value(i, QStringLiteral("货品编号")).toString() + "@" +
                       ds.value(i, QStringLiteral("仓库")).toString();
        return out;
    }
};

struct FilterCase {
    const char* name;
    // Filled by position: goods number, code prefix, part of the name, kind, brand, warehouse. An
    // empty field does not filter.
    StockConditions c;
    QStringList expected;
};

TEST_F(StockBrowse, EachFilter) {
    // Number and code prefix are trimmed before the search. Kind, brand and warehouse are compared
    // as typed, so a stray blank finds another kind or nothing.
    const FilterCase cases[] = {
        {"number, trimmed", {" G1 ", {}, {}, {}, {}, {}}, {"G1@主仓库", "G1@副仓库"}},
        {"code prefix",
         {{}, " CG", {}, {}, {}, {}},
         {"G1@主仓库", "G1@副仓库", "G2@主仓库", "G3@主仓库"}},
        {"name contained", {{}, {}, "发", {}, {}, {}}, {"G2@主仓库", "G3@主仓库"}},
        {"kind as typed", {{}, {}, {}, "美容", {}, {}}, {"G1@主仓库", "G1@副仓库"}},
        {"kind with its blank", {{}, {}, {}, " 美容", {}, {}}, {"G3@主仓库"}},
        {"brand", {{}, {}, {}, {}, "品牌二", {}}, {"G2@主仓库"}},
        {"brand untrimmed", {{}, {}, {}, {}, " 品牌二", {}}, {}},
        {"warehouse", {{}, {}, {}, {}, {}, "副仓库"}, {"G1@副仓库"}},
        {"warehouse untrimmed", {{}, {}, {}, {}, {}, "副仓库 "}, {}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list(&c.c), c.expected);
    }
    // 浏览: everything, by number then warehouse.
    EXPECT_EQ(list(nullptr), (QStringList{"G1@主仓库", "G1@副仓库", "G2@主仓库", "G3@主仓库"}));
}

TEST_F(StockBrowse, KindTotalsAreExactSumsOfTheListedRows) {
    const QList<KindTotal> t = stockKindTotals(db(), nullptr);
    ASSERT_EQ(t.size(), 3);
    // In the order of the kinds' text: " 美容" before "美发" before "美容".
    EXPECT_EQ(t[0].kind, QStringLiteral(" 美容"));
    EXPECT_EQ(t[1].kind, QStringLiteral("美发"));
    EXPECT_EQ(t[2].kind, QStringLiteral("美容"));
    // 8 x 19.99 and 8 x 10.125, exactly.
    EXPECT_EQ(shortestText(t[2].sale), QStringLiteral("159.92"));
    EXPECT_EQ(shortestText(t[2].price), QStringLiteral("81"));
    EXPECT_EQ(shortestText(t[1].sale), QStringLiteral("15"));
    const QString pane = stockTotalsText(t);
    // The second blank after the bars is the kind's own.
    EXPECT_TRUE(pane.startsWith(QStringLiteral("||  美容\n   售价金额 2元\n   进价金额 1元\n")))
        << pane.toStdString();
    EXPECT_TRUE(pane.contains(QStringLiteral("|| 美容\n   售价金额 159.92元\n   进价金额 81元\n")));
    // The grand totals show two decimals where the kinds show the shortest text: 159.92 + 15 + 2 =
    // 176.92 and 81 + 6 + 1 = 88.00.
    EXPECT_TRUE(pane.endsWith(QStringLiteral(
        "\n||合计: \n    售价总金额 \n      176.92元\n    进价总金额 \n      88.00元")))
        << pane.toStdString();

    // The totals follow the same filter as the list.
    const StockConditions house{{}, {}, {}, {}, {}, "副仓库"};
    const QList<KindTotal> h = stockKindTotals(db(), &house);
    ASSERT_EQ(h.size(), 1);
    // 3 x 19.99, and below it 3 x 10.125, which keeps its third decimal.
    EXPECT_EQ(h[0].sale, Money::fromString("59.97"));
    EXPECT_EQ(h[0].price, Money::fromString("30.375"));
}

TEST_F(StockBrowse, AnEmptyResultHasNoGroupAndAnEmptyPane) {
    const StockConditions none{"NOPE", {}, {}, {}, {}, {}};
    EXPECT_TRUE(list(&none).isEmpty());
    EXPECT_TRUE(stockKindTotals(db(), &none).isEmpty());
    // Without kinds there is no text at all, not a grand total of zero.
    EXPECT_EQ(stockTotalsText({}), QString());
}

// Products are rounded to four decimals: 0.3333 x 0.3333 = 0.11108889 gives 0.1111, and the half
// in 0.0001 x 0.5 = 0.00005 goes up to 0.0001. Counted in ten-thousandths, the large pair is 10^10
// x 999999999, more than a signed 64-bit integer holds before it is scaled back.
TEST(StockFigures, ShortestTextAndExactProducts) {
    const struct {
        const char *q, *p, *product;
    } cases[] = {{"3", "19.99", "59.97"},     {"0.3333", "0.3333", "0.1111"},
                 {"-2", "1.5", "-3"},         {"1000000", "99999.9999", "99999999900"},
                 {"0.0001", "0.5", "0.0001"}, {"0", "5", "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(shortestText(exactProduct(Money::fromString(c.q), Money::fromString(c.p))),
                  QString::fromLatin1(c.product))
            << c.q << " x " << c.p;
}

} // namespace
