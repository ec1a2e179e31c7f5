// Tests of where windows open: never larger than the screen, centred on the main window.
#include <QApplication>
#include <QScreen>

#include "common/ui/window_placement.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;

namespace {

class Placement : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        ui::installWindowPlacement(*qApp);
        ASSERT_TRUE(loginAdmin());
        frm_main->show();
    }
    void TearDown() override {
        ui::removeWindowPlacement(*qApp);
        frm_main->hide();
        FrontdeskTest::TearDown();
    }
    QWidget* open(const char* command) {
        const QList<QWidget*> before = QApplication::topLevelWidgets();
        frm_main->runCommand(command);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != frm_main && !before.contains(w))
                return w;
        for (QWidget* w : frm_main->findChildren<QWidget*>())
            if (w->isWindow() && w->isVisible() && !before.contains(w))
                return w;
        return nullptr;
    }
};

// 档案建立 and 手工考勤 open over the middle of the main window, 开单明细 too,
// each wholly on the screen.
TEST_F(Placement, WindowsOpenCentredOnTheMainWindowAndOnTheScreen) {
    const QRect avail = frm_main->screen()->availableGeometry();
    for (const char* command : {"suiButton11", "N310", "suiButton8"}) {
        QWidget* w = open(command);
        ASSERT_NE(w, nullptr) << command;
        EXPECT_TRUE(avail.contains(w->frameGeometry())) << command;
        const QPoint off = w->frameGeometry().center() - frm_main->frameGeometry().center();
        // Centred, unless that would put part of it off the screen.
        QRect centred(QPoint(), w->frameGeometry().size());
        centred.moveCenter(frm_main->frameGeometry().center());
        if (avail.contains(centred))
            EXPECT_LE(off.manhattanLength(), 4) << command;
        w->close();
    }
}

// A window wider than the screen is made to fit it; its sheet scrolls.
TEST_F(Placement, AWindowWiderThanTheScreenFitsIt) {
    QWidget* w = frontdesk::windows().create(QStringLiteral("Tfrmyysrrbb"), frm_main);
    ASSERT_NE(w, nullptr);
    w->resize(3000, 400);
    w->show();
    const QRect avail = w->screen()->availableGeometry();
    EXPECT_LE(w->frameGeometry().width(), avail.width());
    EXPECT_TRUE(avail.contains(w->frameGeometry()));
    w->close();
    delete w;
}

} // namespace
