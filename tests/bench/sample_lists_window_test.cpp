// Every list of both programs on the sample salon shows the values behind it: no window keeps
// its rows from sight behind blank cells.
#include <QDateTime>
#include <QWidget>

#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"
#include "sample/generator.h"
#include "stockroom/app/globals_ui.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/app/startup_ui.h"
#include "support/core/sample_month.h"
#include "support/frontdesk_env.h"
#include "support/geometry.h"
#include "support/grid_sweep.h"
#include "support/stockroom_env.h"

namespace lists_on_sample {

const QDate kLastDay(2026, 12, 15);
const QDate kFirstDay = kLastDay.addDays(-30);

// A program as it starts, on the sample salon's month, its clock on the
// month's last day.
template <class Program> class OnTheMonth : public Program {
protected:
    void SetUp() override {
        Program::SetUp();
        if (this->HasFatalFailure())
            return;
        sample::generate(this->db(), testing_support::sampleMonth(kLastDay));
        this->clock_.setNow(QDateTime(kLastDay, QTime(18, 0)));
    }
    static QStringList blankLists(QWidget* w) {
        return testing_support::blankListsAsAUser(w, kFirstDay, kLastDay);
    }
};
using FrontdeskLists = OnTheMonth<testing_support::FrontdeskTest>;
using StockroomLists = OnTheMonth<testing_support::StockroomTest>;

// Each window the front desk can open, its queries run over the month and
// its pick lists opened by typing, shows in some cell of its lists what the
// rows behind them hold.
TEST_F(FrontdeskLists, EveryListShowsItsRows) {
    ASSERT_TRUE(loginAdmin());
    frm_main->show();
    testing_support::expectEachFitsTheScreen(
        frontdesk::windows().names(), frontdesk::startWindow,
        [](const QString& cls) { return frontdesk::windows().create(cls, nullptr); },
        &FrontdeskLists::blankLists);
}

TEST_F(StockroomLists, EveryListShowsItsRows) {
    ASSERT_TRUE(started_);
    ASSERT_TRUE(loginAdmin());
    testing_support::expectEachFitsTheScreen(
        stockroom::windows().names(), stockroom::startWindow,
        [](const QString& cls) { return stockroom::windows().create(cls, nullptr); },
        &StockroomLists::blankLists);
}

} // namespace lists_on_sample
