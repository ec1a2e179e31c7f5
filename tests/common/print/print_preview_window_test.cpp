// Tests of the print preview's window: its print button in sight at the size it opens with.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QToolBar>
#include <QWidget>

#include "common/print/grid_print_ui.h"
#include "common/ui/dialogs.h"
#include "common/ui/skin.h"
#include "common/ui/translations.h"
#include "support/ui_env.h"

namespace {

// As the programs show it: Qt's own texts in Chinese, and the skin, whose
// padded tool buttons make the bar wider than Qt's default window.
class Preview : public testing_support::UiTest {
protected:
    void SetUp() override {
        testing_support::UiTest::SetUp();
        font_ = qApp->font();
        ui::installQtChinese(*qApp);
        ui::applySkin(*qApp);
    }
    void TearDown() override {
        qApp->setStyleSheet(QString());
        qApp->setFont(font_);
        testing_support::UiTest::TearDown();
    }
    QFont font_;
};

// Where a widget of the dialog lies, in the dialog's coordinates.
QRect within(const QWidget* w, const QWidget* dialog) {
    return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size());
}

// Opened as every printout opens it: the print button is shown, inside the
// window, and is the first thing on the tool bar; on a screen with the room
// (1366 × 768) the whole tool bar shows, and the window fits the screen.
TEST_F(Preview, ThePrintButtonIsInSightAtTheOpeningSize) {
    print::Grid g;
    g.titleLines = {QStringLiteral("会员信息")};
    g.headers = {QStringLiteral("会员编号"), QStringLiteral("会员姓名")};
    g.rows = {{"M1", QStringLiteral("张三")}};
    bool reached = false;
    ui::pushDialogScript([&](QDialog& d) {
        reached = true;
        auto* bar = d.findChild<QToolBar*>();
        ASSERT_NE(bar, nullptr);
        QAction* print = nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == QStringLiteral("打印"))
                print = a;
        ASSERT_NE(print, nullptr);
        QWidget* button = bar->widgetForAction(print);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(d.rect().contains(within(button, &d)))
            << within(button, &d).x() << "+" << button->width() << " in " << d.width();
        EXPECT_EQ(bar->actions().value(0), print);
        const QRect screen = d.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(d.frameGeometry()));
        if (screen.width() >= 1366)
            for (QAction* a : bar->actions()) {
                QWidget* w = bar->widgetForAction(a);
                if (w && !a->isSeparator())
                    EXPECT_TRUE(w->isVisible() && d.rect().contains(within(w, &d)))
                        << a->text().toStdString() << " cut at " << d.width();
            }
        d.reject();
    });
    print::previewGrid(g, nullptr);
    EXPECT_TRUE(reached);
}

} // namespace
