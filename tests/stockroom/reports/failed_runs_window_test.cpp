// Tests that a report whose run fails (the server gone) leaves its window showing what it showed
// before: every report window of the back store on the sample salon.
#include <QAbstractButton>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QListWidget>

#include <string>

#include "common/ui/dialogs.h"
#include "sample/generator.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/TMainfrm.h"
#include "stockroom/app/globals_ui.h"
#include "support/core/sample_month.h"
#include "support/report_runs.h"
#include "support/stockroom_env.h"

namespace {

const QDate kLastDay(2026, 12, 15);

// A report command and its window's run.
struct CommandRun {
    const char* command;
    testing_support::ReportRun run;
};
void PrintTo(const CommandRun& c, std::ostream* os) {
    *os << c.run.name;
}

class StockroomFailedRuns : public testing_support::StockroomTest,
                            public testing::WithParamInterface<CommandRun> {
protected:
    void SetUp() override {
        StockroomTest::SetUp();
        if (HasFatalFailure())
            return;
        sample::Options o = testing_support::sampleMonth(kLastDay);
        o.size.stockLines = 800; // documents of every kind, returns among them
        sample::generate(db(), o);
        clock_.setNow(QDateTime(kLastDay, QTime(18, 0)));
    }
};

// A run over the sample's month shows its figures; the next, over another
// period with the server gone (before the run or while it reads), says so in
// a box and leaves every list, field and chart as the first run left them.
TEST_P(StockroomFailedRuns, LeaveTheScreenAsItWas) {
    ASSERT_TRUE(started_);
    ASSERT_TRUE(loginAdmin());
    bool ran = false;
    ui::pushDialogScript([&](QDialog& w) {
        ran = true;
        testing_support::expectFailedRunsLeaveTheScreen(
            w, GetParam().run, DataFrm->ADOConnection1(), messages_, kLastDay);
        w.reject();
    });
    ASSERT_TRUE(Mainfrm->runCommand(QString::fromLatin1(GetParam().command)));
    EXPECT_TRUE(ran);
}

void mainWarehouse(QWidget& w) {
    w.findChild<QComboBox*>("ComboBox1")->setEditText(QStringLiteral("主仓库"));
}
// The lines' conditions, shown by 查询 (which hides them again when shown).
void conditionsShown(QWidget& w) {
    if (w.findChild<QWidget*>("p1")->isHidden())
        w.findChild<QAbstractButton*>("sb_query")->click();
}
void firstGoods(QWidget& w) {
    w.findChild<QListWidget*>("ListBox1")->setCurrentRow(0);
}

const CommandRun kRuns[] = {
    {"S1", {"PurchaseOrders", {"sb_query"}}},
    {"D2", {"ReceiptsRefreshed", {"sb_refresh"}}},
    {"E1", {"PurchaseOrderLines", {"sb_refresh"}}},
    {"N20", {"ReceiptLinesByCondition", {"sb_ok"}, {1}, conditionsShown}},
    {"N22", {"StockBrowse", {"tb_browse"}}},
    {"N11", {"PurchaseGoodsSummary", {"SpeedButton1"}}},
    {"N10", {"PurchaseSupplierSummary", {"SpeedButton1"}}},
    {"N132", {"StockAmounts", {"SpeedButton1"}, {1, 4}, mainWarehouse}},
    {"N103", {"GoodsReceivedLine", {"SpeedButton1"}, {1}, firstGoods}},
    {"N105", {"PurchaseAmountsLine", {"SpeedButton1"}}},
    {"N106", {"PurchaseAmountsBySupplier", {"SpeedButton1"}}},
    {"N138", {"PurchaseReturns", {"SpeedButton3"}}},
    {"N139", {"WholesaleReturns", {"SpeedButton3"}}},
};
INSTANTIATE_TEST_SUITE_P(Reports, StockroomFailedRuns, testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.run.name); });

} // namespace
