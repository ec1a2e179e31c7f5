// Tests of the windows the front desk makes at start: after the login, and after a login again,
// each works on the live connection.
#include <QWidget>

#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/app/startup_ui.h"
#include "support/frontdesk_env.h"
#include "support/window_sweep.h"

using testing_support::FrontdeskTest;

namespace {

class StartWindows : public FrontdeskTest {
protected:
    // Every start-time window, tried as a user tries it; fails on any box of
    // a lost or broken connection.
    void sweep() {
        for (const QString& cls : frontdesk::startTimeWindowClasses()) {
            SCOPED_TRACE(cls.toStdString());
            QWidget* w = frontdesk::startWindow(cls);
            if (!w && !frontdesk::windows().has(cls))
                continue; // a class this program does not make at start
            ASSERT_NE(w, nullptr) << "not made at start";
            messages_.clear();
            testing_support::tryWindowAsAUser(w);
            EXPECT_EQ(testing_support::connectionFaults(messages_.texts()), QStringList());
        }
    }
};

TEST_F(StartWindows, EachWorksAfterTheLoginAndAfterALoginAgain) {
    ASSERT_TRUE(loginAdmin());
    sweep();
    // Another login window connects again, as the program's second one did.
    frontdesk::createSecondLogin();
    ASSERT_TRUE(loginAdmin());
    sweep();
    // A connection that was lost meanwhile is opened again at the next use.
    dm->ADOCon().close();
    sweep();
}

} // namespace
