// The partners' window on a real screen: the entry panel of 添加 and 修改 and the search panel of
// 查询 hide the list and the tool bar under them.
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include "screen/back_store_screen.h"
#include "stockroom/master/Tfrm_gys.h"
#include "support/geometry.h"

using namespace testing_support;

namespace {

class EntryPanelsOnScreen : public BackStoreOnScreen {
protected:
    void SetUp() override {
        BackStoreOnScreen::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        for (int i = 1; i <= 30; ++i)
            db().insert("tbl_guest", {{"guestid", QStringLiteral("G%1").arg(i, 3, 10, QChar('0'))},
                                      {"name", QStringLiteral("供应商%1").arg(i)},
                                      {"flag", "1"}});
    }
};

// The pixels of the X screen inside w that are the loud colour its
// neighbours are drawn in.
int loudPixelsOver(const QWidget* w) {
    const QPoint at = w->mapToGlobal(QPoint());
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, at.x(), at.y(), w->width(), w->height())
                            .toImage();
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            n += qRed(p) > 230 && qGreen(p) < 40 && qBlue(p) > 230;
        }
    return n;
}

// 添加, 修改 and 查询 each show their panel at the window's top-left corner,
// over the tool bar and the list's first rows: with the list and the tool
// bar drawn in a loud colour, none of it shows inside the panel.
TEST_F(EntryPanelsOnScreen, EachPanelHidesTheListAndToolBarUnderIt) {
    SkinScope skin;
    Settled settled;
    Tfrm_gys* w = nullptr;
    struct Road {
        const char* button;
        QWidget* Tfrm_gys::*panel;
    };
    const Road roads[] = {{"tb_add", &Tfrm_gys::panel_add},
                          {"tb_modify", &Tfrm_gys::panel_add},
                          {"tb_query", &Tfrm_gys::panel_query}};
    QList<Step> steps{{QStringLiteral("供 应 商 opens"), nullptr,
                       [] { ASSERT_TRUE(Mainfrm->runCommand("N99")); }},
                      {QStringLiteral("the window is up"),
                       [&] {
                           w = qobject_cast<Tfrm_gys*>(QApplication::activeModalWidget());
                           return w && w->adoq_gys->rowCount() == 30 && settled();
                       },
                       [&] {
                           const QString loud = QStringLiteral("background: #ff00ff;");
                           w->tbl_gys->setStyleSheet(QStringLiteral("QTableView { %1 "
                                                                    "alternate-background-color: "
                                                                    "#ff00ff; }")
                                                         .arg(loud));
                           w->findChild<QToolBar*>("ToolBar1")
                               ->setStyleSheet(
                                   QStringLiteral("QToolBar, QToolButton { %1 }").arg(loud));
                       }}};
    for (const Road& r : roads) {
        const QString name = QString::fromLatin1(r.button);
        steps << Step{name + QStringLiteral(" pressed"), [&] { return settled(); },
                      [&, name] { x11::click(w->findChild<QToolButton*>(name)); }}
              << Step{name + QStringLiteral("'s panel is up"),
                      [&, r] { return (w->*r.panel)->isVisible() && settled(); },
                      [&, r, name] {
                          QWidget* panel = w->*r.panel;
                          EXPECT_EQ(panel->pos(), QPoint(0, 0)) << name.toStdString();
                          EXPECT_EQ(loudPixelsOver(panel), 0) << name.toStdString();
                          panel->hide();
                      }};
    }
    steps << Step{QStringLiteral("the window closes"), nullptr, [&] { w->reject(); }};
    runSteps(steps);
}

} // namespace
