// Tests of document headers, the line record, person rows, message boxes and the list SQL.
#include <functional>

#include "common/base/money.h"
#include "documents_env.h"
#include "support/ui_env.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/share_class_ui.h"
#include "stockroom/documents/document_kinds.h"
#include "stockroom/documents/stock_documents.h"

using namespace stockroom;
using testing_support::DocumentsTest;

// The record rules seen with their boxes.
class DocumentsWindow : public testing_support::WithUi<DocumentsTest> {};

namespace {

// One row per document kind. The fill function gets a header that already carries its kind, the
// number "N1" and an operator, and assigns the whole values map, so anything put in that map
// beforehand is lost.
struct HeaderCase {
    int kind;
    // Fills a complete header (or one whose first required field is empty).
    std::function<void(DocumentHeader&, bool complete)> fill;
    const char* missing; // the message name when the first required field is empty ("" none)
};

// A fixed day keeps the dated headers independent of the day the tests run on.
const QDate kDay(2026, 6, 15);

// HeaderRecords uses its test parameter as an index into this list, so index 0 is kind 1 and index
// 11 is kind 12. A row added here is run only if the range given to the suite grows with it. Kind
// 7 fills no values: its required field is the document number itself.
std::vector<HeaderCase> headerCases() {
    return {
        {1,
         [](DocumentHeader& h, bool c) {
             // The incomplete form holds one blank instead of an empty text, so this row also
             // shows that a supplier of blanks counts as empty.
             h.values = {{"purchase_gustomer", c ? "供应商甲" : " "},
                         {"purchase_date", kDay},
                         {"purchase_per", "张三"}};
         },
         "供应商名称"},
        {2,
         [](DocumentHeader& h, bool c) {
             h.values = {
                 {"purchase_id", c ? "CG1" : ""}, {"reject_invoice", "F1"}, {"reject_date", kDay}};
         },
         "采购单号"},
        {3,
         [](DocumentHeader& h, bool c) {
             h.values = {{"instore_invoice", c ? "F1" : ""},
                         {"instore_gustomer", "甲"},
                         {"instore_smoney", "12.5"},
                         {"instore_way", "现金"},
                         {"instore_date", kDay}};
         },
         "发票号"},
        {4,
         [](DocumentHeader& h, bool c) {
             h.values = {{"sreject_invoice", "F1"},
                         {"sreject_gustomer", c ? "甲" : ""},
                         {"sreject_smoney", "3"},
                         {"sreject_meno", " 备注 "}};
         },
         "客户名称"},
        {5,
         [](DocumentHeader& h, bool c) {
             // The invoice is filled in both forms; the received amount is the field left out, so
             // the message must name the amount.
             h.values = {{"wholesale_invoice", "F1"}, {"wholesale_smoney", c ? "30" : ""}};
         },
         "实收金额"},
        {6,
         [](DocumentHeader& h, bool c) {
             h.values = {{"preject_invoice", "F1"},
                         {"wholesale_id", c ? "PF1" : ""},
                         {"preject_smoney", "3"}};
         },
         "批发单号"},
        {7, [](DocumentHeader& h, bool c) { h.number = c ? "N1" : ""; }, "报损单号"},
        {8,
         [](DocumentHeader& h, bool c) {
             h.values = {{"prepare_part", c ? "美容部" : ""}};
         },
         "部门"},
        {9,
         [](DocumentHeader& h, bool c) {
             h.values = {{"yreject_part", c ? "美容部" : " "}, {"yreject_reason", "多领"}};
         },
         "部门"},
        {10,
         [](DocumentHeader& h, bool c) {
             h.values = {{"allcate_instr", c ? "二仓" : ""}, {"allcate_outstr", "主仓库"}};
         },
         "调入仓库"},
        {11, [](DocumentHeader&, bool) {}, ""},
        {12,
         [](DocumentHeader& h, bool c) {
             h.values = {{"get_part", c ? "美发部" : ""}};
         },
         "请领部门 "},
    };
}

// The header of a case under number "N1".
DocumentHeader header(const HeaderCase& hc, bool complete) {
    // The number is set before fill runs, which lets kind 7 replace it with an empty one for the
    // incomplete form.
    DocumentHeader h{hc.kind, "N1", {}, "操作员甲"};
    hc.fill(h, complete);
    return h;
}

} // namespace

class HeaderRecords : public DocumentsWindow, public ::testing::WithParamInterface<int> {};

// Runs a header through its whole life for each kind: saved once, refused as a duplicate, deleted
// with its line, and refused again when nothing is left to delete.
TEST_P(HeaderRecords, SaveAppendsOneRowAndRemoveDeletesHeaderAndLines) {
    const HeaderCase hc = headerCases()[size_t(GetParam())];
    const DocumentKind& k = *documentKind(hc.kind);
    // The line is written under the header's kind and number before the header exists. Without it
    // the later check that new_goods is empty would pass even if deletedoc left lines behind.
    addLine(hc.kind, "N1", "G1", "2", "5");
    const SaveOutcome first = saveDocument(db(), header(hc, true));
    ASSERT_TRUE(first.saved) << first.error.toStdString();
    EXPECT_EQ(
        db().scalar("SELECT COUNT(*) FROM " + k.table + " WHERE " + k.idColumn + " = 'N1'").toInt(),
        1);
    // A second header of the same number is refused, with the database's text.
    const SaveOutcome again = saveDocument(db(), header(hc, true));
    EXPECT_FALSE(again.saved);
    EXPECT_FALSE(again.error.isEmpty());
    EXPECT_TRUE(messages_.shown.isEmpty());

    // The number is passed with blanks around it and must still match the stored "N1". The result
    // is a text, "1" for a deletion and "0" for none.
    EXPECT_EQ(deletedoc(db(), hc.kind, " N1 "), "1");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM " + k.table).toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_goods").toInt(), 0);
    // A header that is gone is not deleted a second time.
    QString error;
    EXPECT_EQ(deletedoc(db(), hc.kind, "N1", &error), "0");
    EXPECT_FALSE(error.isEmpty());
}

// Checks that validateHeader and saveDocument agree on the text for a missing field, and that the
// refusal comes before any row is written.
TEST_P(HeaderRecords, AnEmptyRequiredFieldIsNamedAndNothingIsWritten) {
    const HeaderCase hc = headerCases()[size_t(GetParam())];
    // Kind 11 has an empty message name because its header has nothing to leave out; it is skipped
    // here but still takes part in the save and remove test.
    if (QString::fromUtf8(hc.missing).isEmpty())
        GTEST_SKIP() << "no required field";
    const QString expected = "对不起，【" + QString::fromUtf8(hc.missing) + "】不能为空！";
    EXPECT_EQ(validateHeader(header(hc, false)), expected);
    const SaveOutcome out = saveDocument(db(), header(hc, false));
    EXPECT_FALSE(out.saved);
    EXPECT_EQ(out.error, expected);
    // The rules show nothing: the window shows the message, outside any unit of work.
    EXPECT_TRUE(messages_.shown.isEmpty());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM " + documentKind(hc.kind)->table).toInt(), 0);
    // The person row counts too: the incomplete header of kind 1 still names 张三, and a refused
    // save must not leave a row for that name.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_person").toInt(), 0);
}

// The upper end of Range is excluded, so this gives the indexes 0 to 11, matching the twelve rows
// of headerCases.
INSTANTIATE_TEST_SUITE_P(Kinds, HeaderRecords, ::testing::Range(0, 12));

TEST_F(DocumentsWindow, HeadersStoreTrimmedTextsIsoDatesAndUnsetDatesAsNull) {
    const DocumentHeader order{
        1,
        " CG1 ",
        {{"purchase_gustomer", " 供应商甲 "}, {"purchase_date", QDate(2026, 3, 4)}},
        "操作员甲"};
    ASSERT_TRUE(saveDocument(db(), order).saved);
    auto row = db().select("SELECT * FROM new_purchase").value(0);
    EXPECT_EQ(row.value("purchase_id").toString(), "CG1");
    EXPECT_EQ(row.value("purchase_gustomer").toString(), "供应商甲");
    EXPECT_EQ(row.value("purchase_date").toString(), "2026-03-04");
    // The header gave no approval value, yet the row holds 否: a new order starts out unapproved.
    EXPECT_EQ(row.value("purchase_yon").toString(), "否");
    EXPECT_TRUE(row.value("purchase_examdate").isNull());
    EXPECT_TRUE(row.value("purchase_ydate").isNull());

    const DocumentHeader back{4,
                              "FS1",
                              {{"sreject_invoice", "F"},
                               {"sreject_gustomer", "甲"},
                               {"sreject_smoney", "1"},
                               {"sreject_meno", " 留 白 "}},
                              "操作员甲"};
    ASSERT_TRUE(saveDocument(db(), back).saved);
    // The memo keeps its blanks at both ends, whereas the number and the supplier above were
    // trimmed. Trimming all texts alike would break this.
    EXPECT_EQ(db().scalar("SELECT sreject_meno FROM new_sreject").toString(), " 留 白 ");
}

// Kinds 8 and 9 both require a department but treat a single blank differently: it passes for kind
// 8 and counts as empty for kind 9. A shared check for both kinds would change one of them.
TEST_F(DocumentsWindow, APreSaleDepartmentOfOneBlankPassesWhereTheReturnFails) {
    const DocumentHeader presale{8, "YS1", {{"prepare_part", " "}}, "操作员甲"};
    EXPECT_TRUE(validateHeader(presale).isEmpty());
    EXPECT_TRUE(saveDocument(db(), presale).saved);
    const DocumentHeader back{9, "YF1", {{"yreject_part", " "}}, "操作员甲"};
    EXPECT_EQ(validateHeader(back), "对不起，【部门】不能为空！");
    EXPECT_FALSE(saveDocument(db(), back).saved);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_yreject").toInt(), 0);
}

// The amount is filled in but not numeric, so it gets past the check for emptiness and must be
// stopped by the check for a number. The test looks for the field's name in the message, not for
// the full wording.
TEST_F(DocumentsWindow, AnAmountThatIsNoNumberIsRefusedWithItsName) {
    const DocumentHeader r{3,
                           "RK1",
                           {{"instore_invoice", "F"},
                            {"instore_gustomer", "甲"},
                            {"instore_way", "现金"},
                            {"instore_smoney", "十元"}},
                           "操作员甲"};
    EXPECT_TRUE(validateHeader(r).contains("实付金额")) << validateHeader(r).toStdString();
    const SaveOutcome out = saveDocument(db(), r);
    EXPECT_FALSE(out.saved);
    EXPECT_TRUE(out.error.contains("实付金额"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_instore").toInt(), 0);
}

TEST_F(DocumentsWindow, ALineLeavesEmptyOptionalColumnsUnsetAndRefusesASecondOfTheSameGoods) {
    Tgoods g;
    g.voucher_id = "CG1";
    g.voucher_kind = "1";
    g.goods_id = "G1";
    g.goods_name = "爽肤水";
    g.goods_price = "12.5";
    g.goods_date = QDate(2004, 1, 1);
    // save reports success as the text "1" and failure as "0"; the reason for a failure is then
    // read from lastError.
    ASSERT_EQ(g.save(db()), "1") << g.lastError().toStdString();
    auto row = db().select("SELECT * FROM new_goods").value(0);
    EXPECT_TRUE(row.value("goods_num").isNull());
    EXPECT_TRUE(row.value("warehouse").isNull());
    EXPECT_TRUE(row.value("goods_share").isNull());
    EXPECT_EQ(row.value("goods_date").toString(), "2004-01-01");
    EXPECT_TRUE(row.value("goods_yxdate").isNull());
    EXPECT_EQ(Money::fromVariant(row.value("goods_price")).toString(2), "12.50");

    g.warehouse = "二仓"; // another warehouse is the same goods of the document
    EXPECT_EQ(g.save(db()), "0");
    EXPECT_FALSE(g.lastError().isEmpty());
    g.voucher_kind = "3"; // the same goods in a document of another kind is another line
    EXPECT_EQ(g.save(db()), "1");

    // The copy gets a new document number, so it cannot fail as a duplicate; the quantity that is
    // no number is the one thing left to refuse. The two rows counted below are the first line and
    // the one of kind 3.
    Tgoods bad = g;
    bad.voucher_id = "RK9";
    bad.goods_num = "两瓶";
    EXPECT_EQ(bad.save(db()), "0");
    EXPECT_TRUE(bad.lastError().contains("goods_num"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_goods").toInt(), 2);
}

// A person row is looked up by its trimmed names together with the operator. The blanks in the
// second call therefore find row 1 again, while operator 乙 gets a row of its own.
TEST_F(DocumentsWindow, PersonRowsAreSharedByTheSameNamesAndOperator) {
    EXPECT_EQ(personid(db(), "张三", "", "", "甲"), "1");
    EXPECT_EQ(personid(db(), " 张三 ", " ", "", "甲"), "1");
    EXPECT_EQ(personid(db(), "张三", "", "", "乙"), "2");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_person").toInt(), 2);
    // The next id is one more than the greatest, wherever that row stands.
    db().exec("INSERT INTO new_person (person_id, person_per, person_examper, person_storeper, "
              "person_operator) "
              "VALUES ('41', 'a', '', '', ''), ('7', 'b', '', '', '')");
    EXPECT_EQ(personid(db(), "李四", "王五", "赵六", "甲"), "42");
    // The operator defaults to the logged-in user.
    EXPECT_EQ(personid(db(), "李四", "王五", "赵六", "操作员甲"), "43");
    EXPECT_EQ(
        db().scalar("SELECT person_operator FROM new_person WHERE person_id = '43'").toString(),
        "操作员甲");
}

// Joins a showmsg kind with the box it must open and the full text expected when the message
// passed in is "ABC".
struct MsgCase {
    int kind;
    ui::MsgKind shown;
    const char* text;
};

class Showmsg : public DocumentsWindow, public ::testing::WithParamInterface<MsgCase> {};

TEST_P(Showmsg, ShowsTheKindsBoxUnderTheProductTitle) {
    EXPECT_EQ(showmsg(GetParam().kind, "ABC"), GetParam().kind == 4 ? 1 : 0);
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].kind, GetParam().shown);
    EXPECT_EQ(messages_.shown[0].title, "Velatra美容院管理系统");
    EXPECT_EQ(messages_.last(), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Showmsg,
    ::testing::Values(MsgCase{1, ui::MsgKind::Info, "ABC"}, MsgCase{2, ui::MsgKind::Warning, "ABC"},
                      MsgCase{3, ui::MsgKind::Error, "ABC"},
                      MsgCase{4, ui::MsgKind::Info, "你确实想删除【ABC】吗？"},
                      MsgCase{5, ui::MsgKind::Error, "对不起，【ABC】不能为空！"}));

TEST_F(DocumentsWindow, TheDeleteQuestionAnsweredNoGivesZeroAndOtherKindsShowNothing) {
    messages_.answers = {ui::Answer::No};
    EXPECT_EQ(showmsg(4, "ABC"), 0);
    // Kind 9 is unknown, so it gives 0 without opening a box; the single box counted below is the
    // question of kind 4.
    EXPECT_EQ(showmsg(9, "ABC"), 0);
    EXPECT_EQ(messages_.shown.size(), 1);
}

TEST_F(DocumentsWindow, NumberAndDateChecksWarnWithThePreparedText) {
    // The warning text is shared state: isnumber shows whatever msgtext holds at that moment, so
    // it has to be set before the call. Of the three calls below two fail, which gives two boxes.
    DataFrm->msgtext = "对不起,[采购数量]输入非法！";
    EXPECT_TRUE(isnumber("12.5"));
    EXPECT_FALSE(isnumber(""));
    EXPECT_FALSE(isnumber("abc"));
    EXPECT_EQ(messages_.shown.size(), 2);
    EXPECT_EQ(messages_.shown[0].kind, ui::MsgKind::Warning);
    EXPECT_EQ(messages_.last(), "对不起,[采购数量]输入非法！");
    EXPECT_TRUE(isdate("2026-06-15"));
    EXPECT_FALSE(isdate("2026-13-01"));
}

// Kinds 0 and 77 leave the document alone and return "0". Kind 13 deletes from new_instore, the
// table of kind 3, so RK1 is gone after the third call.
TEST_F(DocumentsWindow, DeletedocOfOtherKindsDoesNothing) {
    addHeader(3, "RK1", "2026-01-01");
    EXPECT_EQ(deletedoc(db(), 0, "RK1"), "0");
    EXPECT_EQ(deletedoc(db(), 77, "RK1"), "0");
    EXPECT_EQ(deletedoc(db(), 13, "RK1"), "1");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_instore").toInt(), 0);
}

TEST_F(DocumentsWindow, GridQueriesSelectTheKindsLines) {
    // Both lines carry the number RK1 and differ in kind, so a query that matched the number alone
    // would return two rows instead of one.
    addLine(3, "RK1", "G1", "2", "5");
    addLine(1, "RK1", "G2", "1", "5");
    auto rows = db().select(vougridsql(13), {{"vid", "RK1"}});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("goods_id").toString(), "G1");
    EXPECT_EQ(db().select(vouitemsql(3), {{"vid", "RK1"}}).size(), 1);
    // vouitemsql does not treat 13 as kind 3, although vougridsql does.
    EXPECT_EQ(db().select(vouitemsql(13), {{"vid", "RK1"}}).size(), 0);
    // The statements are executed, not just built, so a wrong table or column name in the SQL of
    // one kind shows up here.
    for (int k = 1; k <= 12; ++k) {
        EXPECT_NO_THROW(db().select(headlistsql(k))) << k;
        // The text of kinditemsql must end inside a WHERE clause, since further conditions are
        // appended to it with AND.
        EXPECT_NO_THROW(db().select(kinditemsql(k) + " AND voucher_id = :v", {{"v", "x"}})) << k;
        EXPECT_NO_THROW(db().select(vougridsql(k), {{"vid", "x"}})) << k;
    }
    EXPECT_TRUE(headlistsql(13).isEmpty());
}
