// The back store: the login shows while the windows are created, then the
// main window after a login. Several copies may run at once.
#include <QApplication>

#include "common/ui/db_error.h"
#include "common/ui/hints.h"
#include "common/ui/skin.h"
#include "common/ui/translations.h"
#include "common/ui/window_placement.h"
#include "common/ui/window_stacking.h"
#include "stockroom/app/globals_ui.h"
#include "stockroom/app/startup_ui.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("stockroom"));
    app.setApplicationDisplayName(QStringLiteral("美容院管理系统[后库]"));
    app.setQuitOnLastWindowClosed(false);
    ui::installQtChinese(app);
    ui::installWindowPlacement(app);
    ui::installWindowStacking(app);
    ui::applySkin(app);
    ui::installDbErrorReporter();
    ui::HintSettings hints;
    hints.pauseMs = 0;
    hints.shortPauseMs = 0;
    hints.hidePauseMs = 9999;
    hints.background = QColor(169, 228, 184);
    hints.textColor = QColor(255, 0, 0);
    hints.fontPointSize = 10;
    ui::applyHintSettings(app, hints);

    stockroom::setTerminateHandler([] { QCoreApplication::exit(0); });
    int rc = 0;
    // After a failed connection the program ends at once: no further window.
    if (stockroom::createStartObjects(true) && !stockroom::terminateRequested())
        rc = app.exec();
    stockroom::destroyStartObjects();
    return rc;
}
