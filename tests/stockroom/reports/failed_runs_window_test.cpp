// Tests that a report whose run fails (the server gone) leaves its window showing what it showed
// before, marked as the run's before, and answers every press: every report window of the back
// store on the sample salon.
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
#include "stockroom/app/commands.h"
#include "stockroom/app/globals_ui.h"
#include "support/core/sample_month.h"
#include "support/core/server_sessions.h"
#include "support/report_runs.h"
#include "support/stockroom_env.h"
#include "support/window_roads.h"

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

class OnTheSampleMonthsStock : public testing_support::StockroomTest {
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

class StockroomFailedRuns : public OnTheSampleMonthsStock,
                            public testing::WithParamInterface<CommandRun> {};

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

// The server stopped: each press of the run is answered, over the same dates
// and over others, and the month's figures stay marked as the month's; the
// server back, the run goes through.
TEST_P(StockroomFailedRuns, EveryPressIsAnsweredWhileTheServerIsAway) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite has no server that could go away";
    ASSERT_TRUE(started_);
    ASSERT_TRUE(loginAdmin());
    testing_support::ServerSessions server(programDir());
    bool ran = false;
    ui::pushDialogScript([&](QDialog& w) {
        ran = true;
        testing_support::expectEveryPressAnsweredWhileTheServerIsAway(w, GetParam().run, server,
                                                                      messages_, kLastDay);
        w.reject();
    });
    ASSERT_TRUE(Mainfrm->runCommand(QString::fromLatin1(GetParam().command)));
    EXPECT_TRUE(ran);
}

// Every window the back store's commands open: one with date fields whose
// run over the month shows figures keeps none of them under other dates,
// after a run the server failed, without a line naming the month's dates,
// and does not print them.
using StockroomKeptResults = OnTheSampleMonthsStock;
TEST_F(StockroomKeptResults, AreNeverShownAsAnotherPeriodsWithoutAWord) {
    ASSERT_TRUE(started_);
    ASSERT_TRUE(loginAdmin());
    QStringList faults;
    for (const stockroom::Command& c : stockroom::commands()) {
        using stockroom::Action;
        if (c.window.isEmpty() || c.action == Action::Nothing || c.action == Action::Exit ||
            c.action == Action::Relogin || c.action == Action::Resolution)
            continue;
        testing_support::takeRoad([&] { Mainfrm->runCommand(c.name); },
                                  [&](QWidget& w) {
                                      faults << testing_support::keptResultFaults(
                                          w, DataFrm->ADOConnection1(), messages_, kLastDay);
                                  });
    }
    EXPECT_EQ(faults, QStringList());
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
