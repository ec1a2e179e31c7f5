// The main of the window test programs: an (offscreen) widget application.
#include <QApplication>

#include <gtest/gtest.h>

#include "common/ui/db_error.h"
#include "common/ui/messages.h"
#include "common/ui/window_placement.h"
#include "common/ui/window_stacking.h"
#include "support/core/test_env.h"
#ifdef SALON_REAL_SCREEN
#include "screen/real_screen.h"
#endif

int main(int argc, char** argv) {
#ifdef SALON_REAL_SCREEN
    // Its own X server and window manager: what only a real screen shows.
    testing_support::startRealScreen();
#endif
    // The offscreen screen as a cashier's: 1366 × 768, the smallest the
    // windows are laid out for (the platform's own default is 800 × 800).
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SALON_TEST_SCREEN);
    QApplication app(argc, argv);
    ui::installDbErrorReporter();
    // Windows open where the programs open them: fitted to the screen,
    // centred on their owner, and above the kept-on-top window they serve.
    ui::installWindowPlacement(app);
    ui::installWindowStacking(app);
    // Every window test enforces it: a box asked for inside an open
    // transaction is refused, and the fixture fails the test that asked.
    ui::Messages::setStrictUnits(true);
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    testing_support::dropServerDatabase();
#ifdef SALON_REAL_SCREEN
    testing_support::stopRealScreen();
#endif
    return rc;
}
