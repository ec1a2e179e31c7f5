// Tests of the gates of the staff money and attendance commands, run from the main window as a
// limited operator.
#include <QApplication>
#include <QDialog>
#include <QEvent>

#include "common/ui/dialogs.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/rights.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;

namespace {

const QString kNoRight = QStringLiteral("对不起，你没有此权限！");

struct GateCase {
    const char* command;
    const char* key; // the right the command asks
    const char* window;
    bool modal;
};

class StaffGate : public FrontdeskTest, public testing::WithParamInterface<GateCase> {
protected:
    // Logs in an operator holding every right but the command's, or every right.
    void loginWith(bool right) {
        QString qx1(65, '1');
        if (!right)
            qx1[frontdesk::rightForKey(QString::fromLatin1(GetParam().key)) - 1] = '0';
        addEmployee("C2", QStringLiteral("收银员"), "pw", QStringLiteral("在职"), qx1);
        ASSERT_TRUE(loginAs("C2", "pw"));
        messages_.clear();
    }
    // Windows of the class, shown or (visible false) all of them, parented or not.
    static int windowsOf(const char* cls, bool visible) {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->inherits(cls) && (!visible || w->isVisible());
        return n;
    }
    static int open(const char* cls) { return windowsOf(cls, true); }
};

TEST_P(StaffGate, RefusedWithoutTheRight) {
    loginWith(false);
    frm_main->runCommand(QString::fromLatin1(GetParam().command));
    EXPECT_EQ(messages_.texts(), QStringList{kNoRight});
    EXPECT_EQ(ui::pendingDialogScripts(), 0);
    EXPECT_EQ(open(GetParam().window), 0);
}

TEST_P(StaffGate, OpensWithTheRight) {
    loginWith(true);
    bool shown = false;
    // The copy the program made at start stays; the opening's own must go.
    const int before = windowsOf(GetParam().window, false);
    if (GetParam().modal)
        ui::pushDialogScript([&](QDialog& d) { shown = d.inherits(GetParam().window); });
    frm_main->runCommand(QString::fromLatin1(GetParam().command));
    EXPECT_FALSE(messages_.texts().contains(kNoRight));
    if (GetParam().modal) {
        EXPECT_TRUE(shown);
        // Freed once it closed: nothing keeps a hidden copy until exit.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(windowsOf(GetParam().window, false), before);
    } else {
        EXPECT_EQ(open(GetParam().window), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, StaffGate,
                         testing::Values(GateCase{"N36", "n27", "Tfrm_empdraw", false},
                                         GateCase{"ToolButton3", "n27", "Tfrm_empdraw", false},
                                         GateCase{"N410", "n55", "Tfrm_hkkq", false},
                                         GateCase{"N27", "n27", "Tfrm_ygjf", true}),
                         [](const auto& info) { return std::string(info.param.command); });

} // namespace
