// The front desk: one copy per session, a modal login, then the main window.
#include <QApplication>

#include "common/platform/single_instance.h"
#include "common/ui/db_error.h"
#include "common/ui/skin.h"
#include "common/ui/translations.h"
#include "common/ui/window_placement.h"
#include "common/ui/window_stacking.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/Tfrm_xtdl.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/startup_ui.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::SingleInstance guard(QStringLiteral("前台收银系统"));
    if (!guard.tryStart())
        return 0; // the running copy shows the notice

    app.setApplicationName(QStringLiteral("frontdesk"));
    app.setApplicationDisplayName(QStringLiteral("Velatra美容美发信息综合管理系统前台[标准版]"));
    app.setQuitOnLastWindowClosed(false);
    ui::installQtChinese(app);
    ui::installWindowPlacement(app);
    ui::installWindowStacking(app);
    ui::applySkin(app);
    ui::installDbErrorReporter();

    frontdesk::createStartObjects();
    QObject::connect(&guard, &platform::SingleInstance::anotherStarted, frm_main,
                     &Tfrm_main::showalreadyrunning);
    frontdesk::createSecondLogin();

    int rc = 0;
    // Without a connection there is nothing to log in to: the boxes have said what to mend.
    if (frontdesk::runLogin()) {
        QObject::connect(frm_main, &QObject::destroyed, &app, &QCoreApplication::quit);
        rc = app.exec();
    }
    // The main window's end sets the PC clock to the program clock.
    frontdesk::destroyStartObjects();
    return rc;
}
