// Tests of the windows the back store makes at start: after the login, a re-login and a connect
// again, each works on the live connection.
#include <QWidget>

#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/TMainfrm.h"
#include "stockroom/app/globals_ui.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/app/startup_ui.h"
#include "support/geometry.h"
#include "support/stockroom_env.h"
#include "support/window_sweep.h"

using testing_support::StockroomTest;

namespace {

class StockroomStartWindows : public StockroomTest {
protected:
    void sweep() {
        testing_support::expectEachWorksAsAUser(
            stockroom::startTimeWindowClasses(), stockroom::startWindow,
            [](const QString& cls) { return stockroom::windows().has(cls); }, messages_);
    }
};

TEST_F(StockroomStartWindows, EachWorksAfterTheLoginAReloginAndAConnectAgain) {
    ASSERT_TRUE(started_);
    ASSERT_TRUE(loginAdmin());
    sweep();
    // 注销用户 and the administrator again.
    ui::pushDialogScript([this](QDialog&) { EXPECT_TRUE(loginAdmin()); });
    ASSERT_TRUE(Mainfrm->runCommand("N119"));
    sweep();
    // conn.ini read again and the connection opened again in its place.
    ASSERT_TRUE(DataFrm->connectFromIni());
    sweep();
}

// A window kept from the start opens again with no pick list left open over
// its fields, however it was closed: Escape, 关闭, the frame's close button or
// hide().
TEST_F(StockroomStartWindows, EachOpensAgainWithNoListOpenHoweverItWasClosed) {
    ASSERT_TRUE(started_);
    ASSERT_TRUE(loginAdmin());
    testing_support::expectNoListOpenAfterClosing(
        stockroom::startTimeWindowClasses(), stockroom::startWindow,
        [](const QString& cls) { return stockroom::windows().has(cls); });
}

} // namespace
