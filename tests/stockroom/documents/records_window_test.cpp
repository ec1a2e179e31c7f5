// The record classes: save and remove of every header, the required fields,
// the line record and the person rows.
#include <functional>

#include "common/base/money.h"
#include "documents_env.h"
#include "stockroom/documents/share_class.h"

using namespace stockroom;
using testing_support::DocumentsTest;

namespace {

struct HeaderCase {
    int kind;
    // Fills a complete record under number "N1", saves it and returns the result.
    std::function<QString(db::Db&, bool complete)> save;
    const char* missing; // the message name when the first required field is empty ("" none)
};

const QDate kDay(2026, 6, 15);

std::vector<HeaderCase> headerCases() {
    return {
        {1,
         [](db::Db& d, bool c) {
             tpurchase r;
             r.purchase_id = "N1";
             r.purchase_gustomer = c ? "供应商甲" : " ";
             r.purchase_date = kDay;
             r.purchase_yon = "否";
             r.purchase_per = "1";
             return r.save(d);
         },
         "供应商名称"},
        {2,
         [](db::Db& d, bool c) {
             Treject r;
             r.reject_id = "N1";
             r.purchase_id = c ? "CG1" : "";
             r.reject_invoice = "F1";
             r.reject_date = kDay;
             return r.save(d);
         },
         "采购单号"},
        {3,
         [](db::Db& d, bool c) {
             Tinstore r;
             r.instore_id = "N1";
             r.instore_invoice = c ? "F1" : "";
             r.instore_gustomer = "甲";
             r.instore_smoney = "12.5";
             r.instore_way = "现金";
             r.instore_date = kDay;
             r.instore_kind = "零散入库";
             return r.save(d);
         },
         "发票号"},
        {4,
         [](db::Db& d, bool c) {
             Tsreject r;
             r.sreject_id = "N1";
             r.sreject_invoice = "F1";
             r.sreject_gustomer = c ? "甲" : "";
             r.sreject_smoney = "3";
             r.sreject_meno = " 备注 ";
             return r.save(d);
         },
         "客户名称"},
        {5,
         [](db::Db& d, bool c) {
             Twholesale r;
             r.wholesale_id = "N1";
             r.wholesale_invoice = "F1";
             r.wholesale_smoney = c ? "30" : "";
             return r.save(d);
         },
         "实收金额"},
        {6,
         [](db::Db& d, bool c) {
             Tpreject r;
             r.preject_id = "N1";
             r.preject_invoice = "F1";
             r.wholesale_id = c ? "PF1" : "";
             r.preject_smoney = "3";
             return r.save(d);
         },
         "批发单号"},
        {7,
         [](db::Db& d, bool c) {
             Tdamage r;
             r.damage_id = c ? "N1" : "";
             r.damage_yon = "否";
             return r.save(d);
         },
         "报损单号"},
        {8,
         [](db::Db& d, bool c) {
             Tprepare r;
             r.prepare_id = "N1";
             r.prepare_part = c ? "美容部" : "";
             return r.save(d);
         },
         "部门"},
        {9,
         [](db::Db& d, bool c) {
             Tyreject r;
             r.yreject_id = "N1";
             r.yreject_part = c ? "美容部" : " ";
             r.yreject_reason = "多领";
             return r.save(d);
         },
         "部门"},
        {10,
         [](db::Db& d, bool c) {
             Tallcate r;
             r.allcate_id = "N1";
             r.allcate_instr = c ? "二仓" : "";
             r.allcate_outstr = "主仓库";
             return r.save(d);
         },
         "调入仓库"},
        {11,
         [](db::Db& d, bool) {
             Tadjust r;
             r.adjust_id = "N1";
             return r.save(d);
         },
         ""},
        {12,
         [](db::Db& d, bool c) {
             Tget r;
             r.get_id = "N1";
             r.get_part = c ? "美发部" : "";
             return r.save(d);
         },
         "请领部门 "},
    };
}

} // namespace

class HeaderRecords : public DocumentsTest, public ::testing::WithParamInterface<int> {};

TEST_P(HeaderRecords, SaveAppendsOneRowAndRemoveDeletesHeaderAndLines) {
    const HeaderCase hc = headerCases()[size_t(GetParam())];
    const KindTables t = kindTables(hc.kind);
    addLine(hc.kind, "N1", "G1", "2", "5");
    ASSERT_EQ(hc.save(db(), true), "1");
    EXPECT_EQ(
        db().scalar("SELECT COUNT(*) FROM " + t.table + " WHERE " + t.idColumn + " = 'N1'").toInt(),
        1);
    // A second header of the same number is refused, with the database's text.
    EXPECT_EQ(hc.save(db(), true), "0");
    EXPECT_TRUE(messages_.shown.isEmpty());

    EXPECT_EQ(deletedoc(db(), hc.kind, " N1 "), "1");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM " + t.table).toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_goods").toInt(), 0);
}

TEST_P(HeaderRecords, AnEmptyRequiredFieldIsNamedAndNothingIsWritten) {
    const HeaderCase hc = headerCases()[size_t(GetParam())];
    if (QString::fromUtf8(hc.missing).isEmpty())
        GTEST_SKIP() << "no required field";
    EXPECT_EQ(hc.save(db(), false), "0");
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].kind, ui::MsgKind::Error);
    EXPECT_EQ(messages_.shown[0].title, "Velatra美容院管理系统");
    EXPECT_EQ(messages_.last(), "对不起，【" + QString::fromUtf8(hc.missing) + "】不能为空！");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM " + kindTables(hc.kind).table).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeaderRecords, ::testing::Range(0, 12));

TEST_F(DocumentsTest, HeadersStoreTrimmedTextsIsoDatesAndUnsetDatesAsNull) {
    tpurchase r;
    r.purchase_id = " CG1 ";
    r.purchase_gustomer = " 供应商甲 ";
    r.purchase_date = QDate(2026, 3, 4);
    r.purchase_yon = "否";
    ASSERT_EQ(r.save(db()), "1");
    auto row = db().select("SELECT * FROM new_purchase").value(0);
    EXPECT_EQ(row.value("purchase_id").toString(), "CG1");
    EXPECT_EQ(row.value("purchase_gustomer").toString(), "供应商甲");
    EXPECT_EQ(row.value("purchase_date").toString(), "2026-03-04");
    EXPECT_TRUE(row.value("purchase_examdate").isNull());
    EXPECT_TRUE(row.value("purchase_ydate").isNull());

    Tsreject s;
    s.sreject_id = "FS1";
    s.sreject_invoice = "F";
    s.sreject_gustomer = "甲";
    s.sreject_smoney = "1";
    s.sreject_meno = " 留 白 ";
    ASSERT_EQ(s.save(db()), "1");
    EXPECT_EQ(db().scalar("SELECT sreject_meno FROM new_sreject").toString(), " 留 白 ");
}

TEST_F(DocumentsTest, APreSaleDepartmentOfOneBlankPassesWhereTheReturnFails) {
    Tprepare p;
    p.prepare_id = "YS1";
    p.prepare_part = " ";
    EXPECT_EQ(p.save(db()), "1");
    Tyreject y;
    y.yreject_id = "YF1";
    y.yreject_part = " ";
    EXPECT_EQ(y.save(db()), "0");
    EXPECT_EQ(messages_.last(), "对不起，【部门】不能为空！");
}

TEST_F(DocumentsTest, AnAmountThatIsNoNumberIsRefusedWithItsName) {
    Tinstore r;
    r.instore_id = "RK1";
    r.instore_invoice = "F";
    r.instore_gustomer = "甲";
    r.instore_way = "现金";
    r.instore_smoney = "十元";
    EXPECT_EQ(r.save(db()), "0");
    EXPECT_TRUE(r.lastError().contains("实付金额"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_instore").toInt(), 0);
}

TEST_F(DocumentsTest, ALineLeavesEmptyOptionalColumnsUnsetAndRefusesASecondOfTheSameGoods) {
    Tgoods g;
    g.voucher_id = "CG1";
    g.voucher_kind = "1";
    g.goods_id = "G1";
    g.goods_name = "爽肤水";
    g.goods_price = "12.5";
    g.goods_date = QDate(2004, 1, 1);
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

    Tgoods bad = g;
    bad.voucher_id = "RK9";
    bad.goods_num = "两瓶";
    EXPECT_EQ(bad.save(db()), "0");
    EXPECT_TRUE(bad.lastError().contains("goods_num"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_goods").toInt(), 2);
}

TEST_F(DocumentsTest, PersonRowsAreSharedByTheSameNamesAndOperator) {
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
    EXPECT_EQ(personid(db(), "李四", "王五", "赵六"), "43");
    EXPECT_EQ(
        db().scalar("SELECT person_operator FROM new_person WHERE person_id = '43'").toString(),
        "操作员甲");
}

struct MsgCase {
    int kind;
    ui::MsgKind shown;
    const char* text;
};

class Showmsg : public DocumentsTest, public ::testing::WithParamInterface<MsgCase> {};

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
                      MsgCase{4, ui::MsgKind::Question, "你确实想删除【ABC】吗？"},
                      MsgCase{5, ui::MsgKind::Error, "对不起，【ABC】不能为空！"}));

TEST_F(DocumentsTest, TheDeleteQuestionAnsweredNoGivesZeroAndOtherKindsShowNothing) {
    messages_.answers = {ui::Answer::No};
    EXPECT_EQ(showmsg(4, "ABC"), 0);
    EXPECT_EQ(showmsg(9, "ABC"), 0);
    EXPECT_EQ(messages_.shown.size(), 1);
}

TEST_F(DocumentsTest, NumberAndDateChecksWarnWithThePreparedText) {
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

TEST_F(DocumentsTest, DeletedocOfOtherKindsDoesNothing) {
    addHeader(3, "RK1", "2026-01-01");
    EXPECT_EQ(deletedoc(db(), 0, "RK1"), "0");
    EXPECT_EQ(deletedoc(db(), 77, "RK1"), "0");
    EXPECT_EQ(deletedoc(db(), 13, "RK1"), "1");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM new_instore").toInt(), 0);
}

TEST_F(DocumentsTest, GridQueriesSelectTheKindsLines) {
    addLine(3, "RK1", "G1", "2", "5");
    addLine(1, "RK1", "G2", "1", "5");
    auto rows = db().select(vougridsql(13), {{"vid", "RK1"}});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("goods_id").toString(), "G1");
    EXPECT_EQ(db().select(vouitemsql(3), {{"vid", "RK1"}}).size(), 1);
    EXPECT_EQ(db().select(vouitemsql(13), {{"vid", "RK1"}}).size(), 0);
    for (int k = 1; k <= 12; ++k) {
        EXPECT_NO_THROW(db().select(headlistsql(k))) << k;
        EXPECT_NO_THROW(db().select(kinditemsql(k) + " AND voucher_id = :v", {{"v", "x"}})) << k;
        EXPECT_NO_THROW(db().select(vougridsql(k), {{"vid", "x"}})) << k;
    }
    EXPECT_TRUE(headlistsql(13).isEmpty());
}
