// Tests of the opening-stock window: the add panel with Enter, the lists, the prices and 形成数据.
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QTest>
#include <QToolButton>

#include "common/platform/clock.h"
#include "stockroom/master/master_env.h"
#include "stockroom/stocktaking/TFrmfirstdo.h"
#include "support/core/stock_check.h"

using namespace testing_support;

namespace {

// Drives the opening-stock window by clicks and keys and checks its list, panels, messages and the
// database rows behind them. ToolButton1 comes first, as it shows the add panel and sets its
// dates; fill then enters valid values, which a test may spoil before it confirms with Enter in
// the warehouse box or with the button. Changing, repricing and deleting work on the current row
// of the list, so the tests depend on where it stands.
class OpeningWindowTest : public testing_support::StockChecked<MasterTest> {
protected:
    // Sets the widgets by code, so nothing is saved until the test confirms. The expiry has to be
    // given here, because a new entry leaves it blank and is refused that way.
    static void fill(TFrmfirstdo& w, const QString& id) {
        w.l_id->setText(id);
        w.l_code->setText("C" + id);
        w.l_name->setText("货品" + id);
        w.l_kind->setEditText("美容");
        w.l_brand->setEditText("雅姿");
        w.l_unit->setEditText("瓶");
        w.l_price->setText("10");
        w.l_sale->setText("20");
        w.l_up->setText("100");
        w.l_down->setText("1");
        w.l_num->setText("6");
        w.l_warehouse->setEditText("主仓库");
        w.l_yxdate->setDate(platform::clock().today().addYears(2));
    }
};

TEST_F(OpeningWindowTest, AddWithEnterPricesAndForm) {
    db().exec("INSERT INTO tbl_brand (brandname) VALUES ('雅姿')");
    db().exec("INSERT INTO tbl_brand (brandname, cardname) VALUES ('充卡提成1', '金卡')");
    run<TFrmfirstdo>("N94", [&](TFrmfirstdo& w) {
        EXPECT_FALSE(w.Panel3->isVisible());
        EXPECT_EQ(w.l_brand->count(), 1); // no commission rows
        EXPECT_EQ(w.l_kind->count(), 2);
        w.ToolButton1->click();
        EXPECT_TRUE(w.Panel3->isVisible());
        // Produced today; the expiry is left for the user, who must give it.
        EXPECT_EQ(w.l_date->date(), platform::clock().today());
        EXPECT_TRUE(w.l_yxdate->text().trimmed().isEmpty());
        fill(w, "G1");
        // The minimum date stands for a blank field here, so this takes back the expiry that fill
        // has just set.
        w.l_yxdate->setDate(w.l_yxdate->minimumDate());
        QTest::keyClick(w.l_warehouse, Qt::Key_Return);
        EXPECT_EQ(messages_.last(), "对不起，【有效期至】不能为空！");
        EXPECT_EQ(w.list()->rowCount(), 0);
        // Filled again to restore a valid expiry, so that the next message can only be about the
        // sale price.
        fill(w, "G1");
        w.l_sale->setText("x");
        QTest::keyClick(w.l_warehouse, Qt::Key_Return);
        EXPECT_EQ(messages_.last(), "对不起，[售价]非法！");
        w.l_sale->setText("20");
        w.l_code->setFocus();
        QTest::keyClick(w.l_code, Qt::Key_Return); // Enter as Tab
        EXPECT_EQ(w.list()->rowCount(), 0);
        QTest::keyClick(w.l_warehouse, Qt::Key_Return); // Enter in 仓库 confirms
        EXPECT_EQ(w.list()->rowCount(), 1);
        // The panel stays open with the entry still in it, which is why the next Enter sends the
        // same number again.
        EXPECT_TRUE(w.Panel3->isVisible());
        QTest::keyClick(w.l_warehouse, Qt::Key_Return); // the same number again
        EXPECT_EQ(messages_.last(), "编号 G1 已经存在!");
        // The unit saved with the entry is now in the box's list; findText would give -1 for a
        // missing text.
        EXPECT_EQ(w.l_unit->findText("瓶"), 0);

        w.ToolButton8->click();
        EXPECT_TRUE(w.Panel5->isVisible());
        EXPECT_EQ(w.LabeledEdit1->text(), "货品G1");
        // The price goes from 10 to 12. It must reach the catalogue at once and, through the
        // forming, the stocktaking line checked at the end.
        w.LabeledEdit2->setText("12");
        w.SpeedButton3->click();
        EXPECT_EQ(cell("SELECT goods_price FROM tbl_goods WHERE goods_id = 'G1'").toDouble(), 12);

        w.ToolButton3->click();
        EXPECT_EQ(messages_.last(), "操作成功！");
        // Makes the second forming fail, and the window must turn the database error into a
        // message. The injection is turned off right after the click so that it hits nothing else.
        DataFrm->ADOConnection1().failAfterStatements(1);
        w.ToolButton3->click();
        DataFrm->ADOConnection1().failAfterStatements(0);
        EXPECT_EQ(messages_.last(), "为知错误！");
    });
    EXPECT_EQ(cell("SELECT cg FROM new_stalking WHERE stalk_id = '期初'"), "*");
    EXPECT_EQ(cell("SELECT stalk_price FROM new_stalk WHERE stalk_id = '期初'").toDouble(), 12);
}

TEST_F(OpeningWindowTest, ModifySearchAndDelete) {
    run<TFrmfirstdo>("N94", [&](TFrmfirstdo& w) {
        w.ToolButton1->click();
        fill(w, "G1");
        w.SpeedButton2->click();
        fill(w, "H1");
        w.SpeedButton2->click();
        ASSERT_EQ(w.list()->rowCount(), 2);
        // The change panel loads the current row, so the list must stand on G1 before it is
        // opened.
        ASSERT_TRUE(w.list()->locate("goods_id", "G1"));
        w.ToolButton14->click();
        EXPECT_TRUE(w.Panel7->isVisible());
        EXPECT_EQ(w.k_num->text(), "6");
        // The change gives a new number as well, and unlike the add panel this one closes once it
        // is saved.
        w.k_id->setText("G2");
        QTest::keyClick(w.k_warehouse, Qt::Key_Return);
        EXPECT_FALSE(w.Panel7->isVisible());
        EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_goods WHERE goods_id = 'G2'"), "1");

        w.ToolButton9->click();
        w.SpeedButton8->click(); // both empty: nothing
        EXPECT_TRUE(w.Panel9->isVisible());
        // H matches H1 but not G2. The search leaves H1 as the only row, and so it is the one
        // deleted below.
        w.LabeledEdit5->setText("H");
        w.SpeedButton8->click();
        EXPECT_EQ(w.list()->rowCount(), 1);
        EXPECT_FALSE(w.Panel9->isVisible());

        messages_.answers = {ui::Answer::Yes};
        w.ToolButton5->click();
        EXPECT_EQ(messages_.last(), "你确实想删除【货品H1】吗？");
        // Brings back the list without the search, where G2 is the one row left.
        w.ToolButton16->click();
        EXPECT_EQ(w.list()->rowCount(), 1);
    });
    EXPECT_EQ(cell("SELECT COUNT(*) FROM tbl_goods WHERE goods_id = 'H1'"), "0");
}

// A new line's expiry is blank: its calendar opens at today's month, and
// the field stays blank until a day is chosen there.
TEST_F(OpeningWindowTest, TheBlankExpiryOpensItsCalendarAtToday) {
    run<TFrmfirstdo>("N94", [&](TFrmfirstdo& w) {
        w.ToolButton1->click();
        ASSERT_TRUE(w.l_yxdate->text().trimmed().isEmpty());
        QCalendarWidget* calendar = w.l_yxdate->calendarWidget();
        // The arrow at the edit's right end opens the calendar.
        QTest::mouseClick(w.l_yxdate, Qt::LeftButton, {},
                          QPoint(w.l_yxdate->width() - 4, w.l_yxdate->height() / 2));
        ASSERT_TRUE(calendar->isVisible());
        const QDate today = platform::clock().today();
        EXPECT_EQ(calendar->yearShown(), today.year());
        EXPECT_EQ(calendar->monthShown(), today.month());
        // Opening the calendar must not set a date by itself, or an expiry that nobody chose would
        // pass as given.
        EXPECT_TRUE(w.l_yxdate->text().trimmed().isEmpty());
        calendar->window()->hide();
        // A day chosen there is the expiry.
        w.l_yxdate->setDate(today.addYears(2));
        EXPECT_EQ(w.l_yxdate->text(), today.addYears(2).toString("yyyy-MM-dd"));
    });
}

} // namespace
