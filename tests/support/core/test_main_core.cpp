// The main of the rules test programs: a GUI application without widgets
// (the receipt and print rules paint on QtGui devices).
#include <QGuiApplication>

#include <gtest/gtest.h>

#include "support/core/test_env.h"

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    testing_support::dropServerDatabase();
    return rc;
}
