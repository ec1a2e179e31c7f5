// Figures read through a data set: money, quantities and rates give the same text on every
// engine, in its rows, its grid and its aggregates.
#include "common/db/dataset.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

class DataSetFigures : public DbTest {};

TEST_F(DataSetFigures, ReadAsTheirValueOnEveryEngine) {
    struct Case {
        const char* stored; // bound as text into the NUMERIC(19,4) price and stock limit
        double rate;        // a DOUBLE PRECISION rate
        const char* shown;
        const char* rateShown;
    };
    const Case cases[] = {
        {"1", 1.0, "1", "1"},
        {"4053.6", 0.85, "4053.6", "0.85"},
        {"0.0001", 0.125, "0.0001", "0.125"},
        {"-12.25", 0.5, "-12.25", "0.5"},
        {"12345678901.5", 2.0, "12345678901.5", "2"},
        {"0", 0.0, "0", "0"},
        {"-0.001", -0.001, "-0.001", "-0.001"},
    };
    QStringList ids, shown, rates;
    for (const Case& c : cases) {
        const QString id = QString::number(ids.size() + 1);
        db().insert("tbl_goods", {{"goods_id", id},
                                  {"goods_price", QString::fromLatin1(c.stored)},
                                  {"goods_limup", QString::fromLatin1(c.stored)}});
        db().insert("tbl_card", {{"cardname", id}, {"discount", c.rate}});
        ids << id;
        shown << QString::fromLatin1(c.shown);
        rates << QString::fromLatin1(c.rateShown);
    }
    db::DataSet ds(db(), "figures");
    ds.reopen("SELECT g.goods_id, g.goods_price, g.goods_limup, c.discount, "
              "ROUND(g.goods_price, 2) AS cents FROM tbl_goods g JOIN tbl_card c ON "
              "c.cardname = g.goods_id ORDER BY CAST(g.goods_id AS INTEGER)");
    ASSERT_EQ(ds.rowCount(), int(std::size(cases)));
    // As labels read the current row, and as the grid shows it.
    QStringList price, limit, grid, cents, rate;
    for (int r = 0; r < ds.rowCount(); ++r) {
        ds.setCurrentRow(r);
        price << ds.text("goods_price");
        limit << ds.text("goods_limup");
        rate << ds.text("discount");
        cents << ds.text("cents");
        grid << ds.model()->index(r, 1).data().toString();
    }
    EXPECT_EQ(price, shown);
    EXPECT_EQ(limit, shown);
    EXPECT_EQ(grid, shown);
    EXPECT_EQ(rate, rates);
    // Rounded to cents: "4053.60" on the server reads "4053.6".
    EXPECT_EQ(cents, (QStringList{"1", "4053.6", "0", "-12.25", "12345678901.5", "0", "0"}));
    // A status line's total reads the same way.
    ds.setCurrentRow(0);
    const QVariantList totals = ds.aggregate({"ROUND(SUM(goods_price), 4)", "COUNT(*)"});
    ASSERT_EQ(totals.size(), 2);
    EXPECT_EQ(db::displayText(totals[0]), "12345682943.8491");
    EXPECT_EQ(db::displayText(totals[1]), "7");
    const QList<QVariantList> byRow = ds.aggregateBy("goods_id", {"SUM(goods_limup)"});
    ASSERT_FALSE(byRow.isEmpty());
    EXPECT_EQ(db::displayText(byRow[0].value(1)), "1");
}

} // namespace
