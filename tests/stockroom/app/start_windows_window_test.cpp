// Tests of the windows the back store makes at start: after the login, a re-login and a connect
// again, each works on the live connection.
#include <QWidget>

#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/TMainfrm.h"
#include "stockroom/app/globals_ui.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/app/startup_ui.h"
#include "support/stockroom_env.h"
#include "support/window_sweep.h"

using testing_support::StockroomTest;

namespace {

class StockroomStartWindows : public StockroomTest {
protected:
    void sweep() {
        for (const QString& cls : stockroom::startTimeWindowClasses()) {
            SCOPED_TRACE(cls.toStdString());
            QWidget* w = stockroom::startWindow(cls);
            if (!w && !stockroom::windows().has(cls))
                continue; // a class this program does not make at start
            ASSERT_NE(w, nullptr) << "not made at start";
            messages_.clear();
            testing_support::tryWindowAsAUser(w);
            EXPECT_EQ(testing_support::connectionFaults(messages_.texts()), QStringList());
        }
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

} // namespace
