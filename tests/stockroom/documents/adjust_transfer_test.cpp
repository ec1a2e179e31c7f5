// Price adjustment and stock transfer: picking lines, filters, totals, saves and the stock after
// them.
#include "common/base/money.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "documents_env.h"
#include "stockroom/documents/adjust_transfer.h"
#include "stockroom/documents/stock_documents.h"

using namespace stockroom;
using testing_support::DocumentsTest;

namespace {

class AdjustTransferTest : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        addGoods("A1", "爽肤水", "10", "25");
        addGoods("A10", "面膜", "4", "9");
        addGoods("B1", "精油", "30", "60");
        addLine(3, "RK0", "A1", "10", "10");
        addLine(3, "RK0", "A10", "6", "4");
        addLine(3, "RK0", "B1", "3", "30", "二号仓");
        addHeader(3, "RK0", "2026-01-05");
        db::unitOfWork(db(), [&] { stock::rebuild(db()); });
    }
    QVariantMap storeRow(const QString& id, const QString& warehouse = QStringLiteral("主仓库")) {
        for (const QVariantMap& r : adjustStock(db(), {}, {}, warehouse))
            if (r.value("store_id").toString() == id)
                return r;
        ADD_FAILURE() << "no stock row " << id.toStdString();
        return {};
    }
    QStringList ids(const QList<QVariantMap>& rows) {
        QStringList out;
        for (const QVariantMap& r : rows)
            out << r.value("store_id").toString();
        return out;
    }
    QString sale(const QString& id) {
        return valueText(
            db().scalar("SELECT goods_sale FROM tbl_goods WHERE goods_id = :g", {{"g", id}}));
    }
    int count(const QString& sql) { return db().scalar(sql).toInt(); }
};

TEST_F(AdjustTransferTest, AdjustFilterTakesOneConditionInOrder) {
    struct Case {
        const char *code, *name, *ware;
        QStringList ids;
    } cases[] = {
        {"", "", "", {"A1", "A10", "B1"}},  {"CA1", "", "", {"A1", "A10"}}, // code prefix
        {"CA1", "精油", "", {"A1", "A10"}}, // the code wins over the name
        {"", "精", "主仓库", {"B1"}},       // the name wins over the warehouse
        {"", "", "二号仓", {"B1"}},         {" CB", "", "", {"B1"}}, // trimmed
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(adjustStock(db(), c.code, c.name, c.ware)), c.ids) << c.code << c.name;
}

TEST_F(AdjustTransferTest, AdjustLinesPricesAndTotals) {
    struct Case {
        const char* price;
        bool added;
        const char* message;
    } cases[] = {
        {"x", false, "对不起，[调后价格]非法！"},
        {"-1", false, "对不起，[调后价格]非法！"},
        {"0", true, ""}, // given at no charge
    };
    for (const Case& c : cases) {
        const LineOutcome o = addAdjustLine(db(), "TJ1", storeRow("A10"), c.price);
        EXPECT_EQ(o.added, c.added) << c.price;
        EXPECT_EQ(o.message, QString::fromUtf8(c.message)) << c.price;
    }
    EXPECT_EQ(addAdjustLine(db(), "TJ1", storeRow("A10"), "5").message,
              "此货品已经在调价明细中，不能重复添加！");
    const QList<QVariantMap> lines = adjustLines(db(), "TJ1");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(valueText(lines[0].value("goods_share")), "9");
    EXPECT_EQ(valueText(lines[0].value("goods_price")), "4");
    EXPECT_EQ(valueText(lines[0].value("ce")), "-54");
    // Two lines: (2 × old 10, new 12) and (1 × old 5, new 4).
    const AdjustTotals t =
        adjustTotals({{{"goods_num", "2"}, {"goods_share", "10"}, {"goods_sale", "12"}},
                      {{"goods_num", "1"}, {"goods_share", "5"}, {"goods_sale", "4"}}});
    EXPECT_EQ(t.lines, 2);
    EXPECT_EQ(totalText(t.quantity), "3");
    EXPECT_EQ(totalText(t.before), "25");
    EXPECT_EQ(totalText(t.after), "28");
    EXPECT_EQ(totalText(t.difference()), "3");
}

TEST_F(AdjustTransferTest, AdjustSaveWritesPricesAndHeaderUnderTheNumberTaken) {
    const QString number = takevouid(db(), 11);
    ASSERT_TRUE(addAdjustLine(db(), number, storeRow("A1"), "30").added);
    ASSERT_TRUE(addAdjustLine(db(), number, storeRow("A10"), "0").added);
    // Nothing reaches the catalogue before the save.
    EXPECT_EQ(sale("A1"), "25");
    const QString counter11 = counter("11");
    // A failure anywhere in the save leaves prices, header and counter as they were.
    for (int n : {2, 4, 6}) {
        db().failAfterStatements(n);
        const DocumentSave bad = saveAdjust(db(), number, QDate(2026, 5, 1), "李四", "操作员甲");
        db().failAfterStatements(0);
        EXPECT_FALSE(bad.saved) << n;
        EXPECT_TRUE(bad.message.startsWith("单据没有保存：")) << bad.message.toStdString();
        EXPECT_EQ(sale("A1"), "25");
        EXPECT_EQ(sale("A10"), "9");
        EXPECT_EQ(count("SELECT COUNT(*) FROM new_adjust"), 0);
        EXPECT_EQ(counter("11"), counter11);
    }
    const DocumentSave out = saveAdjust(db(), number, QDate(2026, 5, 1), "李四", "操作员甲");
    ASSERT_TRUE(out.saved) << out.message.toStdString();
    // The number was taken with the first line: the save takes none.
    EXPECT_EQ(counter("11"), counter11);
    EXPECT_EQ(sale("A1"), "30");
    EXPECT_EQ(sale("A10"), "0");
    const auto h = db().select("SELECT * FROM adjust WHERE adjust_id = :id", {{"id", number}});
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].value("adjust_date").toString(), "2026-05-01");
    EXPECT_EQ(h[0].value("adjust_examper").toString(), "李四");
    EXPECT_EQ(h[0].value("adjust_operator").toString(), "操作员甲");
    // The next document has no lines: saving it does nothing.
    EXPECT_FALSE(saveAdjust(db(), counter11, QDate(2026, 5, 1), "", "操作员甲").saved);
}

// A line whose goods were deleted from the catalogue after the pick would
// take a price that reaches nothing: the save is refused, nothing written.
TEST_F(AdjustTransferTest, AdjustSaveRefusesALineWhoseGoodsLeftTheCatalogue) {
    const QString number = takevouid(db(), 11);
    ASSERT_TRUE(addAdjustLine(db(), number, storeRow("A1"), "30").added);
    ASSERT_TRUE(addAdjustLine(db(), number, storeRow("A10"), "5").added);
    db().exec("DELETE FROM tbl_goods WHERE goods_id = 'A10'");
    const DocumentSave out = saveAdjust(db(), number, QDate(2026, 5, 1), "李四", "操作员甲");
    EXPECT_FALSE(out.saved);
    EXPECT_EQ(out.message, "单据没有保存：货品【A10】已不在货品资料中，请删除此明细后再保存！");
    EXPECT_EQ(sale("A1"), "25");
    EXPECT_EQ(count("SELECT COUNT(*) FROM new_adjust"), 0);
}

TEST_F(AdjustTransferTest, TransferQuantityChecks) {
    const QVariantMap a1 = storeRow("A1");
    struct Case {
        const char* qty;
        bool added;
        const char* message;
    } cases[] = {
        {"abc", false, "对不起，[调出数量]非法！"},
        {"0", false, "对不起，[调出数量]非法！"},
        {"-2", false, "对不起，[调出数量]非法！"},
        {"11", false, "对不起，[调出数量]不能大于[库存数量]！"},
        {"10", true, ""}, // all of the stock
        {"1", false, "此货品已经在调拨明细中，不能重复添加！"},
    };
    for (const Case& c : cases) {
        const LineOutcome o = addTransferLine(db(), "DB1", a1, c.qty, "二号仓", "主仓库");
        EXPECT_EQ(o.added, c.added) << c.qty;
        EXPECT_EQ(o.message, QString::fromUtf8(c.message)) << c.qty;
    }
    const QVariantMap a10 = storeRow("A10");
    EXPECT_EQ(addTransferLine(db(), "DB1", a10, "1", " ", "主仓库").message,
              "对不起，[调入仓库]不能为空！");
    EXPECT_EQ(addTransferLine(db(), "DB1", a10, "1", "主仓库", "主仓库").message,
              "对不起，[调入仓库]与[调出仓库]不能相同！");
    TransferHeader same{"DB1", "主仓库", "主仓库", "", "张三", "", "操作员甲", QDate(2026, 5, 1)};
    EXPECT_EQ(saveTransfer(db(), same).message, "对不起，[调入仓库]与[调出仓库]不能相同！");
    TransferHeader none{"DB1", "", "主仓库", "", "张三", "", "操作员甲", QDate(2026, 5, 1)};
    EXPECT_EQ(saveTransfer(db(), none).message, "对不起，【调入仓库】不能为空！");
}

TEST_F(AdjustTransferTest, TransferFilterIsALikePatternAsTyped) {
    struct Case {
        const char *id, *code;
        QStringList ids;
    } cases[] = {
        {"", "", {"A1", "A10"}},    {"A1", "", {"A1"}}, // no wildcard added
        {"A1%", "", {"A1", "A10"}},                     // the user's own wildcard
        {"", "CA1", {"A1", "A10"}},                     // the code by its beginning
        {"A_0", "CA", {"A10"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(transferStock(db(), "主仓库", c.id, c.code)), c.ids) << c.id << c.code;
    EXPECT_TRUE(transferStock(db(), "", "", "").isEmpty());
}

TEST_F(AdjustTransferTest, TransferSaveMovesStock) {
    const QString number = takevouid(db(), 10);
    ASSERT_TRUE(addTransferLine(db(), number, storeRow("A1"), "4", "二号仓", "主仓库").added);
    const TransferTotals t = transferTotals(transferLines(db(), number));
    EXPECT_EQ(t.lines, 1);
    EXPECT_EQ(totalText(t.amount), "100"); // at the sale price 25
    // Unsaved lines move nothing.
    EXPECT_EQ(stock("A1"), 10);
    const DocumentSave out = saveTransfer(
        db(), {number, "二号仓", "主仓库", "补货", "张三", "李四", "操作员甲", QDate(2026, 5, 1)});
    ASSERT_TRUE(out.saved) << out.message.toStdString();
    EXPECT_EQ(counter("10"), followingNumber(number)); // no number taken besides
    EXPECT_EQ(stock("A1"), 6);
    EXPECT_EQ(stock("A1", "二号仓"), 4);
    const auto h = db().select("SELECT * FROM allcate WHERE allcate_id = :id", {{"id", number}});
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].value("allcate_meno").toString(), "补货");
    EXPECT_EQ(h[0].value("allcate_examper").toString(), "李四");
}

TEST_F(AdjustTransferTest, TwoTransfersOpenedAtOnceGetDifferentNumbers) {
    auto other = secondConnection();
    const QString a = takevouid(db(), 10);
    const QString b = takevouid(*other, 10);
    EXPECT_NE(a, b);
    ASSERT_TRUE(addTransferLine(db(), a, storeRow("A1"), "1", "二号仓", "主仓库").added);
    ASSERT_TRUE(addTransferLine(*other, b, storeRow("A1"), "1", "二号仓", "主仓库").added);
    EXPECT_TRUE(
        saveTransfer(db(), {a, "二号仓", "主仓库", "", "", "", "甲", QDate(2026, 5, 1)}).saved);
    EXPECT_TRUE(
        saveTransfer(*other, {b, "二号仓", "主仓库", "", "", "", "乙", QDate(2026, 5, 1)}).saved);
    EXPECT_EQ(stock("A1", "二号仓"), 2);
}

// The save checks the lines against what they were picked from: a line kept
// from a run that ended, saved from a source that never held its batch, or
// from one whose stock another write took meanwhile, or with a header whose
// destination is not the lines', is refused with nothing written.
TEST_F(AdjustTransferTest, TransferSaveChecksItsLinesAgainstTheSource) {
    struct Case {
        const char* name;
        const char *source, *destination;
        double takenMeanwhile; // of A1 in 主仓库, by a requisition saved after the pick
        const char* message;
    } cases[] = {
        {"SourceNeverHeldTheBatch", "美容部仓库", "二号仓", 0,
         "对不起，此货品不在[调出仓库]中，请重新选择！"},
        {"SourceHoldsLessNow", "主仓库", "二号仓", 7, "对不起，[调出数量]不能大于[库存数量]！"},
        {"AnotherDestination", "主仓库", "美容部仓库", 0,
         "对不起，调拨明细的[调入仓库]与本单不符，请清除后重新选择！"},
        {"AllOfWhatIsLeft", "主仓库", "二号仓", 6, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shelf as this case keeps it: 10 of A1 in 主仓库.
        double main = 10, second = 0;
        const QString number = takevouid(db(), 10);
        ASSERT_TRUE(addTransferLine(db(), number, storeRow("A1"), "4", "二号仓", "主仓库").added);
        if (c.takenMeanwhile > 0) {
            const QString get = takevouid(db(), 12);
            addLine(12, get, "A1", QString::number(c.takenMeanwhile), "10");
            addHeader(12, get, "2026-05-01");
            main -= c.takenMeanwhile;
        }
        const DocumentSave out = saveTransfer(
            db(), {number, c.destination, c.source, "", "", "", "操作员甲", QDate(2026, 5, 2)});
        if (c.message) {
            EXPECT_FALSE(out.saved);
            EXPECT_EQ(out.message, QString::fromUtf8(c.message));
            EXPECT_FALSE(documentExists(db(), 10, number));
        } else {
            EXPECT_TRUE(out.saved) << out.message.toStdString();
            main -= 4;
            second += 4;
        }
        EXPECT_EQ(stock("A1"), main);
        EXPECT_EQ(stock("A1", "二号仓"), second);
        EXPECT_EQ(stock("A1", "美容部仓库"), 0);
        // The next case starts from the receipt alone.
        db().exec("DELETE FROM new_goods WHERE voucher_kind IN ('10', '12')");
        db().exec("DELETE FROM new_allcate");
        db().exec("DELETE FROM new_get");
        db::unitOfWork(db(), [&] { stock::rebuild(db()); });
    }
}

} // namespace
