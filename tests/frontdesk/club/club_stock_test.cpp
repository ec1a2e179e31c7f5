// Goods taken at the fitness club: the stock falls and comes back, the cut-back, failures and two
// desks.
#include <QDate>

#include "frontdesk/club/consumption.h"
#include "support/concurrent.h"
#include "support/core/stock_check.h"
#include "support/core/test_env.h"

using namespace frontdesk::club;
using testing_support::DbTest;
using testing_support::runOnConnections;

namespace {

// Records takes of goods, deletes them again and queries them, then reads the tables back to see
// that they agree. SetUp gives every test one goods, G1, with 5 units in 总仓, and the expected
// figures count down from that 5. A saved take shows in three places: a row in tbl_consume, a line
// of kind 25 in new_goods and a lower store_num in store. Lines put into new_goods by hand reach
// store only through rebuildStock, so that call has to come before the next take or stock reading.
class ClubStock : public testing_support::StockChecked<DbTest> {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is asked for
        // here. Without the check the inserts below would run on an environment that did not come
        // up.
        if (HasFatalFailure())
            return;
        db().insert("tbl_goods", {{"goods_id", "G1"},
                                  {"goods_code", "yl"},
                                  {"goods_name", QStringLiteral("运动饮料")},
                                  {"goods_sale", "8"}});
        addLine("G1", 5, QStringLiteral("总仓"));
    }
    // A line of `n` of goods `id` in a warehouse, counted: the opening line,
    // or a receipt of its own for a further warehouse.
    void addLine(const QString& id, int n, const QString& warehouse) {
        // The document number follows from the warehouse: 总仓 gives 期初, 前台 gives RK前台. A second
        // call for the same further warehouse would insert the same instore_id again.
        const QString doc =
            warehouse == QStringLiteral("总仓") ? QStringLiteral("期初") : "RK" + warehouse;
        // Only a receipt has a head row; the opening line stands without one.
        if (doc != QStringLiteral("期初"))
            db().insert("new_instore", {{"instore_id", doc}, {"instore_date", "2026-01-02"}});
        // The opening line has a null voucher_kind, a receipt has "3". Neither is "25", so queries
        // for that kind find takes only.
        db().insert("new_goods", {{"voucher_id", doc},
                                  {"voucher_kind", doc == QStringLiteral("期初")
                                                       ? QVariant(QMetaType::fromType<QString>())
                                                       : QVariant("3")},
                                  {"goods_id", id},
                                  {"goods_code", "yl"},
                                  {"goods_name", QStringLiteral("运动饮料")},
                                  {"goods_num", n},
                                  {"goods_price", "3"},
                                  {"goods_sale", "8"},
                                  {"goods_date", "2026-01-01"},
                                  {"goods_yxdate", "2027-01-01"},
                                  {"warehouse", warehouse},
                                  {"sx", QStringLiteral("健身")}});
        // The insert above goes round the club functions, so the store rows that stock() sums must
        // be rebuilt from the lines.
        testing_support::rebuildStock(db());
    }
    // The quantity stays text, as the request carries it, so a test can also pass malformed input
    // such as "1.5".
    static Consumption take(const QString& qty) {
        Consumption c;
        c.memcode = "zs";
        c.memname = QStringLiteral("张三");
        c.goodsId = "G1";
        c.goodsCode = "yl";
        c.goodsName = QStringLiteral("运动饮料");
        c.quantity = qty;
        c.price = Money::fromString("8");
        c.date = QDate(2026, 12, 15);
        c.person = "01";
        return c;
    }
    // SUM over no rows is NULL; COALESCE makes it 0, so a warehouse without a store row reads "0".
    QString stock(const QString& warehouse = QStringLiteral("总仓")) {
        return Money::fromVariant(db().scalar("SELECT COALESCE(SUM(store_num), 0) FROM store WHERE "
                                              "store_id = 'G1' AND store_warehouse = :w",
                                              {{"w", warehouse}}))
            .toString(0);
    }
    int rows(const char* sql) { return db().scalar(QString::fromUtf8(sql)).toInt(); }
};

// Two units at 8 each: the stock goes from 5 to 3 and the sum is 16.00.
TEST_F(ClubStock, RecordLowersStoreAndLeavesDocumentLinesAlone) {
    const ConsumeResult r = recordConsumption(db(), take("2"), {});
    ASSERT_EQ(r.verdict, ConsumeVerdict::Saved);
    EXPECT_EQ(stock(), "3");
    const QVariantMap row =
        db().select("SELECT * FROM tbl_consume WHERE id = :id", {{"id", r.id}}).value(0);
    EXPECT_EQ(row["num"].toInt(), 2);
    EXPECT_EQ(Money::fromVariant(row["summoney"]).toString(2), "16.00");
    EXPECT_EQ(row["ynsave"].toString(), QStringLiteral("否"));
    EXPECT_EQ(row["saledate"].toString(), "2026-12-15");
    // The opening line keeps its quantity; the take is a line of its own.
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT goods_num FROM new_goods WHERE voucher_id = "
                                             "'期初'"))
                  .toString(0),
              "5");
    // The kind alone finds the line, as there is one take. Its voucher_id is the id of the
    // tbl_consume row, and its goods_date is that of the opening line, 2026-01-01, not the day of
    // the take.
    const QVariantMap line =
        db().select("SELECT * FROM new_goods WHERE voucher_kind = '25'").value(0);
    EXPECT_EQ(line["voucher_id"].toString(), QString::number(r.id));
    EXPECT_EQ(line["warehouse"].toString(), QStringLiteral("总仓"));
    EXPECT_EQ(line["goods_date"].toString(), "2026-01-01");
    EXPECT_EQ(Money::fromVariant(line["goods_num"]).toString(0), "2");
}

// A take of 6 from 5 is refused as a whole, and the result carries the 5 that could be had.
TEST_F(ClubStock, MoreThanTheStockIsCutBackAndNothingWritten) {
    const ConsumeResult r = recordConsumption(db(), take("6"), {});
    EXPECT_EQ(r.verdict, ConsumeVerdict::Short);
    EXPECT_EQ(r.available, "5");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM tbl_consume"), 0);
    EXPECT_EQ(stock(), "5");
    // The cut-back quantity itself goes through.
    EXPECT_EQ(recordConsumption(db(), take(r.available), {}).verdict, ConsumeVerdict::Saved);
    EXPECT_EQ(stock(), "0");
    EXPECT_EQ(recordConsumption(db(), take("1"), {}).available, "0");
    // A quantity of 0 needs no stock, so it is saved even when the store is at 0.
    EXPECT_EQ(recordConsumption(db(), take("0"), {}).verdict, ConsumeVerdict::Saved);
}

TEST_F(ClubStock, QuantitiesThatAreNoWholeNumberAreRefused) {
    // A fraction, a bare decimal point, a sign, letters and a blank between digits: the saving
    // function and wholeQuantity must both refuse each.
    for (const char* q : {"1.5", "1.", "-1", "abc", "1 2"}) {
        EXPECT_EQ(recordConsumption(db(), take(QString::fromUtf8(q)), {}).verdict,
                  ConsumeVerdict::NotWhole)
            << q;
        EXPECT_FALSE(wholeQuantity(QString::fromUtf8(q)).has_value()) << q;
    }
    // Empty text counts as 0 and outer blanks are dropped, unlike the blank inside "1 2".
    EXPECT_EQ(wholeQuantity(""), 0);
    EXPECT_EQ(wholeQuantity(" 3 "), 3);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM tbl_consume"), 0);
    // The quantity is valid here, so the verdict can come only from the cleared name.
    Consumption noName = take("1");
    noName.memname.clear();
    EXPECT_EQ(recordConsumption(db(), noName, {}).verdict, ConsumeVerdict::MissingNames);
}

// The takes of 1, 2 and 1 leave 5 - 4 = 1. Deleting the first gives 2, deleting the other two
// gives 5.
TEST_F(ClubStock, DeleteAndClearGiveTheStockBack) {
    const qint64 a = recordConsumption(db(), take("1"), {}).id;
    const qint64 b = recordConsumption(db(), take("2"), {}).id;
    const qint64 c = recordConsumption(db(), take("1"), {}).id;
    EXPECT_EQ(stock(), "1");
    EXPECT_EQ(deleteConsumptions(db(), {a}), 1);
    EXPECT_EQ(stock(), "2");
    EXPECT_EQ(consumptionsOfDay(db(), "zs", QDate(2026, 12, 15)).size(), 2);
    EXPECT_EQ(deleteConsumptions(db(), {b, c}), 2); // 清除 of the listed rows
    EXPECT_EQ(stock(), "5");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM new_goods WHERE voucher_kind = '25'"), 0);
    // The row is already gone, so the count of deleted rows is 0.
    EXPECT_EQ(deleteConsumptions(db(), {a}), 0);
}

// The rows hold 5 in 总仓, 2 in 前台 and 9 in 后仓, so the first take lowers the 9 to 8.
TEST_F(ClubStock, DrawsOnTheSaleWarehouseRowWithMostStock) {
    addLine("G1", 2, QStringLiteral("前台"));
    addLine("G1", 9, QStringLiteral("后仓"));
    // Without sale warehouses: the fullest row.
    ASSERT_EQ(recordConsumption(db(), take("1"), {}).verdict, ConsumeVerdict::Saved);
    EXPECT_EQ(stock(QStringLiteral("后仓")), "8");
    // The till's warehouses narrow it: the front store's 2 only.
    const SaleWarehouses front{QStringLiteral("前台"), {}};
    // Three units are refused although 后仓 still holds 8: a take does not reach beyond the given
    // warehouses.
    EXPECT_EQ(recordConsumption(db(), take("3"), front).available, "2");
    ASSERT_EQ(recordConsumption(db(), take("2"), front).verdict, ConsumeVerdict::Saved);
    EXPECT_EQ(stock(QStringLiteral("前台")), "0");
    EXPECT_EQ(stock(), "5");
}

TEST_F(ClubStock, FailureLeavesNothingHalfWritten) {
    // Moves the point of failure on by one statement per round, so that the write is broken off at
    // different stages.
    for (int n = 1; n <= 6; ++n) {
        db().failAfterStatements(n);
        try {
            recordConsumption(db(), take("2"), {});
        } catch (const db::DbError&) {
        }
        // Switched off before the counts, which are statements too.
        db().failAfterStatements(0);
        // Equal counts mean that a round wrote both the take and its line, or neither.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM new_goods WHERE voucher_kind = '25'"),
                  rows("SELECT COUNT(*) FROM tbl_consume"))
            << n;
    }
    // Rounds may also succeed. Each kept take lowers the stock by 2, so one kept leaves 3 and two
    // leave 1.
    const int kept = rows("SELECT COUNT(*) FROM tbl_consume");
    EXPECT_EQ(stock(), QString::number(5 - 2 * kept));
}

TEST_F(ClubStock, TwoDesksCannotTakeTheLastUnitTwice) {
    // Drops the 5 units from SetUp, so that the line added next makes the stock exactly 1.
    db().exec("DELETE FROM new_goods");
    testing_support::rebuildStock(db());
    addLine("G1", 1, QStringLiteral("总仓"));
    // Atomic, because both desks count into them at the same time.
    std::atomic<int> saved{0}, shorts{0};
    const auto errors = runOnConnections(2, programDir(), [&](db::Db& conn, int) {
        const ConsumeResult r = recordConsumption(conn, take("1"), {});
        (r.verdict == ConsumeVerdict::Saved ? saved : shorts)++;
    });
    // An error on either connection would show here as text instead of passing for a refusal.
    for (const std::string& e : errors)
        EXPECT_EQ(e, "");
    EXPECT_EQ(saved.load(), 1);
    EXPECT_EQ(shorts.load(), 1);
    EXPECT_EQ(stock(), "0");
}

TEST_F(ClubStock, OfferedGoodsAndStatistics) {
    ASSERT_EQ(offeredGoods(db(), "y").size(), 1);
    EXPECT_TRUE(offeredGoods(db(), "x").isEmpty());
    recordConsumption(db(), take("2"), {});
    Consumption other = take("1");
    other.memcode = "ls";
    other.memname = QStringLiteral("李四");
    other.date = QDate(2026, 12, 20);
    recordConsumption(db(), other, {});
    // The empty member code sets no limit, so both takes count: 2 + 1 = 3 units, 3 x 8 = 24.
    const ConsumptionStats all =
        consumptionStats(db(), QDate(2026, 12, 1), QDate(2026, 12, 31), {}, "yl");
    EXPECT_EQ(all.rows.size(), 2);
    EXPECT_EQ(all.quantity, "3");
    EXPECT_EQ(all.total, "24");
    // Both ends of the range are included: a range of one day still finds that day's take.
    const ConsumptionStats day =
        consumptionStats(db(), QDate(2026, 12, 15), QDate(2026, 12, 15), "zs", {});
    EXPECT_EQ(day.quantity, "2");
    // With no rows the total is empty text, not "0".
    EXPECT_TRUE(
        consumptionStats(db(), QDate(2026, 1, 1), QDate(2026, 1, 2), "zs", {}).total.isEmpty());
    EXPECT_EQ(consumptionsOf(db(), {}, "yl").size(), 2);
}

} // namespace
