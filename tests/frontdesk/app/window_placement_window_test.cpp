// Tests of where windows open: never larger than the screen, centred on the main window.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "common/ui/dialogs.h"

#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;

namespace {

// The test programs place windows as both programs do (the test main installs it).
class Placement : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(loginAdmin());
        frm_main->show();
    }
    void TearDown() override {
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
    // w lies wholly on the screen, centred on owner unless that would put
    // part of it off the screen.
    static void expectPlaced(const QWidget* w, const QWidget* owner, const char* what) {
        const QRect avail = owner->screen()->availableGeometry();
        EXPECT_TRUE(avail.contains(w->frameGeometry())) << what;
        const QPoint off = w->frameGeometry().center() - owner->frameGeometry().center();
        QRect centred(QPoint(), w->frameGeometry().size());
        centred.moveCenter(owner->frameGeometry().center());
        if (avail.contains(centred))
            EXPECT_LE(off.manhattanLength(), 4) << what;
    }
};

// 档案建立 and 手工考勤 open over the middle of the main window, 开单明细 too,
// each wholly on the screen.
TEST_F(Placement, WindowsOpenCentredOnTheMainWindowAndOnTheScreen) {
    for (const char* command : {"suiButton11", "N310", "suiButton8"}) {
        QWidget* w = open(command);
        ASSERT_NE(w, nullptr) << command;
        expectPlaced(w, frm_main, command);
        w->close();
    }
}

// 档案建立's 新增 opens the registration over the middle of the list, wholly
// on the screen.
TEST_F(Placement, TheRegistrationOpensCentredOnItsList) {
    QWidget* list = open("suiButton11");
    ASSERT_NE(list, nullptr);
    bool shown = false;
    ui::pushDialogScript([&](QDialog& d) {
        shown = d.isVisible();
        expectPlaced(&d, list, "registration");
        d.reject();
    });
    QPushButton* add = list->findChild<QPushButton*>("sb_xz");
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_TRUE(shown);
    list->close();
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
