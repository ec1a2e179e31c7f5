// Tests of the approval window in both modes.
#include <QDateEdit>
#include <QLabel>
#include <QToolButton>

#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "stockroom/master/master_env.h"
#include "stockroom/stocktaking/TFrmexam.h"
#include "support/core/stock_check.h"

using namespace testing_support;

namespace {

class ExamWindowTest : public testing_support::StockChecked<MasterTest> {};

TEST_F(ExamWindowTest, PurchaseOrders) {
    db().insert("new_purchase", {{"purchase_id", "P1"}, {"purchase_yon", "否"}});
    db().insert("new_purchase", {{"purchase_id", "P2"}, {"purchase_yon", "是"}});
    run<TFrmexam>("N6", [&](TFrmexam& w) {
        EXPECT_EQ(w.windowTitle(), "采购单审批");
        EXPECT_EQ(w.ToolButton1->text(), "审批");
        EXPECT_EQ(w.Panel4->text(), "【 当前共有：1条未审批的单据！ 】");
        EXPECT_EQ(w.DBText1->text(), "P1");
        EXPECT_EQ(w.DateTimePicker1->date(), clock_.today());
        w.DateTimePicker1->setDate(QDate(2026, 7, 8));
        w.ToolButton1->click();
        EXPECT_EQ(w.Panel4->text(), "【 当前共有：0条未审批的单据！ 】");
        w.ToolButton1->click(); // an empty list: nothing
        EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.texts().join("|").toStdString();
    });
    EXPECT_EQ(cell("SELECT purchase_examdate FROM new_purchase WHERE purchase_id = 'P1'"),
              "2026-07-08");
    EXPECT_EQ(cell("SELECT purchase_examper FROM purchase WHERE purchase_id = 'P1'"),
              DataFrm->curuser);
    // The date starts at today again at the next showing.
    run<TFrmexam>("N6", [&](TFrmexam& w) { EXPECT_EQ(w.DateTimePicker1->date(), clock_.today()); });
}

TEST_F(ExamWindowTest, DamageReports) {
    db::unitOfWork(db(), [&] {
        db().insert("new_damage",
                    {{"damage_id", "D1"}, {"damage_yon", "否"}, {"damage_date", "2026-01-01"}});
        stock::applyDocument(db(), "7", "D1", +1);
    });
    run<TFrmexam>("B2", [&](TFrmexam& w) {
        EXPECT_EQ(w.windowTitle(), "预报损单审批/出库");
        EXPECT_EQ(w.ToolButton1->text(), "报损");
        EXPECT_EQ(w.DBText1->text(), "D1");
        w.ToolButton1->click();
        EXPECT_EQ(w.list()->rowCount(), 0);
    });
    EXPECT_EQ(cell("SELECT damage_yon || damage_date FROM new_damage"),
              "是" + clock_.today().toString("yyyy-MM-dd"));
}

} // namespace
