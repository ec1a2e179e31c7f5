#include <QApplication>

#include <gtest/gtest.h>

#include "support/test_env.h"

// Every test program runs with a (offscreen) GUI application, so window tests
// and plain tests share one main.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    testing_support::dropServerDatabase();
    return rc;
}
