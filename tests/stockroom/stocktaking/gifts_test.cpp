// Tests of the gifts: save and delete with the stock, the checks, the numbers and the table
// upgrade.
#include <atomic>

#include "db/setup.h"
#include "stockroom/stocktaking/gifts.h"
#include "stocktaking_env.h"
#include "support/concurrent.h"

using namespace testing_support;
using namespace stockroom;

namespace {

// Every test starts with one goods row, G1, priced "10" and "20", and a receipt of 5, so the stock
// figures below are 5 less whatever was given away. The helpers build a valid entry from the
// current database state, and a test then spoils or changes only the field it is about.
class GiftTest : public StocktakingTest {
protected:
    void SetUp() override {
        StocktakingTest::SetUp();
        addGoods("G1", "10", "20");
        receive("R1", "G1", "5");
    }
    GiftPick pickOf(const QString& id) {
        return GiftPick::fromStoreRow(
            db().select("SELECT * FROM store WHERE store_id = :i", {{"i", id}}).value(0));
    }
    // Reads the counter and the store row anew on each call, so an entry built after a successful
    // save offers the next number. The number equals the offered one, which stands for a user who
    // did not type over it.
    GiftEntry entry(const QString& qty = "2") {
        GiftEntry e;
        e.offered = cell("SELECT voucher_id FROM new_voucher WHERE voucher_kind = '77'");
        e.number = e.offered;
        e.recipient = "张三";
        e.pick = pickOf("G1");
        e.goodsId = e.pick.id;
        e.code = e.pick.code;
        e.name = e.pick.name;
        e.quantity = qty;
        e.operatorName = "操作员";
        e.date = QDate(2026, 6, 1);
        return e;
    }
};

TEST_F(GiftTest, SaveAndDeleteMoveTheStock) {
    // Read before the save, because saving under the offered number moves the counter on.
    const QString offered = entry().offered;
    const GiftOutcome o = saveGift(db(), entry());
    ASSERT_EQ(o.result, GiftResult::Saved);
    EXPECT_EQ(o.number, offered);
    EXPECT_NE(cell("SELECT voucher_id FROM new_voucher WHERE voucher_kind = '77'"), offered);
    EXPECT_EQ(stock("G1"), "3");
    EXPECT_EQ(cell("SELECT goods_date || goods_oper || goods_unit FROM new_give WHERE give_id = :n",
                   {{"n", o.number}}),
              "2026-06-01操作员瓶");
    // Compared as a number, so the text form the database gives the price does not matter. The
    // expected 10 is the first of the two prices set in the fixture, not the 20.
    EXPECT_EQ(
        cell("SELECT goods_price FROM new_goods WHERE voucher_kind = '14' AND voucher_id = :n",
             {{"n", o.number}})
            .toDouble(),
        10);
    ASSERT_TRUE(deleteGift(db(), o.number));
    EXPECT_EQ(stock("G1"), "5");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_goods WHERE voucher_kind = '14'"), "0");
    // The first delete removed the gift, so a repeat finds nothing and reports false.
    EXPECT_FALSE(deleteGift(db(), o.number));
}

struct QtyCase {
    const char* qty;
    GiftResult result;
};
class GiftQuantityTest : public GiftTest, public ::testing::WithParamInterface<QtyCase> {};
TEST_P(GiftQuantityTest, Checked) {
    EXPECT_EQ(saveGift(db(), entry(GetParam().qty)).result, GetParam().result);
    if (GetParam().result != GiftResult::Saved)
        EXPECT_EQ(cell("SELECT COUNT(*) FROM new_give"), "0");
}
// The stock is 5, so "5" may empty it while "5.0001" is already too much. Fractions such as "0.5"
// are accepted, but zero, negative, empty and non-numeric text are not.
INSTANTIATE_TEST_SUITE_P(
    Cases, GiftQuantityTest,
    ::testing::Values(QtyCase{"abc", GiftResult::BadQuantity}, QtyCase{"", GiftResult::BadQuantity},
                      QtyCase{"0", GiftResult::BadQuantity}, QtyCase{"-1", GiftResult::BadQuantity},
                      QtyCase{"5.0001", GiftResult::BadQuantity}, QtyCase{"5", GiftResult::Saved},
                      QtyCase{"0.5", GiftResult::Saved}));

// Each case starts from a fresh valid entry, so a refusal can only come from the one field
// changed. A recipient of just a space counts as missing.
TEST_F(GiftTest, GoodsMustBeThePickedRow) {
    GiftEntry e = entry();
    e.goodsId = "G2"; // typed over the pick
    EXPECT_EQ(saveGift(db(), e).result, GiftResult::NoGoods);
    e = entry();
    e.pick = GiftPick{}; // typed without a pick
    EXPECT_EQ(saveGift(db(), e).result, GiftResult::NoGoods);
    e = entry();
    e.recipient = " ";
    EXPECT_EQ(saveGift(db(), e).result, GiftResult::NoRecipient);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_give"), "0");
}

TEST_F(GiftTest, TypedNumberAndDuplicate) {
    const QString counter = entry().offered;
    GiftEntry e = entry("1");
    e.number = "ZS001";
    ASSERT_EQ(saveGift(db(), e).result, GiftResult::Saved);
    // A typed number leaves the counter where it was, so the offered number stays free for the
    // next gift.
    EXPECT_EQ(cell("SELECT voucher_id FROM new_voucher WHERE voucher_kind = '77'"), counter);
    const GiftOutcome again = saveGift(db(), e);
    EXPECT_EQ(again.result, GiftResult::Duplicate);
    EXPECT_EQ(cell("SELECT voucher_id FROM new_voucher WHERE voucher_kind = '77'"), counter);
    // Only the first save took stock: 5 - 1 = 4. The refused duplicate took none.
    EXPECT_EQ(stock("G1"), "4");
}

TEST_F(GiftTest, NoCounter) {
    dropCounter("77");
    GiftEntry e = entry();
    // Both fields hold the same "0", so the entry reads as an untouched offer and not as a typed
    // number.
    e.offered = "0";
    e.number = "0";
    EXPECT_EQ(saveGift(db(), e).result, GiftResult::NoCounter);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_give"), "0");
}

TEST_F(GiftTest, FailureWritesNothing) {
    const QString counter = entry().offered;
    // Each round lets one more statement through before the failure. Whatever was written by then
    // must be rolled back: the gift, its goods line and the counter step.
    for (int n = 1; n <= 5; ++n) {
        db().failAfterStatements(n);
        EXPECT_THROW(saveGift(db(), entry()), db::DbError) << n;
        // Switches the forced failure off, otherwise the checking queries below could fail too.
        db().failAfterStatements(0);
        EXPECT_EQ(cell("SELECT COUNT(*) FROM new_give"), "0");
        EXPECT_EQ(cell("SELECT COUNT(*) FROM new_goods WHERE voucher_kind = '14'"), "0");
        EXPECT_EQ(cell("SELECT voucher_id FROM new_voucher WHERE voucher_kind = '77'"), counter);
    }
}

// Both connections save the same entry with the same offered number. Each save must succeed, so
// one of them has to end up under another number, and the stock drops twice: 5 - 1 - 1 = 3.
TEST_F(GiftTest, TwoWorkstationsGetDifferentNumbers) {
    const QString offered = entry().offered;
    const GiftEntry base = entry("1");
    const auto errors = runOnConnections(2, programDir(), [&](db::Db& conn, int) {
        EXPECT_EQ(saveGift(conn, base).result, GiftResult::Saved);
    });
    for (const std::string& e : errors)
        EXPECT_EQ(e, "");
    EXPECT_EQ(cell("SELECT COUNT(DISTINCT give_id) FROM new_give"), "2");
    EXPECT_EQ(stock("G1"), "3");
}

TEST_F(GiftTest, SchemaUpgradeCompletesTheStandIn) {
    const char* drop = db().engine() == db::Engine::PostgreSQL ? "DROP TABLE new_give CASCADE"
                                                               : "DROP TABLE new_give";
    // The view goes first, since a table that a view still uses may refuse to be dropped.
    db().exec("DROP VIEW IF EXISTS store");
    db().exec(drop);
    db().exec(
        "CREATE TABLE new_give (give_id VARCHAR(30) NOT NULL PRIMARY KEY, goods_date VARCHAR(10))");
    db().exec("INSERT INTO new_give (give_id, goods_date) VALUES ('Z1', '2026-01-01')");
    // Drops the remembered table layout, so the upgrade sees the two-column table just created.
    db().forgetTableInfo();
    salondb::applySchema(db());
    const QStringList cols = db().columns("new_give");
    for (const char* c : {"give_name", "goods_id", "goods_code", "goods_name", "goods_stand",
                          "goods_brand", "goods_num", "goods_unit", "goods_oper"})
        EXPECT_TRUE(cols.contains(c, Qt::CaseInsensitive)) << c;
    EXPECT_EQ(cell("SELECT goods_date FROM new_give WHERE give_id = 'Z1'"), "2026-01-01");
    // The view dropped above must be back after the upgrade and still show G1.
    EXPECT_EQ(cell("SELECT COUNT(*) FROM store WHERE store_id = 'G1'"), "1");
}

TEST_F(GiftTest, Search) {
    GiftEntry e = entry("1");
    e.number = "ZS1";
    ASSERT_EQ(saveGift(db(), e).result, GiftResult::Saved);
    db::Params p;
    auto found = [&](const QString& number, const QString& who, const QString& gid) {
        return db()
            .select(giftSearchSql(QDate(2026, 6, 1), number, who, "", gid, "", &p), p)
            .size();
    };
    EXPECT_EQ(found("", "", ""), 1);
    EXPECT_EQ(found("ZS2", "", ""), 0); // the offered number finds nothing
    // The goods id matches on a part, "G" finding G1, while the recipient must match whole: "张"
    // alone does not find "张三".
    EXPECT_EQ(found("", "张三", "G"), 1);
    EXPECT_EQ(found("", "张", ""), 0);
}

} // namespace
