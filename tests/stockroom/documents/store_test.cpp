// The stock view: what each kind of document does to the quantity on hand,
// from the stock base on, and only for documents whose header exists.
#include "common/base/money.h"
#include "documents_env.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"
#include "support/core/stock_check.h"

using namespace stockroom;
using testing_support::DocumentsTest;
using testing_support::rebuildStock;

// Checks the quantities the store view reports for documents written straight into the tables. The
// fixture leaves one saved receipt of 10 pieces of G1 in 主仓库, and the tests add lines, headers,
// bills or stocktakings to it and compare the balance that stock() returns. Tests that insert rows
// through db() call rebuildStock() before reading a balance, while lines and headers entered with
// addLine and addHeader alone are read at once. Two parameterised suites run one set of steps over
// a table: one for the direction in which a kind moves the stock, one for whether a line can still
// be edited or deleted.
class StoreTest : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        addGoods("G1", "爽肤水", "10", "25");
        // 10 received into the main warehouse.
        addLine(3, "RK1", "G1", "10", "10");
        // This header makes the ten pieces count, so the sums below start from 10 unless a stock
        // base replaces the receipt.
        addHeader(3, "RK1", "2026-01-05");
    }
    // A front-desk sale of n, on a bill saved (or not yet) on the date.
    void sell(const QString& lsid, const QString& n, bool billSaved,
              const QString& date = "2026-02-01") {
        // The sale line is of kind 24 and reaches its bill through tbl_salevoumx, where the bill
        // number is the line's id with kd before it: ls2 belongs to bill kdls2. A test can
        // therefore save the bill later by inserting that number.
        addLine(24, lsid, "G1", n, "10");
        db().insert("tbl_salevoumx", {{"lsid", lsid}, {"saleid", QString("kd" + lsid)}});
        if (billSaved)
            db().insert("tbl_salevou", {{"saleid", QString("kd" + lsid)}, {"saledate", date}});
        // The bill is inserted as bare rows, so the balance is recounted here for callers that
        // read stock() next.
        rebuildStock(db());
    }
};

// The fixture's 10 pieces are the starting point: 13 means the kind adds its three, 7 that it
// takes them out, 10 that it leaves the main warehouse alone.
struct KindCase {
    int kind;
    double after; // stock of the main warehouse after a document of 3
};

class StoreByKind : public StoreTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(StoreByKind, ADocumentOfThreeMovesTheStock) {
    const int kind = GetParam().kind;
    addLine(kind, "D1", "G1", "3", "10", "主仓库", "2026-01-01", "12");
    // Kind 14 has its header in new_give, inserted here as a row. For the other kinds 二仓 is handed
    // to the header while the line names 主仓库, so an expected 13 or 7 holds only if the move
    // follows the line's warehouse.
    if (kind == 14)
        db().insert("new_give", {{"give_id", "D1"}, {"goods_date", "2026-02-01"}});
    else
        addHeader(kind, "D1", "2026-02-01", "二仓");
    rebuildStock(db());
    EXPECT_DOUBLE_EQ(stock("G1"), GetParam().after);
}

// Kinds 1, 2 and 11 move nothing; 3, 6 and 9 add; 4, 5, 7, 8, 12 and 14 take out. Kind 10 moves
// pieces between two warehouses, which a single figure cannot show, and has a test of its own
// below.
INSTANTIATE_TEST_SUITE_P(Kinds, StoreByKind,
                         ::testing::Values(KindCase{1, 10}, KindCase{2, 10}, KindCase{3, 13},
                                           KindCase{4, 7}, KindCase{5, 7}, KindCase{6, 13},
                                           KindCase{7, 7}, KindCase{8, 7}, KindCase{9, 13},
                                           KindCase{11, 10}, KindCase{12, 7}, KindCase{14, 7}));

TEST_F(StoreTest, AReceiptShowsTheBatchWithCatalogueNamesAndItsCostPrice) {
    auto rows = db().select("SELECT * FROM store");
    ASSERT_EQ(rows.size(), 1);
    // The keys are lowered first, so the lookups below do not depend on the letter case in which
    // the view's column names come back.
    QVariantMap r;
    for (auto it = rows[0].begin(); it != rows[0].end(); ++it)
        r.insert(it.key().toLower(), it.value());
    EXPECT_EQ(r.value("store_id").toString(), "G1");
    EXPECT_EQ(r.value("store_name").toString(), "爽肤水");
    // The receipt line was given neither name nor code: CG1 is the code of the catalogue entry G1,
    // and the 25.00 below is that entry's sale price.
    EXPECT_EQ(r.value("store_code").toString(), "CG1");
    EXPECT_EQ(Money::fromVariant(r.value("store_num")).toString(2), "10.00");
    EXPECT_EQ(Money::fromVariant(r.value("store_price")).toString(2), "10.00");
    EXPECT_EQ(Money::fromVariant(r.value("store_sale")).toString(2), "25.00");
    EXPECT_EQ(r.value("store_date").toString(), "2026-01-01");
    EXPECT_EQ(r.value("store_yxdate").toString(), "2028-01-01");
    EXPECT_EQ(r.value("store_warehouse").toString(), "主仓库");
    EXPECT_EQ(Money::fromVariant(r.value("goods_limdown")).toString(0), "1");
}

TEST_F(StoreTest, BatchesAndWarehousesAreToldApart) {
    addLine(3, "RK2", "G1", "4", "11", "主仓库", "2026-03-01");
    addLine(3, "RK3", "G1", "2", "11", "二仓", "2026-01-01");
    addHeader(3, "RK2", "2026-03-02");
    addHeader(3, "RK3", "2026-03-02");
    // RK2 differs from the fixture's receipt in batch date and price, RK3 in warehouse and price,
    // so each makes a row of its own. Without a warehouse argument stock() adds up the batches of
    // 主仓库, 10 + 4 = 14, and leaves out the 2 in 二仓.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM store").toInt(), 3);
    EXPECT_DOUBLE_EQ(stock("G1"), 14);
    EXPECT_DOUBLE_EQ(stock("G1", "二仓"), 2);
}

TEST_F(StoreTest, ATransferMovesFromTheSourceToTheLinesWarehouse) {
    // The line names the target and the header the source, so 主仓库 falls to 10 - 4 = 6 and 二仓 rises
    // from nothing to 4.
    addLine(10, "DB1", "G1", "4", "10", "二仓");
    addHeader(10, "DB1", "2026-02-01", "主仓库");
    EXPECT_DOUBLE_EQ(stock("G1"), 6);
    EXPECT_DOUBLE_EQ(stock("G1", "二仓"), 4);
}

TEST_F(StoreTest, FrontDeskSalesCountOnceTheirBillIsSaved) {
    sell("ls1", "2", true);
    sell("ls2", "5", false);
    // Bill kdls2 does not exist yet, so just the first sale counts: 10 - 2 = 8. Once it is
    // inserted the five pieces go out as well, leaving 3; its sale date carries a time of day,
    // which must not keep it from counting.
    EXPECT_DOUBLE_EQ(stock("G1"), 8);
    db().insert("tbl_salevou", {{"saleid", "kdls2"}, {"saledate", "2026-02-02 09:30:00"}});
    rebuildStock(db());
    EXPECT_DOUBLE_EQ(stock("G1"), 3);
}

TEST_F(StoreTest, UnsavedAndDeletedDocumentsMoveNothing) {
    addLine(5, "PF1", "G1", "3", "10"); // picked, never saved
    EXPECT_DOUBLE_EQ(stock("G1"), 10);
    addLine(7, "BS1", "G1", "2", "10");
    addHeader(7, "BS1", "2026-02-01");
    EXPECT_DOUBLE_EQ(stock("G1"), 8);
    EXPECT_EQ(deletedoc(db(), 7, "BS1"), "1");
    // No recount is called after deletedoc, so the deletion itself has to put the two pieces back.
    EXPECT_DOUBLE_EQ(stock("G1"), 10);
    EXPECT_EQ(deletedoc(db(), 3, "RK1"), "1");
    EXPECT_DOUBLE_EQ(stock("G1"), 0);
}

TEST_F(StoreTest, TheStockBaseReplacesEverythingBeforeItsDate) {
    addLine(5, "PF1", "G1", "3", "10");
    addHeader(5, "PF1", "2026-01-20"); // before the count: already in it
    addLine(5, "PF2", "G1", "1", "10");
    addHeader(5, "PF2", "2026-02-01"); // on the day of the count: counted
    addLine(3, "RK2", "G1", "5", "10");
    addHeader(3, "RK2", "2026-02-03"); // after
    // The star in cg makes this stocktaking the stock base; clearing it further down turns the
    // base off again.
    db().insert("new_stalking", {{"stalk_id", "PD1"}, {"stalk_date", "2026-02-01"}, {"cg", "*"}});
    // The two quantities differ so that the sum shows which one the base takes: stalk_num2, the 6.
    db().insert("new_stalk", {{"stalk_id", "PD1"},
                              {"stalk_gid", "G1"},
                              {"stalk_num1", 7},
                              {"stalk_num2", 6},
                              {"stalk_price", 10},
                              {"stalk_date", "2026-01-01"},
                              {"stalk_yxdate", "2028-01-01"},
                              {"stalk_warehouse", "主仓库"}});
    sell("LS1", "2", true, "2026-01-25"); // a bill before the count: already in it
    sell("LS2", "1", true, "2026-02-05"); // after
    addLine(7, "BS1", "G1", "1", "10");
    db().insert("new_damage", {{"damage_id", "BS1"}}); // no date: always counts
    rebuildStock(db());
    // The 6 of the base, less PF2 of the same day, plus RK2, less LS2, less the undated BS1, gives
    // 8. The fixture's receipt, PF1 and LS1 lie before the base and drop out.
    EXPECT_DOUBLE_EQ(stock("G1"), 6 - 1 + 5 - 1 - 1);
    // A stocktaking that is not the base changes nothing.
    db().exec("UPDATE new_stalking SET cg = '' WHERE stalk_id = 'PD1'");
    rebuildStock(db());
    // With no base the count runs from the fixture's receipt on, so PF1's 3 and LS1's 2 come back
    // into the sum, which gives 7.
    EXPECT_DOUBLE_EQ(stock("G1"), 10 - 3 - 1 + 5 - 2 - 1 - 1);
}

TEST_F(StoreTest, OpeningLinesCountUntilTheOpeningStocktakingIsTheBase) {
    Tgoods g;
    g.voucher_id = "期初";
    g.goods_id = "G2";
    g.goods_num = "8";
    g.goods_price = "3";
    g.warehouse = "主仓库";
    // The line counts as soon as it is saved under the number 期初; no header is entered for it
    // here.
    ASSERT_EQ(g.save(db()), "1");
    EXPECT_DOUBLE_EQ(stock("G2"), 8);
    db().insert("new_stalking", {{"stalk_id", "期初"}, {"stalk_date", "2026-06-15"}, {"cg", "*"}});
    db().insert("new_stalk", {{"stalk_id", "期初"},
                              {"stalk_gid", "G2"},
                              {"stalk_num1", 8},
                              {"stalk_num2", 8},
                              {"stalk_price", 3},
                              {"stalk_warehouse", "主仓库"}});
    rebuildStock(db());
    // The base takes the place of the opening line and is not added to it, or G2 would stand at
    // 16.
    EXPECT_DOUBLE_EQ(stock("G2"), 8);
    // The receipt of January lies before the base.
    EXPECT_DOUBLE_EQ(stock("G1"), 0);
}

TEST_F(StoreTest, TheStocktakingViewsCarryTheirAmountsAndAcceptChanges) {
    db().insert("new_stalking",
                {{"stalk_id", "PD1"}, {"stalk_date", "2026-02-01"}, {"stalk_per", "1"}});
    // Insert, update and delete all go through the view stalk, and the empty new_stalk at the end
    // shows that they reach the table beneath.
    db().exec(
        "INSERT INTO stalk (stalk_id, stalk_gid, stalk_num1, stalk_num2, stalk_price, stalk_sale) "
        "VALUES ('PD1', 'G1', 5, 3, 10, 50)");
    db().exec("UPDATE stalk SET stalk_ky = '亏' WHERE stalk_id = 'PD1' AND stalk_gid = 'G1'");
    auto line = db().select("SELECT stalk_ky, stalk_kyc, sale3 FROM stalk").value(0);
    EXPECT_EQ(line.value("stalk_ky").toString(), "亏");
    // The difference is 3 - 5 = -2, and at a sale price of 50 that makes -100. In the header view
    // price1 is 5 × 10 = 50 and sale2 is 3 × 50 = 150.
    EXPECT_EQ(Money::fromVariant(line.value("stalk_kyc")).toString(0), "-2");
    EXPECT_EQ(Money::fromVariant(line.value("sale3")).toString(0), "-100");
    auto head = db().select("SELECT price1, sale2 FROM stalking WHERE stalk_id = 'PD1'").value(0);
    EXPECT_EQ(Money::fromVariant(head.value("price1")).toString(0), "50");
    EXPECT_EQ(Money::fromVariant(head.value("sale2")).toString(0), "150");
    db().exec("DELETE FROM stalk WHERE stalk_id = 'PD1'");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_stalk").toInt(), 0);
}

TEST_F(StoreTest, ListViewsTotalTheirLinesAndNameTheirPeople) {
    addLine(5, "PF1", "G1", "3", "10", "主仓库", "2026-01-01", "12");
    addLine(5, "PF1", "G2", "2", "10", "主仓库", "2026-01-01", "20");
    const QString per = personid(db(), "经办甲", "审批乙", "仓管丙", "操作员甲");
    db().insert("new_wholesale",
                {{"wholesale_id", "PF1"}, {"wholesale_smoney", "38"}, {"wholesale_per", per}});
    rebuildStock(db());
    auto r =
        db().select("SELECT wholesale_kindnum AS k, wholesale_sumnum AS n, wholesale_ymoney AS y, "
                    "wholesale_discount AS d, wholesale_per AS p, wholesale_storeper AS s FROM "
                    "wholesale")
            .value(0);
    EXPECT_EQ(r.value("k").toInt(), 2);
    EXPECT_EQ(Money::fromVariant(r.value("n")).toString(0), "5");
    // The total uses the last price given to each line, 3 × 12 + 2 × 20 = 76, and not the 10
    // before it; the discount is the 38 paid over that 76, or 0.50.
    EXPECT_EQ(Money::fromVariant(r.value("y")).toString(2), "76.00");
    EXPECT_EQ(Money::fromVariant(r.value("d")).toString(2), "0.50");
    EXPECT_EQ(r.value("p").toString(), "经办甲");
    EXPECT_EQ(r.value("s").toString(), "仓管丙");
    // Unapproved orders and damage reports are listed for approval.
    db().insert("new_damage", {{"damage_id", "BS1"}, {"damage_yon", "否"}});
    db().insert("new_damage", {{"damage_id", "BS2"}, {"damage_yon", "是"}});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM W_damage").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM W_purchase").toInt(), 0);
}

// An edit or delete of one line of a document, saved or not: a saved
// document's lines count in the stock as they stand, so they stay as they
// are (the kept balance stays the recount's); an unsaved one's change.
struct LineEditCase {
    const char* name;
    int kind;
    const char* column; // empty: the line deleted
    const char* value;
    bool saved;
};

// GoogleTest finds this by overload and prints the case's name instead of the bytes of the struct.
void PrintTo(const LineEditCase& c, std::ostream* os) {
    *os << c.name;
}

class LineEdit : public StoreTest, public ::testing::WithParamInterface<LineEditCase> {};

TEST_P(LineEdit, TouchesOnlyALineNoSavedHeaderCarries) {
    const LineEditCase c = GetParam();
    addLine(c.kind, "D1", "G1", "3", "10");
    if (c.saved)
        addHeader(c.kind, "D1", "2026-02-01", QStringLiteral("二仓"));
    const double before = stock("G1");
    // A deleted line gives an empty map, so comparing two readings tells a deletion as well as a
    // change.
    const auto line = [&] {
        return db()
            .select("SELECT goods_num, goods_date, warehouse FROM new_goods WHERE "
                    "voucher_kind = :k AND voucher_id = 'D1'",
                    {{"k", counterKind(c.kind)}})
            .value(0);
    };
    const QVariantMap was = line();
    try {
        // An empty column text selects the deletion, and the same test picks the verb expected in
        // the message below.
        if (*c.column)
            updateLine(db(), c.kind, "D1", "G1", c.column, c.value);
        else
            deleteLine(db(), c.kind, "D1", "G1");
        // Getting here means nothing was thrown, which is right just for an unsaved document; the
        // handler below checks the opposite, so a wrong outcome on either path fails.
        EXPECT_FALSE(c.saved) << "a saved document's line was changed";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(c.saved) << e.message().toStdString();
        EXPECT_EQ(e.message(),
                  QStringLiteral("单据【D1】已保存，明细不能再%1！")
                      .arg(*c.column ? QStringLiteral("修改") : QStringLiteral("删除")));
    }
    if (c.saved) {
        EXPECT_EQ(line(), was);
        // Compared exactly, since a refused edit must leave the balance untouched and not merely
        // close.
        EXPECT_EQ(stock("G1"), before);
    } else {
        EXPECT_NE(line(), was);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LineEdit,
    ::testing::Values(LineEditCase{"ReceiptQuantitySaved", 3, "goods_num", "7", true},
                      LineEditCase{"ReceiptQuantityNotSaved", 3, "goods_num", "7", false},
                      LineEditCase{"ReceiptBatchSaved", 3, "goods_date", "2026-02-02", true},
                      LineEditCase{"ReceiptDeletedSaved", 3, "", "", true},
                      LineEditCase{"ReceiptDeletedNotSaved", 3, "", "", false},
                      LineEditCase{"WholesaleQuantitySaved", 5, "goods_num", "1", true},
                      LineEditCase{"DamageDeletedSaved", 7, "", "", true},
                      LineEditCase{"ReceiptWarehouseSaved", 3, "warehouse", "三仓", true},
                      LineEditCase{"PresaleQuantitySaved", 8, "goods_num", "1", true},
                      LineEditCase{"RequisitionQuantitySaved", 12, "goods_num", "1", true}),
    [](const auto& info) { return std::string(info.param.name); });
