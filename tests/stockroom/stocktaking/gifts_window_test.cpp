// Tests of the gift window: pick, save, the checks and delete, with the stock.
#include <QDateEdit>
#include <QToolButton>

#include "support/core/stock_check.h"
#include "common/base/money.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "stockroom/master/master_env.h"
#include "stockroom/stocktaking/Tfrmgive.h"

using namespace testing_support;

namespace {

// Drives the gift window through its widgets and reads the effect back from the gift grid, the
// messages and the store table. SetUp writes one goods and a receipt of 5 and rebuilds the stock,
// so both tests start from a stock of 5. One test goes through refused entries, a save and a
// delete; the other repeats a number and then searches. Goods must be picked from the stock rows
// before a save, because typed goods text alone is refused.
class GiftWindowTest : public testing_support::StockChecked<MasterTest> {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        db::unitOfWork(db(), [&] {
            db().insert("tbl_goods", {{"goods_id", "G1"},
                                      {"goods_code", "C1"},
                                      {"goods_name", "洁面乳"},
                                      {"goods_unit", "瓶"},
                                      {"goods_price", "10"},
                                      {"goods_sale", "20"}});
            db().insert("new_instore", {{"instore_id", "R1"}, {"instore_date", "2026-01-02"}});
            db().insert("new_goods", {{"voucher_id", "R1"},
                                      {"voucher_kind", "3"},
                                      {"goods_id", "G1"},
                                      {"goods_num", "5"},
                                      {"goods_price", "10"},
                                      {"goods_date", "2026-01-01"},
                                      {"warehouse", "主仓库"}});
            stock::rebuild(db());
        });
    }
    QString stock() {
        return Money::fromVariant(
                   db().scalar("SELECT SUM(store_num) FROM store WHERE store_id = 'G1'"))
            .toString(0);
    }
};

TEST_F(GiftWindowTest, PickSaveAndDelete) {
    // Read before the window opens, so that the number saved with the gift can be told from the
    // one offered after it.
    const QString offered = cell("SELECT voucher_id FROM new_voucher WHERE voucher_kind = '77'");
    run<Tfrmgive>("N123", [&](Tfrmgive& w) {
        EXPECT_EQ(DataFrm->curkind, 77);
        EXPECT_EQ(w.LabeledEdit1->text(), offered);
        EXPECT_EQ(w.stockRows()->rowCount(), 1);
        // Typed without a pick.
        w.LabeledEdit2->setText("张三");
        w.LabeledEdit4->setText("G1");
        w.LabeledEdit6->setText("1");
        w.SpeedButton1->click();
        EXPECT_EQ(messages_.last(), "对不起，【货品信息】不能为空！");
        // Picked by Enter in the code field.
        w.LabeledEdit3->setFocus();
        QTest::keyClick(w.LabeledEdit3, Qt::Key_Return);
        EXPECT_EQ(w.LabeledEdit5->text(), "洁面乳");
        // Six is one more than the stock of 5, so the save is refused; the pick stays valid for
        // the retry with 2.
        w.LabeledEdit6->setText("6");
        w.SpeedButton1->click();
        EXPECT_EQ(messages_.last(), "数量非法！");
        w.LabeledEdit6->setText("2");
        w.SpeedButton1->click();
        EXPECT_EQ(w.gifts()->rowCount(), 1);
        EXPECT_NE(w.LabeledEdit1->text(), offered);
        EXPECT_TRUE(w.LabeledEdit2->text().isEmpty());
        EXPECT_EQ(stock(), "3");

        ASSERT_TRUE(w.gifts()->locate("give_id", offered));
        // The answer is queued before the click, because the question is asked while the click is
        // being handled.
        messages_.answers = {ui::Answer::Yes};
        w.ToolButton3->click();
        EXPECT_EQ(messages_.last(), "你确实想删除【" + offered + "】吗？");
        EXPECT_EQ(w.gifts()->rowCount(), 0);
        EXPECT_EQ(stock(), "5");
    });
    EXPECT_EQ(cell("SELECT COUNT(*) FROM new_goods WHERE voucher_kind = '14'"), "0");
}

TEST_F(GiftWindowTest, DuplicateTypedNumberAndSearch) {
    run<Tfrmgive>("N123", [&](Tfrmgive& w) {
        // Fills the form anew on each call, since a save empties it, and picks the goods through
        // the grid's double click instead of Enter.
        auto give = [&](const QString& number) {
            w.LabeledEdit1->setText(number);
            w.LabeledEdit2->setText("李四");
            w.DBGrid2DblClick();
            w.LabeledEdit6->setText("1");
            w.SpeedButton1->click();
        };
        give("ZS1");
        EXPECT_EQ(w.gifts()->rowCount(), 1);
        give("ZS1");
        EXPECT_EQ(messages_.last(), "记录已经存在不能重复添加！");
        // Only the first gift took a unit, 5 less 1; the refused one must not touch the stock.
        EXPECT_EQ(stock(), "4");
        w.SpeedButton2->click();
        w.LabeledEdit1->setText("ZS1");
        w.DateTimePicker1->setDate(clock_.today());
        w.ToolButton8->click();
        EXPECT_EQ(w.gifts()->rowCount(), 1);
        // No gift has the number ZS9, so the same search finds nothing until ToolButton1 brings
        // the full list back.
        w.LabeledEdit1->setText("ZS9");
        w.ToolButton8->click();
        EXPECT_EQ(w.gifts()->rowCount(), 0);
        w.ToolButton1->click();
        EXPECT_EQ(w.gifts()->rowCount(), 1);
    });
}

} // namespace
