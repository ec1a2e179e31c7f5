// Window "Velatra美容美发管理系统[前台]": the front desk's main window.
#include "frontdesk/app/Tfrm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "common/platform/clock.h"
#include "common/platform/program_dir.h"
#include "common/ui/close_rule.h"
#include "common/ui/messages.h"
#include "frontdesk/app/commands.h"
#include "frontdesk/app/globals_ui.h"

Tfrm_main::Tfrm_main(frontdesk::Session& session, QWidget* parent)
    : QMainWindow(parent), session_(session), rights(session.op.rights),
      giftcourse(session.handover.giftcourse), querymode(session.handover.querymode),
      consultmode(session.handover.consultmode), curlsid(session.handover.curlsid) {
    setObjectName("frm_main");
    setWindowTitle(QStringLiteral("Velatra美容美发管理系统[前台]"));
    resize(1024, 768);
    buildMenus();
    buildCentral();
    buildStatusBar();
    refreshCommandStates();

    startnow = platform::clock().now();
    starttime = startnow.time();
    startMono_ = platform::clock().monotonicMs();
    session_.setClock([this] { return programNow(); });
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &Tfrm_main::clocktick);
    Timer2->start();

    // The alarm and the reminders run from the start, before the login.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(60'000);
    connect(Timer1, &QTimer::timeout, this, &Tfrm_main::Timer1Timer);
    Timer1->start();
    Timer4 = new QTimer(this);
    Timer4->setObjectName("Timer4");
    Timer4->setInterval(15'000);
    connect(Timer4, &QTimer::timeout, this, &Tfrm_main::Timer4Timer);
    Timer4->start();
}

Tfrm_main::~Tfrm_main() {
    setpcclock();
    if (frm_main == this)
        frm_main = nullptr;
}

void Tfrm_main::buildStatusBar() {
    // Shop name, an empty spacer, operator number, operator name, date.
    static const int widths[5] = {256, 1, 256, 256, 256};
    statusBar()->setObjectName("sb_ztl");
    for (int i = 0; i < 5; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("sb_ztl_panel%1").arg(i));
        panels_[i]->setAlignment(Qt::AlignCenter);
        panels_[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(panels_[i], i == 1 ? 0 : 1);
    }
}

void Tfrm_main::buildCentral() {
    auto* central = new QWidget(this);
    central->setObjectName("central");
    auto* lay = new QVBoxLayout(central);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    // The banner: banner.png of the program folder when present.
    ff = new QLabel(central);
    ff->setObjectName("ff");
    ff->setAlignment(Qt::AlignCenter);
    ff->hide();
    lay->addWidget(ff);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 6, 8, 6);
    for (const frontdesk::Command& c : frontdesk::commands()) {
        if (c.place != frontdesk::Place::Buttons)
            continue;
        auto* b = new QPushButton(QString::fromUtf8(c.caption), central);
        b->setObjectName(QString::fromUtf8(c.name));
        b->setMinimumHeight(40);
        const QString name = b->objectName();
        connect(b, &QPushButton::clicked, this, [this, name] { runCommand(name); });
        buttons_.insert(name, b);
        row->addWidget(b);
    }
    row->addStretch();
    lay->addLayout(row);

    // The background picture fills the rest of the window.
    Image1 = new QLabel(central);
    Image1->setObjectName("Image1");
    Image1->setScaledContents(true);
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    lay->addWidget(Image1, 1);
    setCentralWidget(central);
}

void Tfrm_main::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    panels_[4]->setText(QStringLiteral("系统日期：") +
                        platform::clock().today().toString("yyyy-MM-dd"));
    for (const char* f : {"background.jpg", "background.png"}) {
        QPixmap pic(platform::programFile(QString::fromLatin1(f)));
        if (!pic.isNull()) {
            Image1->setPixmap(pic);
            break;
        }
    }
    Timer1->setInterval(60'000);
    QPixmap banner(platform::programFile(QStringLiteral("banner.png")));
    if (!banner.isNull()) {
        ff->setPixmap(banner);
        ff->show();
    }
    refreshCommandStates();
}

void Tfrm_main::setPanelText(int panel, const QString& text) {
    if (panel >= 0 && panel < 5)
        panels_[panel]->setText(text);
}

QString Tfrm_main::panelText(int panel) const {
    return panel >= 0 && panel < 5 ? panels_[panel]->text() : QString();
}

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

QDateTime Tfrm_main::programNow() const {
    return startnow.addSecs(runseconds);
}

void Tfrm_main::setpcclock() {
    if (clockSet_)
        return;
    clockSet_ = true;
    clocktick();
    platform::clock().setSystemTime(programNow()); // a refusal is ignored
}

void Tfrm_main::showalreadyrunning() {
    // Before the login the main window is hidden and the login window is the
    // one on screen: bring forward whichever the user can see.
    QWidget* w = QApplication::activeModalWidget();
    if (!w && !isVisible()) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != this) {
                w = top;
                break;
            }
    }
    if (!w)
        w = this;
    ui::Messages::info(frontdesk::kTitleInfoSystem,
                       QStringLiteral("程序'前台收银系统'已经运行了！"), w);
    if (w->isMinimized())
        w->showNormal();
    w->raise();
    w->activateWindow();
}

void Tfrm_main::closeEvent(QCloseEvent* e) {
    // Each window still open goes by its own close rule first: one that stays
    // (a bill with unsaved lines) keeps the program.
    if (!ui::closeShownWindows(this)) {
        e->ignore();
        return;
    }
    e->accept();
    qApp->quit();
}
