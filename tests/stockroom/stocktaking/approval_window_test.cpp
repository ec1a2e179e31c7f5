// Tests of the approval window in both modes.
#include <QDateEdit>
#include <QLabel>
#include <QToolButton>

#include "common/base/money.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "stockroom/master/master_env.h"
#include "stockroom/stocktaking/TFrmexam.h"
#include "stockroom/stocktaking/stocktaking.h"
#include "support/core/stock_check.h"

using namespace testing_support;

namespace {

// Drives the approval window as a user does, by its date picker and its button, then checks the
// tables behind it. The code passed to run picks the mode: N6 approves purchase orders, B2 damage
// reports, with their own title and button text. The last test takes a receipt through a whole
// stock count before it opens the window, to check that the day picked there does not change the
// stock.
class ExamWindowTest : public testing_support::StockChecked<MasterTest> {};

TEST_F(ExamWindowTest, PurchaseOrders) {
    db().insert("new_purchase", {{"purchase_id", "P1"}, {"purchase_yon", "否"}});
    // Approved already, so the window must count one open order and not two.
    db().insert("new_purchase", {{"purchase_id", "P2"}, {"purchase_yon", "是"}});
    run<TFrmexam>("N6", [&](TFrmexam& w) {
        EXPECT_EQ(w.windowTitle(), "采购单审批");
        EXPECT_EQ(w.ToolButton1->text(), "审批");
        EXPECT_EQ(w.Panel4->text(), "【 当前共有：1条未审批的单据！ 】");
        EXPECT_EQ(w.DBText1->text(), "P1");
        EXPECT_EQ(w.DateTimePicker1->date(), clock_.today());
        w.DateTimePicker1->setDate(QDate(2026, 7, 8));
        w.ToolButton1->click();
        // The list is read again after the approval, so the count drops from 1 to 0 while the
        // window stays open.
        EXPECT_EQ(w.Panel4->text(), "【 当前共有：0条未审批的单据！ 】");
        w.ToolButton1->click(); // an empty list: nothing
        EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.texts().join("|").toStdString();
    });
    EXPECT_EQ(cell("SELECT purchase_examdate FROM new_purchase WHERE purchase_id = 'P1'"),
              "2026-07-08");
    // Nobody typed a name: the approver comes from the user logged in.
    EXPECT_EQ(cell("SELECT purchase_examper FROM purchase WHERE purchase_id = 'P1'"),
              DataFrm->curuser);
    // The date starts at today again at the next showing.
    run<TFrmexam>("N6", [&](TFrmexam& w) { EXPECT_EQ(w.DateTimePicker1->date(), clock_.today()); });
}

TEST_F(ExamWindowTest, DamageReports) {
    db::unitOfWork(db(), [&] {
        db().insert("new_damage",
                    {{"damage_id", "D1"}, {"damage_yon", "否"}, {"damage_date", "2026-01-01"}});
        // The document is applied to the stock in the unit of work that saves it, as the kept
        // stock has to follow its documents.
        stock::applyDocument(db(), "7", "D1", +1);
    });
    run<TFrmexam>("B2", [&](TFrmexam& w) {
        EXPECT_EQ(w.windowTitle(), "预报损单审批/出库");
        EXPECT_EQ(w.ToolButton1->text(), "报损");
        EXPECT_EQ(w.DBText1->text(), "D1");
        w.ToolButton1->click();
        EXPECT_EQ(w.list()->rowCount(), 0);
    });
    // Flag and date in one text. The picker was left alone, so the report's date goes from
    // 2026-01-01 to today.
    EXPECT_EQ(cell("SELECT damage_yon || damage_date FROM new_damage"),
              "是" + clock_.today().toString("yyyy-MM-dd"));
}

// A count adopted on its day holds the receipt before it; a report of 2
// saved after it takes its goods out once, whatever day the approval's
// picker gives it: the day before the count too.
TEST_F(ExamWindowTest, AReportSavedAfterTheCountStaysOutWhateverTheApprovalDay) {
    const QDate day(2026, 3, 1);
    clock_.setNow(QDateTime(day, QTime(9, 0)));
    db().insert("tbl_goods", {{"goods_id", "G1"}, {"goods_name", "货品G1"}, {"goods_price", "10"}});
    db::unitOfWork(db(), [&] {
        db().insert("new_goods", {{"voucher_id", "R1"},
                                  {"voucher_kind", "3"},
                                  {"goods_id", "G1"},
                                  {"goods_num", "10"},
                                  {"goods_price", "10"},
                                  {"goods_date", "2026-01-01"},
                                  {"goods_yxdate", "2028-01-01"},
                                  {"warehouse", "主仓库"}});
        db().insert("new_instore", {{"instore_id", "R1"}, {"instore_date", "2026-02-20"}});
        stock::applyDocument(db(), "3", "R1", +1);
    });
    // The order matters: starting takes the snapshot of the 10 in stock, computing gives the
    // amount that saving needs, and adopting makes the saved count the base. The count is saved
    // under the snapshot's own day.
    const QString count = stockroom::startStocktaking(db(), day);
    const stockroom::CountResult counted = stockroom::computeStocktaking(db(), count);
    ASSERT_TRUE(counted.done);
    stockroom::saveStocktaking(db(), count, day, "", "", "操作员", counted.amount);
    ASSERT_TRUE(stockroom::adoptStocktaking(db(), count));
    // Saved after the snapshot, so the count does not hold these 2, although the report bears the
    // count's own day.
    db::unitOfWork(db(), [&] {
        db().insert("new_goods", {{"voucher_id", "D1"},
                                  {"voucher_kind", "7"},
                                  {"goods_id", "G1"},
                                  {"goods_num", "2"},
                                  {"goods_price", "10"},
                                  {"goods_date", "2026-01-01"},
                                  {"goods_yxdate", "2028-01-01"},
                                  {"warehouse", "主仓库"}});
        db().insert("new_damage",
                    {{"damage_id", "D1"}, {"damage_yon", "否"}, {"damage_date", "2026-03-01"}});
        stock::applyDocument(db(), "7", "D1", +1);
    });
    const auto shelf = [&] {
        return cell("SELECT SUM(store_num) FROM store WHERE store_id = 'G1'");
    };
    // Out of the stock before the approval already: 10 - 2 = 8. Reading the sum through Money
    // drops its decimals for the comparison.
    EXPECT_EQ(Money::fromString(shelf()).toString(0), "8");
    run<TFrmexam>("B2", [&](TFrmexam& w) {
        // 2026-02-28, the day before the base. By its date alone the report would now fall behind
        // the count and its 2 would come back.
        w.DateTimePicker1->setDate(day.addDays(-1));
        w.ToolButton1->click();
        EXPECT_EQ(w.list()->rowCount(), 0);
        EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.texts().join("|").toStdString();
    });
    EXPECT_EQ(cell("SELECT damage_date FROM new_damage"), "2026-02-28");
    // Still 8: 10 would mean the report had dropped out of the stock, 6 that the approval had
    // taken the goods a second time.
    EXPECT_EQ(Money::fromString(shelf()).toString(0), "8");
}

} // namespace
