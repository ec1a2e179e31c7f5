/*
 * Builds the main window and runs the program clock. The clock reads the wall time once at start
 * and then adds seconds from a monotonic counter, so changing the system time meanwhile does not
 * move it. On destruction that time is written to the system clock, at most once per window.
 * Around this sit the rights gate and the status bar, whose panels also carry the operator's
 * number and name.
 */
#include "frontdesk/core/Tfrm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include "common/platform/clock.h"
#include "common/ui/messages.h"
#include "frontdesk/core/globals.h"

Tfrm_main::Tfrm_main(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frm_main");
    setWindowTitle(QStringLiteral("Velatra美容美发管理系统[前台]"));
    resize(1024, 768);
    buildMenus();
    buildStatusBar();

    // The wall time and the counter are read together because programNow adds the one's progress
    // to the other; a delay between them would stay in the clock as an error.
    startnow = platform::clock().now();
    starttime = startnow.time();
    startMono_ = platform::clock().monotonicMs();
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &Tfrm_main::clocktick);
    Timer2->start();
}

Tfrm_main::~Tfrm_main() {
    setpcclock();
    // Clears the global pointer just when it refers to this window, leaving another instance's
    // pointer intact.
    if (frm_main == this)
        frm_main = nullptr;
}

void Tfrm_main::buildMenus() {
    N3 = menuBar()->addMenu(QStringLiteral("［系统设置］"));
    N3->setObjectName("N3");
    N3->menuAction()->setObjectName("N3");
    N90 = new QAction(QStringLiteral("挂帐管理"), this);
    N90->setObjectName("N90");
    menuBar()->addAction(N90);
}

void Tfrm_main::buildStatusBar() {
    for (int i = 0; i < 5; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("StatusBar1_panel%1").arg(i));
        panels_[i]->setMinimumWidth(i == 0 ? 260 : 120);
        statusBar()->addWidget(panels_[i], i == 0 ? 2 : 1);
    }
    statusBar()->setObjectName("StatusBar1");
    panels_[1]->setText(QStringLiteral("操作员："));
    panels_[4]->setText(QStringLiteral("系统日期：") + startnow.date().toString("yyyy-MM-dd"));
    // The constructor calls this before it sets startnow, so at that point the date comes from
    // today().
    if (!startnow.isValid())
        panels_[4]->setText(QStringLiteral("系统日期：") +
                            platform::clock().today().toString("yyyy-MM-dd"));
}

// operatorNo and operatorName read panels 2 and 3 back, so text set there is data for other
// windows too. An index outside 0 to 4 is ignored.
void Tfrm_main::setPanelText(int panel, const QString& text) {
    if (panel >= 0 && panel < 5)
        panels_[panel]->setText(text);
}

QString Tfrm_main::panelText(int panel) const {
    return panel >= 0 && panel < 5 ? panels_[panel]->text() : QString();
}

// Tells the operator about the refusal itself, so a caller just stops on false.
bool Tfrm_main::setqx(const QString& key) {
    if (frontdesk::keyAllowed(rights, key))
        return true;
    ui::Messages::info(frontdesk::kTitleMgmt, QStringLiteral("对不起，你没有此权限！"), this);
    return false;
}

void Tfrm_main::clocktick() {
    // Seconds of a monotonic counter: a busy GUI thread that misses ticks
    // does not set the clock behind at exit.
    runseconds = qint32((platform::clock().monotonicMs() - startMono_) / 1000);
}

// With a start at 09:00:00 and 3725 seconds run, this gives 10:02:05.
QDateTime Tfrm_main::programNow() const { return startnow.addSecs(runseconds); }

void Tfrm_main::setpcclock() {
    if (clockSet_)
        return;
    // Set before the attempt, so a later call, such as the destructor's, does nothing even if the
    // system refused the time.
    clockSet_ = true;
    // Brings runseconds up to date first; the last timer tick may be a second or more old.
    clocktick();
    platform::clock().setSystemTime(programNow()); // a refusal is ignored
}

void Tfrm_main::showalreadyrunning() {
    ui::Messages::info(frontdesk::kTitleInfoSystem,
                       QStringLiteral("程序'前台收银系统'已经运行了！"), this);
    // Restored first, since raising a window does not undo its minimised state.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// Ends the program even while other windows are open, without waiting for the last one to close.
void Tfrm_main::closeEvent(QCloseEvent* e) {
    e->accept();
    qApp->quit();
}
