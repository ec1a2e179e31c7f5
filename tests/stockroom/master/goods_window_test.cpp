// Tests of the goods window.
#include <QComboBox>
#include <QToolButton>

#include "common/base/money.h"
#include "master_env.h"
#include "stockroom/master/TFrmgoods.h"
#include "stockroom/master/goods_master.h"
#include "stockroom/app/startup_ui.h"

using namespace testing_support;

namespace {

// Drives the goods window through the main window's command E3 and checks what it shows against
// what ends up in tbl_goods and in the lists of units, kinds and brands. A test seeds rows
// straight into the database, then run() opens the window and hands it to a script that fills the
// panel and clicks. Checks after run() read the tables again, so they see what was stored and not
// what the window still holds. messages_ records the message boxes and supplies the answers to
// questions; a test that compares the whole list clears it between steps.
class GoodsTest : public MasterTest {
protected:
    // Fills the edit panel; numbers valid unless a test overrides them.
    static void fill(TFrmgoods& w, const QString& id, const QString& code = "A01",
                     const QString& unit = "瓶", const QString& brand = "雅姿") {
        w.l_id->setText(id);
        w.l_code->setText(code);
        w.l_name->setText("洁面乳" + id);
        // The combo boxes get edit text instead of a chosen index, so a value that is not in the
        // list yet can be entered.
        w.l_kind->setEditText("美容");
        w.l_brand->setEditText(brand);
        w.l_unit->setEditText(unit);
        w.l_stand->setText("100ml");
        w.l_price->setText("12.5");
        w.l_sale->setText("30");
        w.l_place->setText("上海");
        w.l_up->setText("100");
        w.l_down->setText("5");
    }
    // Writes past the window, so none of its checks run and the brand and the unit do not join
    // their lists. Tests call it before run(), so the window finds the rows when it opens.
    void addGoodsRow(const QString& id, const QString& code, const QString& price = "10") {
        db().insert("tbl_goods", {{"goods_id", id},
                                  {"goods_code", code},
                                  {"goods_name", QString("品" + id)},
                                  {"goods_brand", "B"},
                                  {"goods_unit", "盒"},
                                  {"goods_price", price},
                                  {"goods_sale", "20"},
                                  {"goods_limup", "10"},
                                  {"goods_limdown", "1"}});
    }
};

TEST_F(GoodsTest, AddModifyAndDelete) {
    run<TFrmgoods>("E3", [&](TFrmgoods& w) {
        EXPECT_FALSE(w.Panel3->isVisible());
        EXPECT_EQ(w.l_kind->count(), 2);
        w.tb_add->click();
        EXPECT_TRUE(w.Panel3->isVisible());
        fill(w, "G001");
        w.BitBtn1->click();
        // After an add the panel stays open with its values for the next one.
        EXPECT_TRUE(w.Panel3->isVisible());
        EXPECT_EQ(w.l_id->text(), "G001");
        EXPECT_EQ(DataFrm->goods_ado->rowCount(), 1);
        // The added row becomes the current one; the modify and delete steps below work on it
        // without a locate().
        EXPECT_EQ(w.currentGoodsId(), "G001");
        EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.texts().join("|").toStdString();

        w.tb_modify->click();
        // The same BitBtn1 stores an add and a change, and modifying() tells which of the two the
        // open panel stands for.
        EXPECT_TRUE(w.modifying());
        EXPECT_EQ(w.l_price->text(), "12.5");
        w.l_name->setText("洁面乳（新）");
        w.l_id->setText("G002"); // the number may change too
        w.l_down->setFocus();
        QTest::keyClick(w.l_down, Qt::Key_Return); // Enter in 库存下限 stores
        EXPECT_FALSE(w.Panel3->isVisible());

        // The answer has to be queued before the click, because the question is asked and answered
        // inside it.
        messages_.answers = {ui::Answer::Yes};
        w.tb_delete->click();
        EXPECT_EQ(messages_.last(), "你确实想删除【洁面乳（新）】吗？");
        // One row was there before the delete. Had the change from G001 to G002 inserted a second
        // row instead of updating the first, one would be left here.
        EXPECT_EQ(DataFrm->goods_ado->rowCount(), 0);
    });
    EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_goods"), "0");
    // The unit, kind and brand joined their lists.
    EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_unit WHERE unitname = '瓶'"), "1");
    // These values were saved twice, by the add and by the change, so a count of 1 also shows that
    // a known value is not added again.
    EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_kind WHERE kindname = '美容'"), "1");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_brand WHERE brandname = '雅姿'"), "1");
}

TEST_F(GoodsTest, ModifyStoresTheRowItWasLoadedFrom) {
    addGoodsRow("G001", "A1");
    run<TFrmgoods>("E3", [&](TFrmgoods& w) {
        // The modify button loads the dataset's current row, so the row is chosen first. A failed
        // ASSERT inside the script leaves only the script; the checks after run() still execute.
        ASSERT_TRUE(DataFrm->goods_ado->locate("goods_id", "G001"));
        w.tb_modify->click();
        w.l_sale->setText("25.5");
        // The seeded row has an upper limit of 10 and no goods_stand, so the 9 and the 50g read
        // back below can come only from this save.
        w.l_up->setText("9");
        w.l_down->setText("1");
        w.l_stand->setText("50g");
        w.BitBtn1->click();
    });
    const auto row = db().select("SELECT * FROM tbl_goods WHERE goods_id = 'G001'").first();
    // Compared as Money with a fixed number of decimals, so the 25.5 typed in and the stored value
    // give the same text, 25.50, however the column returns it.
    EXPECT_EQ(Money::fromVariant(row.value("goods_sale")).toString(2), "25.50");
    EXPECT_EQ(Money::fromVariant(row.value("goods_limup")).toString(0), "9");
    EXPECT_EQ(row.value("goods_stand").toString(), "50g");
}

TEST_F(GoodsTest, ExistingNumberIsRefusedButItsNewBrandIsAdded) {
    addGoodsRow("G001", "A1");
    run<TFrmgoods>("E3", [&](TFrmgoods& w) {
        w.tb_add->click();
        // Code, unit and brand all differ from the seeded row, so an overwrite of G001 would show
        // in its code and new list entries can be told apart.
        fill(w, "G001", "A9", "支", "新品牌");
        w.BitBtn1->click();
        EXPECT_EQ(messages_.texts(), QStringList{"编号 G001 已经存在!"});
        EXPECT_TRUE(w.Panel3->isVisible());
    });
    // The refusal covers the goods row only: its code is still A1 and not A9, while the brand and
    // the unit typed with it stay in their lists.
    EXPECT_EQ(cell("SELECT goods_code FROM tbl_goods WHERE goods_id = 'G001'"), "A1");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_brand WHERE brandname = '新品牌'"), "1");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_unit WHERE unitname = '支'"), "1");
}

TEST_F(GoodsTest, EmptyCodeStoresTheGoodsWithoutAddingTheUnit) {
    run<TFrmgoods>("E3", [&](TFrmgoods& w) {
        w.tb_add->click();
        // The empty code is what sets this add apart from a normal one. The goods row is stored
        // all the same, but 罐 does not reach the unit list.
        fill(w, "G005", "", "罐");
        w.BitBtn1->click();
    });
    EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_goods WHERE goods_id = 'G005'"), "1");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_unit WHERE unitname = '罐'"), "0");
}

// The field is the object name that findChild() looks up, so it must match the name set in the
// window; the message is the exact text expected for that field.
struct NumberCase {
    const char* field;
    const char* message;
};
// GoodsTest already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class GoodsNumberTest : public GoodsTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(GoodsNumberTest, AFieldThatIsNoNumberIsRefused) {
    run<TFrmgoods>("E3", [&](TFrmgoods& w) {
        w.tb_add->click();
        fill(w, "G009");
        // The other fields keep the valid values from fill(), so this one is the sole reason for a
        // refusal. 1x starts with a digit, so a conversion that stops at the first bad character
        // and takes 1 would be caught.
        w.findChild<QLineEdit*>(GetParam().field)->setText("1x");
        w.BitBtn1->click();
        EXPECT_TRUE(w.Panel3->isVisible());
    });
    // The whole list is compared, so exactly one message may appear for one bad field.
    EXPECT_EQ(messages_.texts(), QStringList{GetParam().message});
    EXPECT_EQ(messages_.shown.first().kind, ui::MsgKind::Warning);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_goods"), "0");
}

// Each case runs as a test of its own with a fresh fixture, so the empty table checked at the end
// holds for every field separately.
INSTANTIATE_TEST_SUITE_P(Fields, GoodsNumberTest,
                         ::testing::Values(NumberCase{"l_sale", "对不起，[售价]非法！"},
                                           NumberCase{"l_price", "对不起，[进价]非法！"},
                                           NumberCase{"l_up", "对不起，[库存上限]非法！"},
                                           NumberCase{"l_down", "对不起，[库存下限]非法！"}));

TEST_F(GoodsTest, SearchByNumberAndCodePrefix) {
    addGoodsRow("G1", "AB1");
    addGoodsRow("G2", "AC2");
    addGoodsRow("G3", "BA3");
    // The percent sign is part of this code; it shows whether the search takes a typed % literally
    // or as a wildcard.
    addGoodsRow("G4", "A%4");
    run<TFrmgoods>("E3", [&](TFrmgoods& w) {
        w.tb_query->click();
        EXPECT_TRUE(w.Panel9->isVisible());
        struct Q {
            const char *id, *code;
            int rows;
        };
        // A finds AB1, AC2 and A%4, which makes 3, and the blanks around it are cut off. Two empty
        // fields find all 4. G2 with B finds none, since both conditions must hold and G2 has the
        // code AC2. A% finds only A%4; as a wildcard it would find 3. The small a finds none, so
        // case counts.
        for (const Q& q : {Q{"", "A", 3}, Q{"", " A ", 3}, Q{"", "", 4}, Q{"G2", "", 1},
                           Q{"G2", "B", 0}, Q{"", "A%", 1}, Q{"", "a", 0}}) {
            w.LabeledEdit5->setText(q.id);
            w.LabeledEdit6->setText(q.code);
            w.BitBtn5->click();
            EXPECT_EQ(DataFrm->goods_ado->rowCount(), q.rows) << q.id << "/" << q.code;
        }
        EXPECT_TRUE(w.Panel9->isVisible()); // the panel stays open
        w.tb_refresh->click();
        // The last search left 0 rows, so 4 shows that refreshing drops the search conditions and
        // does not merely repeat them.
        EXPECT_EQ(DataFrm->goods_ado->rowCount(), 4);
    });
}

TEST_F(GoodsTest, OnlyTheAdministratorSetsTheCostPrice) {
    addGoodsRow("G1", "A1", "10");
    run<TFrmgoods>("E3", [&](TFrmgoods& w) {
        w.tb_price->click();
        ASSERT_TRUE(w.Panel5->isVisible());
        // The panel takes name and price from the current row, here the only one.
        EXPECT_EQ(w.LabeledEdit1->text(), "品G1");
        EXPECT_EQ(w.LabeledEdit2->text(), "10");
        w.LabeledEdit2->setText("abc");
        w.BitBtn3->click();
        EXPECT_EQ(messages_.texts(), QStringList{"进价非法"});
        w.LabeledEdit2->setText("8.25");
        // Storing leaves the panel open, as the refusal before it did, which is why the next click
        // on tb_price hides it.
        w.BitBtn3->click();
        w.tb_price->click(); // a second click hides the panel
        EXPECT_FALSE(w.Panel5->isVisible());
    });
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT goods_price FROM tbl_goods")).toString(2),
              "8.25");
    // The rule refuses anybody else on its own.
    EXPECT_EQ(stockroom::setCostPrice(db(), "G1", "1", false), stockroom::GoodsSave::NoRight);
}

// SetUp() asks logInAdmin() before the test body runs; with false nobody is logged in by the
// fixture and the test logs in its own operator.
class GoodsOperatorTest : public GoodsTest {
protected:
    bool logInAdmin() const override { return false; }
};

TEST_F(GoodsOperatorTest, AnotherOperatorChangesNoCostPriceOnAnyPath) {
    addGoodsRow("G1", "A1", "10");
    ASSERT_TRUE(loginOperator("0101", "李青", QString(40, '1')));
    // Drops whatever the login reported, since the script compares the complete message list.
    messages_.clear();
    // The settings command is the administrator's; the line picker shows the
    // same window to any operator.
    auto* w = qobject_cast<TFrmgoods*>(stockroom::startWindow("TFrmgoods"));
    // The cast gives null if the name started a window of another class; the script below uses w
    // without a further check.
    ASSERT_NE(w, nullptr);
    // The script must be queued before execModal(), which returns only when the dialog is
    // finished.
    ui::pushDialogScript([&](QDialog&) {
        w->tb_price->click();
        EXPECT_FALSE(w->Panel5->isVisible());
        EXPECT_EQ(messages_.texts(), QStringList{"无此权限"});
        w->tb_modify->click();
        EXPECT_TRUE(w->l_price->isReadOnly());
        w->l_sale->setText("22");
        // The panel sends the unchanged cost price of 10 along with the new sale price, and that
        // is no reason to refuse the save.
        w->BitBtn1->click(); // other columns change, the cost price stays
        EXPECT_FALSE(w->Panel3->isVisible());
        // A changed price typed in anyway is refused.
        messages_.clear();
        w->tb_modify->click();
        // Read-only stops typing but not setText(), so the changed price gets past the field and
        // the save itself has to refuse it.
        w->l_price->setText("1");
        w->BitBtn1->click();
        EXPECT_EQ(messages_.texts(), QStringList{"无此权限"});
    });
    ui::execModal(*w);
    const auto row = db().select("SELECT goods_price, goods_sale FROM tbl_goods").first();
    // The first save moved the sale price from 20 to 22; the refused second one left the cost
    // price at 10.
    EXPECT_EQ(Money::fromVariant(row.value("goods_price")).toString(2), "10.00");
    EXPECT_EQ(Money::fromVariant(row.value("goods_sale")).toString(2), "22.00");
}

TEST_F(GoodsTest, UnitWithTrailingBlanksIsKeptOnModify) {
    addGoodsRow("G1", "A1");
    // Set directly in the table, so the blanks are there whatever the window does with a typed
    // unit.
    db().exec("UPDATE tbl_goods SET goods_unit = '盒  '");
    run<TFrmgoods>("E3", [&](TFrmgoods& w) {
        w.tb_modify->click();
        EXPECT_EQ(w.l_unit->currentText(), "盒  ");
        w.BitBtn1->click();
    });
    // Read with scalar() and not with cell(), because cell() trims its result and would hide the
    // loss of the blanks.
    EXPECT_EQ(db().scalar("SELECT goods_unit FROM tbl_goods").toString(), "盒  ");
}

} // namespace

namespace {

TEST_F(GoodsTest, TheBrandListOffersNoRechargeCommissionRule) {
    // The front desk keeps its recharge-commission rules in the brand table.
    db().insert("tbl_brand", {{"brandname", "雅姿"}});
    db().insert("tbl_brand", {{"brandname", "充卡提成0"}, {"cardname", "金卡"}, {"tnum", 5}});
    db().insert("tbl_brand", {{"brandname", "充卡提成1"}});
    // The row above has the rule's name but no cardname; this one has a cardname but does not
    // start with 充卡提成. Both must stay out of the list, so testing only the start of the name or
    // only cardname is not enough.
    db().insert("tbl_brand", {{"brandname", "提成卡"}, {"cardname", "银卡"}});
    run<TFrmgoods>("E3", [&](TFrmgoods& w) {
        QStringList offered;
        // Reads the entries of the combo box itself, since these are what the user can pick.
        for (int i = 0; i < w.l_brand->count(); ++i)
            offered << w.l_brand->itemText(i);
        EXPECT_EQ(offered, QStringList{"雅姿"});
    });
}

} // namespace
