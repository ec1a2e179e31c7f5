#include <QApplication>

#include <gtest/gtest.h>

#include "common/ui/messages.h"
#include "support/test_env.h"

// Every test program runs with a (offscreen) GUI application, so window tests
// and plain tests share one main.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Every test enforces it: a box asked for inside an open transaction is
    // refused, and the fixture fails the test that asked for it.
    ui::Messages::setStrictUnits(true);
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    testing_support::dropServerDatabase();
    return rc;
}
