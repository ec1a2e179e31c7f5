// Purchase and wholesale returns: their sources, lines, remainders, re-issues and the stock after
// them.
#include <latch>
#include <thread>

#include "common/base/money.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "documents_env.h"
#include "stockroom/documents/document_management.h"
#include "stockroom/documents/document_returns.h"
#include "stockroom/documents/stock_documents.h"

using namespace stockroom;
using testing_support::DocumentsTest;

namespace {

// Quantities and amounts are compared in the text form valueText gives, so expected values can be
// written as "7" or "15".
QString num(const QVariant& v) {
    return valueText(v);
}

// Provides two goods, one employee and builders for the documents that returns are made against.
// The builders insert rows directly, which lets a test choose states such as an unapproved order
// without going through other parts of the program.
class ReturnsTest : public DocumentsTest {
protected:
    // The base class prepares the environment first; the goods and the employee are then added to
    // it.
    void SetUp() override {
        DocumentsTest::SetUp();
        addGoods("G1", "爽肤水", "10", "25");
        addGoods("G2", "面膜", "4", "9");
        addEmployee("0001", "张三", "1");
    }
    // An order of two lines (10 of G1, 4 of G2), approved unless said.
    void addOrder(const QString& id, const QString& yon = QStringLiteral("是")) {
        addLine(1, id, "G1", "10", "10");
        addLine(1, id, "G2", "4", "4");
        // The header is inserted directly because saveDocument would store the order as
        // unapproved. The person column takes the id that personid returns, not a name.
        db().insert("new_purchase",
                    {{"purchase_id", id},
                     {"purchase_gustomer", "供应商甲"},
                     {"purchase_date", "2026-03-01"},
                     {"purchase_ydate", "2026-03-20"},
                     {"purchase_yon", yon},
                     {"purchase_examdate", "2026-03-02"},
                     {"purchase_per", personid(db(), "张三", "李四", "", "操作员甲")}});
    }
    // Stock of 10 of G1, then a wholesale of 5 of G1 at 12 and 2 of G2 at 8.
    void addWholesale(const QString& id) {
        // The stock comes in before the wholesale goes out: 10 of each goods under RK0, dated
        // before the wholesale. That leaves 5 of G1 and 8 of G2 on the shelf.
        addLine(3, "RK0", "G1", "10", "10");
        addLine(3, "RK0", "G2", "10", "4");
        addHeader(3, "RK0", "2026-01-05");
        addLine(5, id, "G1", "5", "10", "主仓库", "2026-01-01", "12");
        addLine(5, id, "G2", "2", "4", "主仓库", "2026-01-01", "8");
        // The received amount of 70 deliberately differs from the sum of the lines, 5 × 12 + 2 × 8
        // = 76, so a test can tell a copied amount from a calculated one.
        db().insert("new_wholesale",
                    {{"wholesale_id", id},
                     {"wholesale_invoice", "FP5"},
                     {"wholesale_gustomer", "客户乙"},
                     {"wholesale_way", "现金"},
                     {"wholesale_smoney", "70"},
                     {"wholesale_date", "2026-02-01"},
                     {"wholesale_per", personid(db(), "张三", "", "王五", "操作员甲")}});
        // The rows above were inserted without moving any stock, so the balance has to be rebuilt
        // from the documents before a test reads it.
        db::unitOfWork(db(), [&] { stock::rebuild(db()); });
    }
    // Finds the source line that a return line is built from. If the goods are missing, the test
    // is marked as failed but goes on with an empty map, so later failures may just follow from
    // this one.
    QVariantMap lineOf(const ReturnSource& s, const QString& goods) {
        for (const QVariantMap& l : s.lines)
            if (l.value("goods_id").toString() == goods)
                return l;
        ADD_FAILURE() << "no line " << goods.toStdString();
        return {};
    }
    // The values are given by position: number, order, invoice, date, three persons and the
    // operator. The third person is the one read back as reject_storeper.
    PurchaseReturn purchase(const QString& number, const QString& order) {
        return {number, order, "FP9", "2026-04-01", "张三", "李四", "王五", "操作员甲"};
    }
    // The refund is passed on as the user's text, so a test can leave it empty or make it differ
    // from the sum of the lines.
    WholesaleReturn wholesale(const QString& number, const QString& w, const QString& refund) {
        return {number, w, "FP8", "现金", refund, "2026-04-01", "张三", "", "王五", "操作员甲"};
    }
    // goods -> quantity of a document's lines.
    QMap<QString, QString> linesOf(const QString& kind, const QString& id) {
        // The map is keyed by goods, so two lines of the same goods would show as one. The checks
        // built on it rely on a document holding each goods once.
        QMap<QString, QString> m;
        for (const QVariantMap& r :
             db().select("SELECT goods_id, goods_num FROM new_goods WHERE voucher_kind = :k AND "
                         "voucher_id = :v",
                         {{"k", kind}, {"v", id}}))
            m.insert(r.value("goods_id").toString(), num(r.value("goods_num")));
        return m;
    }
    int count(const QString& sql) { return db().scalar(sql).toInt(); }
};

// Covers the reasons for refusing an order as the source of a return, and the two cases accepted:
// an untouched order and the re-issue of a returned one. An unapproved order gets the same message
// as one that does not exist.
TEST_F(ReturnsTest, PurchaseSourcesGiveTheirMessageOrAreAccepted) {
    addOrder("CG1");
    addOrder("CG2", "否");
    addOrder("CG3");
    // A receipt header that names the order is enough to make it count as received; no receipt
    // lines are needed.
    db().insert("new_instore", {{"instore_id", "RK3"}, {"purchase_id", "CG3"}});
    addOrder("CG4");
    // The line is added before the return is saved because a return without lines is refused.
    // Saving it is what creates CG4新, which the cases below use.
    addPurchaseReturnLine(db(), "CT1", lineOf(purchaseReturnSource(db(), "CG4"), "G1"), "3");
    ASSERT_TRUE(savePurchaseReturn(db(), purchase("CT1", "CG4")).saved);
    struct Case {
        const char* source;
        bool found;
        const char* message;
    } cases[] = {
        {"CG0", false, "没有此采购单号！"},
        {"CG2", false, "没有此采购单号！"},                    // not approved
        {"CG3", false, "此采购单已经入库，不能退货！"},        // received
        {"CG4", false, "此单据已退过货，请对【CG4新】退货！"}, // returned
        {"CG4新", true, ""},                                   // its re-issue
        {" CG1 ", true, ""},
    };
    for (const Case& c : cases) {
        const ReturnSource s = purchaseReturnSource(db(), c.source);
        EXPECT_EQ(s.found, c.found) << c.source;
        EXPECT_EQ(s.message, QString::fromUtf8(c.message)) << c.source;
    }
    // The order is given by its plain number here and with blanks in the table above; both reach
    // the same two lines.
    EXPECT_EQ(purchaseReturnSource(db(), "CG1").lines.size(), 2);
    EXPECT_EQ(purchaseReturnSource(db(), "CG4新").lines.size(), 2); // 7 of G1, 4 of G2
}

// Follows a partial return from its draft line to the saved header, and checks that the re-issue
// holds the remainder while the first order keeps its own quantities.
TEST_F(ReturnsTest, PartialReturnReissuesWhatIsLeft) {
    addOrder("CG1");
    const ReturnSource s = purchaseReturnSource(db(), "CG1");
    EXPECT_TRUE(addPurchaseReturnLine(db(), "CT1", lineOf(s, "G1"), "3").added);
    // The total comes from the stored lines: 3 of G1 at the order price of 10 makes 30.
    const ReturnTotals t = returnTotals(2, returnLines(db(), 2, "CT1"));
    EXPECT_EQ(t.lines, 1);
    EXPECT_EQ(totalText(t.amount), "30");
    const DocumentSave out = savePurchaseReturn(db(), purchase("CT1", "CG1"));
    ASSERT_TRUE(out.saved) << out.message.toStdString();
    EXPECT_EQ(out.message, "退货完成！");
    // G1 keeps 10 - 3 = 7, and G2, which was not returned, moves over with its full 4.
    EXPECT_EQ(linesOf("1", "CG1新"), (QMap<QString, QString>{{"G1", "7"}, {"G2", "4"}}));
    EXPECT_EQ(linesOf("1", "CG1"), (QMap<QString, QString>{{"G1", "10"}, {"G2", "4"}}));
    // Read from purchase instead of new_purchase, where the person columns come back as names. The
    // re-issue must take over approval, supplier, dates and persons, or it could not serve as an
    // approved order itself.
    const auto re = db().select("SELECT * FROM purchase WHERE purchase_id = 'CG1新'");
    ASSERT_EQ(re.size(), 1);
    EXPECT_EQ(re[0].value("purchase_yon").toString(), "是");
    EXPECT_EQ(re[0].value("purchase_gustomer").toString(), "供应商甲");
    EXPECT_EQ(re[0].value("purchase_ydate").toString(), "2026-03-20");
    EXPECT_EQ(re[0].value("purchase_examdate").toString(), "2026-03-02");
    EXPECT_EQ(re[0].value("purchase_per").toString(), "张三");
    EXPECT_EQ(re[0].value("purchase_examper").toString(), "李四");
    const auto rj = db().select("SELECT * FROM reject WHERE reject_id = 'CT1'");
    ASSERT_EQ(rj.size(), 1);
    // The return points to the order it was made against, not to the re-issue that the same save
    // created.
    EXPECT_EQ(rj[0].value("purchase_id").toString(), "CG1");
    EXPECT_EQ(rj[0].value("reject_invoice").toString(), "FP9");
    EXPECT_EQ(rj[0].value("reject_storeper").toString(), "王五");
    EXPECT_EQ(rj[0].value("reject_date").toString(), "2026-04-01");
}

TEST_F(ReturnsTest, WholeReturnWritesTheReissueHeaderOnly) {
    addOrder("CG1");
    const ReturnSource s = purchaseReturnSource(db(), "CG1");
    // Copies the source lines into return CT1 at their full quantities. Kind 2 is the purchase
    // return.
    returnWholeSource(db(), 2, "CT1", s.lines);
    returnWholeSource(db(), 2, "CT1", s.lines); // replaces, does not double
    EXPECT_EQ(linesOf("2", "CT1"), (QMap<QString, QString>{{"G1", "10"}, {"G2", "4"}}));
    ASSERT_TRUE(savePurchaseReturn(db(), purchase("CT1", "CG1")).saved);
    // Nothing is left of either goods, so no lines with a quantity of 0 are written; the header of
    // the re-issue is still there.
    EXPECT_TRUE(linesOf("1", "CG1新").isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM new_purchase WHERE purchase_id = 'CG1新'"), 1);
}

// Goes two links down a chain: CG1 with 10 and 4 becomes CG1新 with 7 and 4, and returning all 4 of
// G2 leaves CG1新新 with G1 alone.
TEST_F(ReturnsTest, ReturnAgainstAReissueYieldsAFurtherReissue) {
    addOrder("CG1");
    addPurchaseReturnLine(db(), "CT1", lineOf(purchaseReturnSource(db(), "CG1"), "G1"), "3");
    ASSERT_TRUE(savePurchaseReturn(db(), purchase("CT1", "CG1")).saved);
    const ReturnSource again = purchaseReturnSource(db(), "CG1新");
    ASSERT_TRUE(again.found);
    EXPECT_TRUE(addPurchaseReturnLine(db(), "CT2", lineOf(again, "G2"), "4").added);
    ASSERT_TRUE(savePurchaseReturn(db(), purchase("CT2", "CG1新")).saved);
    EXPECT_EQ(linesOf("1", "CG1新新"), (QMap<QString, QString>{{"G1", "7"}}));
    // The first order names the open end of its chain.
    EXPECT_EQ(purchaseReturnSource(db(), "CG1").message, "此单据已退过货，请对【CG1新新】退货！");
}

// The order of the cases matters because they share return CT1. The refused quantities must leave
// no line behind, so that 10 can be added, and only then does the last case meet a duplicate.
TEST_F(ReturnsTest, ReturnLineChecks) {
    addOrder("CG1");
    const QVariantMap g1 = lineOf(purchaseReturnSource(db(), "CG1"), "G1");
    struct Case {
        const char* qty;
        bool added;
        const char* message;
    } cases[] = {
        {"x", false, "对不起，[退货数量]非法！"},
        {"0", false, "对不起，[退货数量]非法！"},
        {"-1", false, "对不起，[退货数量]非法！"},
        {"11", false, "[退货数量]不能大于[采购数量]！"},
        {"10", true, ""}, // the whole line
        {"1", false, "此货品已经在退货明细中，不能重复添加！"},
    };
    // In the last round the goods are already listed with all 10, so a quantity of 1 is answered
    // with the duplicate message and not with the one about the limit.
    for (const Case& c : cases) {
        const LineOutcome o = addPurchaseReturnLine(db(), "CT1", g1, c.qty);
        EXPECT_EQ(o.added, c.added) << c.qty;
        EXPECT_EQ(o.message, QString::fromUtf8(c.message)) << c.qty;
    }
    // The save: without invoice, with a bad date, without lines.
    PurchaseReturn r = purchase("CT1", "CG1");
    // A blank invoice counts as empty. CT1 has its line from the loop, so the missing invoice is
    // the only reason to refuse.
    r.invoice = " ";
    EXPECT_EQ(savePurchaseReturn(db(), r).message, "对不起，发票号不能为空！");
    // The record is built afresh so that the date is its only fault; with the blank invoice still
    // in place the first message would appear again.
    r = purchase("CT1", "CG1");
    r.dateText = "2026-13-01";
    EXPECT_EQ(savePurchaseReturn(db(), r).message, "对不起，退货日期非法！");
    // CT9 has no lines. This refusal comes with an empty message, so a caller must look at saved
    // and cannot take an empty message for success.
    const DocumentSave none = savePurchaseReturn(db(), purchase("CT9", "CG1"));
    EXPECT_FALSE(none.saved);
    EXPECT_TRUE(none.message.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM new_reject"), 0);
}

// The quantity must be above 0 while a price of 0 is allowed, as the last case shows. The limit is
// the wholesale quantity: 6 is refused against the 5 of G1.
TEST_F(ReturnsTest, WholesaleReturnLineChecks) {
    addWholesale("PF1");
    const QVariantMap g1 = lineOf(wholesaleReturnSource(db(), "PF1"), "G1");
    struct Case {
        const char* qty;
        const char* price;
        const char* message;
    } cases[] = {
        {"x", "8", "退货数量 或 退货价格 非法！"}, {"2", "y", "退货数量 或 退货价格 非法！"},
        {"0", "8", "退货数量 或 退货价格 非法！"}, {"2", "-1", "退货数量 或 退货价格 非法！"},
        {"6", "8", "退货数量 不能大于批发数量！"}, {"2", "0", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(addWholesaleReturnLine(db(), "PT1", g1, c.qty, c.price).message,
                  QString::fromUtf8(c.message))
            << c.qty << " " << c.price;
    WholesaleReturn r = wholesale("PT1", "PF1", "");
    EXPECT_EQ(saveWholesaleReturn(db(), r).message, "对不起，【实收金额】不能为空！");
    // Now both the invoice and the amount are missing, and the invoice is the one reported, which
    // fixes the order of the checks.
    r.invoice.clear();
    EXPECT_EQ(saveWholesaleReturn(db(), r).message, "对不起，【发票号】不能为空！");
}

// Follows a wholesale return through its lines, its header, the re-issue and the stock, then
// returns goods against the re-issue to see that the chain does not move goods twice.
TEST_F(ReturnsTest, WholesaleReturnReissuesAndStockFollows) {
    addWholesale("PF1");
    EXPECT_EQ(stock("G1"), 5);
    const ReturnSource s = wholesaleReturnSource(db(), "PF1");
    ASSERT_TRUE(s.found);
    EXPECT_TRUE(addWholesaleReturnLine(db(), "PT1", lineOf(s, "G1"), "2", "8").added);
    const ReturnTotals t = returnTotals(6, returnLines(db(), 6, "PT1"));
    // The total uses the return price: 2 × 8 = 16, not 2 × 12 = 24.
    EXPECT_EQ(totalText(t.amount), "16");
    const QVariantMap line = returnLines(db(), 6, "PT1").first();
    EXPECT_EQ(num(line.value("goods_sale")), "12"); // the wholesale price beside the return price
    EXPECT_EQ(line.value("goods_date").toString(), "2026-01-01");
    // The refunded amount as changed by the user.
    const DocumentSave out = saveWholesaleReturn(db(), wholesale("PT1", "PF1", "15"));
    // The user's 15 is stored as given, although the lines add up to 16.
    ASSERT_TRUE(out.saved) << out.message.toStdString();
    EXPECT_EQ(num(db().scalar("SELECT preject_smoney FROM new_preject WHERE preject_id = 'PT1'")),
              "15");
    EXPECT_EQ(linesOf("5", "PF1新"), (QMap<QString, QString>{{"G1", "3"}, {"G2", "2"}}));
    // The remaining goods keep the wholesale price of 12; the return price of 8 belongs to the
    // returned ones and must not carry over.
    EXPECT_EQ(num(db().scalar("SELECT goods_share FROM new_goods WHERE voucher_id = 'PF1新' AND "
                              "goods_id = 'G1'")),
              "12");
    const auto re = db().select("SELECT * FROM wholesale WHERE wholesale_id = 'PF1新'");
    ASSERT_EQ(re.size(), 1);
    // The re-issue is compared column by column with the wholesale it came from, so a column
    // forgotten when copying is named in the failure.
    for (const char* c : {"wholesale_gustomer", "wholesale_invoice", "wholesale_way",
                          "wholesale_date", "wholesale_per", "wholesale_storeper"})
        EXPECT_EQ(re[0].value(c).toString(),
                  db().select("SELECT * FROM wholesale WHERE wholesale_id = 'PF1'")[0]
                      .value(c)
                      .toString())
            << c;
    // The received amount is copied as it stands, without taking off the refund of 15.
    EXPECT_EQ(num(re[0].value("wholesale_smoney")), "70");
    // The wholesale took 5 out, its return brought 2 back; the re-issue moves nothing.
    EXPECT_EQ(stock("G1"), 7);
    // G2 stays at 10 - 2 = 8, though the re-issue lists 2 of it. If re-issues moved stock, it
    // would be 6.
    EXPECT_EQ(stock("G2"), 8);
    // A return against the re-issue brings its goods back; its own re-issue
    // moves nothing either.
    const ReturnSource again = wholesaleReturnSource(db(), "PF1新");
    ASSERT_TRUE(again.found);
    EXPECT_TRUE(addWholesaleReturnLine(db(), "PT2", lineOf(again, "G1"), "1", "12").added);
    ASSERT_TRUE(saveWholesaleReturn(db(), wholesale("PT2", "PF1新", "12")).saved);
    // One more of G1 comes back, 7 + 1 = 8, while the 2 left on PF1新新 are not taken out again.
    EXPECT_EQ(stock("G1"), 8);
    EXPECT_EQ(stock("G2"), 8);
    EXPECT_EQ(wholesaleReturnSource(db(), "PF1").message, "此单据已退过货，请对【PF1新新】退货！");
}

// A count adopted as the stock base, its lines the stock as it stands,
// taken with a snapshot's save-order mark as the stocktaking takes it.
void countAndAdopt(db::Db& db, const QString& id, const QString& day) {
    // Mark, lines, header and rebuild belong to one unit of work, so a count that fails partway is
    // not left half adopted.
    db::unitOfWork(db, [&] {
        // The mark is taken first because the count's lines and its header both store the same
        // value.
        const qint64 mark = stock::markSnapshot(db, id);
        // Both quantity columns take store_num, so the count agrees with the stock and adopting it
        // changes no quantity.
        db.exec("INSERT INTO new_stalk (stalk_id, stalk_gid, stalk_num1, stalk_num2, stalk_price, "
                "stalk_date, stalk_yxdate, stalk_warehouse, stalk_mark) SELECT :id, store_id, "
                "store_num, store_num, store_price, store_date, store_yxdate, store_warehouse, :m "
                "FROM store",
                {{"id", id}, {"m", mark}});
        // The star in cg marks the adopted count. It is cleared from earlier counts before the new
        // one is inserted, so that one count carries it.
        db.exec("UPDATE new_stalking SET cg = '' WHERE TRIM(cg) = '*'");
        db.insert("new_stalking",
                  {{"stalk_id", id}, {"stalk_date", day}, {"cg", "*"}, {"stalk_mark", mark}});
        // The rebuild comes last because it has to find the new count and its star already in
        // place.
        stock::rebuild(db);
    });
}

// Deleting a return takes its goods back out, and only those: its re-issue
// stays paper beside the wholesale. A return saved before the count leaves
// the count as it was, one saved after it moves what it brought back.
TEST_F(ReturnsTest, AReturnDeletedAfterACountMovesOnlyWhatCameAfterTheCount) {
    // The shelf starts at 10 - 5 = 5 of G1, and the return of 2 below raises it to 7, which is the
    // figure then counted.
    addWholesale("PF1");
    const ReturnSource s = wholesaleReturnSource(db(), "PF1");
    ASSERT_TRUE(addWholesaleReturnLine(db(), "PT1", lineOf(s, "G1"), "2", "12").added);
    ASSERT_TRUE(saveWholesaleReturn(db(), wholesale("PT1", "PF1", "24")).saved);
    EXPECT_EQ(stock("G1"), 7);
    // Counted on the wholesale's day, which its re-issues carry.
    countAndAdopt(db(), "PD1", "2026-02-01");
    // PT1 was saved before the count, so its 2 are already part of the counted 7. Taking them out
    // now would give 5.
    removeDocument(db(), 6, "PT1");
    EXPECT_EQ(stock("G1"), 7);
    EXPECT_EQ(stock("G2"), 8);
    // After the count: the return of 1 against the re-issue, then deleted.
    const ReturnSource again = wholesaleReturnSource(db(), "PF1新");
    ASSERT_TRUE(again.found);
    // This return falls after the count, so it moves stock on top of it: 7 + 1 = 8, and back to 7
    // once it is deleted.
    ASSERT_TRUE(addWholesaleReturnLine(db(), "PT2", lineOf(again, "G1"), "1", "12").added);
    ASSERT_TRUE(saveWholesaleReturn(db(), wholesale("PT2", "PF1新", "12")).saved);
    EXPECT_EQ(stock("G1"), 8);
    // Its goods go out again; its re-issue PF1新新 moves nothing.
    removeDocument(db(), 6, "PT2");
    EXPECT_EQ(stock("G1"), 7);
    EXPECT_EQ(stock("G2"), 8);
    EXPECT_TRUE(stock::differences(db()).isEmpty());
}

// A wholesale of 10 out of 20, returns and deletes in turn: the shelf after
// each step. The wholesale took its goods out once; a return brings back what
// it lists while it stands; a re-issue ("…新") moves nothing while any
// wholesale before it in its chain exists, and stands for its goods once all
// of those are gone. A return is deleted alone (as an older program did) or
// in document management, with its re-issue.
struct ReissueStep {
    // Return adds a line and saves it. RemoveReturn and RemoveWholesale delete that one document
    // through removeDocument, while DeleteReturn uses deleteDocument, which takes the re-issue
    // along.
    enum What { Return, RemoveReturn, DeleteReturn, RemoveWholesale } what;
    const char *number, *source; // the return or wholesale, and a return's source
    // A quantity of G1, the one goods in these sequences; it stays empty for the steps that
    // delete.
    const char* quantity;        // returned
    double shelf;                // the stock after the step
};
// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct ReissueCase {
    const char* name;
    QList<ReissueStep> steps;
};

// GoogleTest finds this function by the parameter's type and prints the name; without it, it would
// show the raw bytes of the struct.
void PrintTo(const ReissueCase& c, std::ostream* os) {
    *os << c.name;
}

// ReturnsTest already brings the test base class, so just the parameter interface is added to it.
class ReissueSequence : public ReturnsTest, public ::testing::WithParamInterface<ReissueCase> {};

TEST_P(ReissueSequence, TheShelfFollowsTheGoodsThatMoved) {
    // 20 come in and PF1 takes 10 out, so each sequence starts with 10 on the shelf.
    addLine(3, "RK0", "G1", "20", "10");
    addHeader(3, "RK0", "2026-01-05");
    addLine(5, "PF1", "G1", "10", "10", "主仓库", "2026-01-01", "12");
    db().insert("new_wholesale", {{"wholesale_id", "PF1"},
                                  {"wholesale_invoice", "FP5"},
                                  {"wholesale_gustomer", "客户乙"},
                                  {"wholesale_smoney", "120"},
                                  {"wholesale_date", "2026-02-01"}});
    db::unitOfWork(db(), [&] { stock::rebuild(db()); });
    ASSERT_EQ(stock("G1"), 10);
    for (const ReissueStep& st : GetParam().steps) {
        // Adds the document number of the step to every failure below, since the same checks run
        // for each step.
        SCOPED_TRACE(st.number);
        switch (st.what) {
        case ReissueStep::Return: {
            // The source is read again for each return, so a second return sees the lines left by
            // the first: 7 after 3 of 10 came back.
            const ReturnSource s = wholesaleReturnSource(db(), st.source);
            ASSERT_TRUE(s.found) << s.message.toStdString();
            ASSERT_TRUE(
                addWholesaleReturnLine(db(), st.number, lineOf(s, "G1"), st.quantity, "12").added);
            // The refund of 1 is just a filled required field; it need not match the lines, and
            // the shelf does not depend on it.
            const DocumentSave out =
                saveWholesaleReturn(db(), wholesale(st.number, st.source, "1"));
            ASSERT_TRUE(out.saved) << out.message.toStdString();
            break;
        }
        case ReissueStep::RemoveReturn:
            removeDocument(db(), 6, st.number);
            break;
        case ReissueStep::DeleteReturn:
            ASSERT_TRUE(deleteDocument(db(), 6, st.number));
            break;
        case ReissueStep::RemoveWholesale:
            removeDocument(db(), 5, st.number);
            break;
        }
        // Checked after each step and not just at the end, because two wrong moves could cancel
        // each other out.
        EXPECT_EQ(stock("G1"), st.shelf);
        EXPECT_TRUE(stock::differences(db()).isEmpty());
    }
}

// The shelf is 20 less what the standing wholesale took, plus the standing returns. After returns
// of 3 and 2 it is 10 + 3 + 2 = 15, and without the first return 12. When PF1 and the returns are
// gone, the first re-issue left in the chain counts instead: PF1新 with 7 gives 13, PF1新新 with 5
// gives 15, and a third one with 4 gives 16.
INSTANTIATE_TEST_SUITE_P(
    Returns, ReissueSequence,
    ::testing::Values(ReissueCase{"TheReturnDeleted",
                                  {{ReissueStep::Return, "PT1", "PF1", "3", 13},
                                   {ReissueStep::RemoveReturn, "PT1", "", "", 10}}},
                      ReissueCase{"AReturnAgainstTheReissue",
                                  {{ReissueStep::Return, "PT1", "PF1", "3", 13},
                                   {ReissueStep::Return, "PT2", "PF1新", "2", 15}}},
                      ReissueCase{"TheFirstReturnDeletedAfterTheSecond",
                                  {{ReissueStep::Return, "PT1", "PF1", "3", 13},
                                   {ReissueStep::Return, "PT2", "PF1新", "2", 15},
                                   {ReissueStep::RemoveReturn, "PT1", "", "", 12}}},
                      // The re-issue outlives its wholesale: it is the wholesale of 7 then.
                      ReissueCase{"TheWholesaleDeletedAfterItsReturn",
                                  {{ReissueStep::Return, "PT1", "PF1", "3", 13},
                                   {ReissueStep::RemoveReturn, "PT1", "", "", 10},
                                   {ReissueStep::RemoveWholesale, "PF1", "", "", 13}}},
                      // PF1新新 stays paper while PF1 stands, PF1新 deleted or not.
                      ReissueCase{"TheSecondReturnDeletedAloneThenTheFirstWithItsReissue",
                                  {{ReissueStep::Return, "PT1", "PF1", "3", 13},
                                   {ReissueStep::Return, "PT2", "PF1新", "2", 15},
                                   {ReissueStep::RemoveReturn, "PT2", "", "", 13},
                                   {ReissueStep::DeleteReturn, "PT1", "", "", 10}}},
                      ReissueCase{"BothReturnsDeletedWithTheirReissuesLastFirst",
                                  {{ReissueStep::Return, "PT1", "PF1", "3", 13},
                                   {ReissueStep::Return, "PT2", "PF1新", "2", 15},
                                   {ReissueStep::DeleteReturn, "PT2", "", "", 13},
                                   {ReissueStep::DeleteReturn, "PT1", "", "", 10}}},
                      // Once PF1 goes too, the re-issue after the gap stands for its 5.
                      ReissueCase{"AReissueDeletedWhileItsWholesaleStands",
                                  {{ReissueStep::Return, "PT1", "PF1", "3", 13},
                                   {ReissueStep::Return, "PT2", "PF1新", "2", 15},
                                   {ReissueStep::RemoveReturn, "PT2", "", "", 13},
                                   {ReissueStep::RemoveReturn, "PT1", "", "", 10},
                                   {ReissueStep::RemoveWholesale, "PF1新", "", "", 10},
                                   {ReissueStep::RemoveWholesale, "PF1", "", "", 15}}},
                      // Down a chain of three, each re-issue standing in turn.
                      ReissueCase{"AChainOfThreeWholesalesDeletedInTurn",
                                  {{ReissueStep::Return, "PT1", "PF1", "3", 13},
                                   {ReissueStep::Return, "PT2", "PF1新", "2", 15},
                                   {ReissueStep::Return, "PT3", "PF1新新", "1", 16},
                                   {ReissueStep::RemoveReturn, "PT3", "", "", 15},
                                   {ReissueStep::RemoveReturn, "PT2", "", "", 13},
                                   {ReissueStep::RemoveReturn, "PT1", "", "", 10},
                                   {ReissueStep::RemoveWholesale, "PF1", "", "", 13},
                                   {ReissueStep::RemoveWholesale, "PF1新", "", "", 15},
                                   {ReissueStep::RemoveWholesale, "PF1新新", "", "", 16}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Breaks the save at several points and checks each table it writes to, so that a write outside
// the unit of work would be noticed.
TEST_F(ReturnsTest, FailureHalfwayWritesNothing) {
    addOrder("CG1");
    addPurchaseReturnLine(db(), "CT1", lineOf(purchaseReturnSource(db(), "CG1"), "G1"), "3");
    // Taken after the order was added, because that already created a person row; the save must
    // add nothing to these starting values.
    const int persons = count("SELECT COUNT(*) FROM new_person");
    const QString counter2 = counter("2");
    for (int n : {3, 6, 9}) {
        db().failAfterStatements(n);
        const DocumentSave out = savePurchaseReturn(db(), purchase("CT1", "CG1"));
        // The forced failure is switched off before the checks, which need the database
        // themselves.
        db().failAfterStatements(0);
        EXPECT_FALSE(out.saved) << n;
        EXPECT_TRUE(out.message.startsWith("单据没有保存：")) << out.message.toStdString();
        EXPECT_EQ(count("SELECT COUNT(*) FROM new_reject"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM new_purchase WHERE purchase_id = 'CG1新'"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM new_goods WHERE voucher_id = 'CG1新'"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM new_person"), persons);
        // The number counter is rolled back with the rest, so a failed save uses up no document
        // number.
        EXPECT_EQ(counter("2"), counter2);
    }
    // The draft line of CT1 outlived the failed attempts, so the same return can be saved without
    // entering it again.
    EXPECT_TRUE(savePurchaseReturn(db(), purchase("CT1", "CG1")).saved);
}

// Once an order is returned, its re-issue takes its place wherever open orders are listed, looked
// up or copied.
TEST_F(ReturnsTest, AReturnedOrderIsNoLongerOpen) {
    addOrder("CG1");
    addOrder("CG2");
    auto listed = [&](bool due) {
        QStringList ids;
        for (const QVariantMap& r : db().select(openOrdersSql(due), {{"today", "2026-03-10"}}))
            ids << r.value("purchase_id").toString();
        return ids;
    };
    EXPECT_EQ(listed(false), (QStringList{"CG1", "CG2"}));
    addPurchaseReturnLine(db(), "CT1", lineOf(purchaseReturnSource(db(), "CG1"), "G1"), "3");
    ASSERT_TRUE(savePurchaseReturn(db(), purchase("CT1", "CG1")).saved);
    EXPECT_EQ(listed(false), (QStringList{"CG1新", "CG2"}));
    EXPECT_EQ(listed(true), (QStringList{"CG1新", "CG2"}));
    EXPECT_FALSE(isOpenOrder(db(), "CG1"));
    EXPECT_TRUE(openOrderSupplier(db(), "CG1").isEmpty());
    EXPECT_EQ(openOrderSupplier(db(), "CG1新"), "供应商甲");
    // The result is the number of lines copied. The returned order gives 0 and leaves RK9 empty,
    // so the re-issue can then be copied into it with its 2 lines.
    EXPECT_EQ(copyPurchaseOrder(db(), "CG1", "RK9", clock_.today()), 0);
    EXPECT_EQ(copyPurchaseOrder(db(), "CG1新", "RK9", clock_.today()), 2);
}

TEST_F(ReturnsTest, TwoReturnsAgainstOneSourceOnlyOneIsSaved) {
    addOrder("CG1");
    auto other = secondConnection();
    // Both workstations chose the order while it was open.
    const ReturnSource a = purchaseReturnSource(db(), "CG1");
    // Read before the first return is saved, so this source is out of date by the time it is used.
    // The save therefore has to check the order again and cannot rely on the earlier look.
    const ReturnSource b = purchaseReturnSource(*other, "CG1");
    ASSERT_TRUE(a.found && b.found);
    addPurchaseReturnLine(db(), "CT1", lineOf(a, "G1"), "3");
    addPurchaseReturnLine(*other, "CT2", lineOf(b, "G2"), "1");
    EXPECT_TRUE(savePurchaseReturn(db(), purchase("CT1", "CG1")).saved);
    const DocumentSave second = savePurchaseReturn(*other, purchase("CT2", "CG1"));
    EXPECT_FALSE(second.saved);
    // The message joins the general prefix of a failed save with the text purchaseReturnSource
    // gives for a returned order.
    EXPECT_EQ(second.message, "单据没有保存：此单据已退过货，请对【CG1新】退货！");
    EXPECT_EQ(count("SELECT COUNT(*) FROM new_reject"), 1);
    // Only CT1 is taken off: G1 is 10 - 3 = 7, while G2 keeps its 4 although CT2 had listed 1 of
    // it.
    EXPECT_EQ(linesOf("1", "CG1新"), (QMap<QString, QString>{{"G1", "7"}, {"G2", "4"}}));
}

TEST_F(ReturnsTest, TwoReturnsSavedAtTheSameMomentOneWins) {
    addOrder("CG1");
    const ReturnSource s = purchaseReturnSource(db(), "CG1");
    // Both drafts are written before the threads start, so the threads compete over the save
    // alone.
    addPurchaseReturnLine(db(), "CT1", lineOf(s, "G1"), "3");
    addPurchaseReturnLine(db(), "CT2", lineOf(s, "G2"), "1");
    // The settings and the directory are copied here so that the threads need not touch the
    // fixture's own connection.
    const db::ConnectionSettings settings = db().settings();
    const QString dir = programDir();
    // Each thread counts down once its connection is open and waits for the other, which brings
    // the two saves as close together as possible.
    std::latch start(2);
    DocumentSave out[2];
    auto save = [&](int i) {
        // Each workstation on its own connection, made in its own thread.
        db::Db c(QString("ws%1").arg(i), settings, dir);
        if (!c.open())
            return;
        start.arrive_and_wait();
        // Each thread writes its own element of out, and the results are read after both joins, so
        // no lock is needed.
        out[i] = savePurchaseReturn(c, purchase(i == 0 ? "CT1" : "CT2", "CG1"));
        c.close();
    };
    std::thread a(save, 0), b(save, 1);
    a.join();
    b.join();
    // Unequal means that exactly one was saved. Which one is left open, as it depends on timing.
    EXPECT_NE(out[0].saved, out[1].saved)
        << out[0].message.toStdString() << " / " << out[1].message.toStdString();
    const DocumentSave& refused = out[0].saved ? out[1] : out[0];
    // Only the prefix is compared, because the rest of the text can depend on where the losing
    // save was stopped.
    EXPECT_TRUE(refused.message.startsWith("单据没有保存：")) << refused.message.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM new_reject"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM new_purchase WHERE purchase_id = 'CG1新'"), 1);
}

} // namespace
