// Tests of the windows the front desk makes at start: after the login, and after a login again,
// each works on the live connection.
#include <QFile>
#include <QWidget>

#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/app/startup_ui.h"
#include "support/frontdesk_env.h"
#include "support/geometry.h"
#include "support/window_sweep.h"

using testing_support::FrontdeskTest;

namespace {

class StartWindows : public FrontdeskTest {
protected:
    // Every start-time window, tried as a user tries it; fails on any box of
    // a lost or broken connection.
    void sweep() {
        testing_support::expectEachWorksAsAUser(
            frontdesk::startTimeWindowClasses(), frontdesk::startWindow,
            [](const QString& cls) { return frontdesk::windows().has(cls); }, messages_);
    }
};

TEST_F(StartWindows, EachWorksAfterTheLoginAndAfterALoginAgain) {
    ASSERT_TRUE(loginAdmin());
    sweep();
    // Another login window connects again, as the program's second one did.
    frontdesk::createSecondLogin();
    ASSERT_TRUE(loginAdmin());
    sweep();
    // A connection that was lost meanwhile is opened again at the next use.
    dm->ADOCon().close();
    sweep();
}

// A window kept from the start opens again with no pick list left open over
// its fields, however it was closed: Escape, 关闭, the frame's close button or
// hide().
TEST_F(StartWindows, EachOpensAgainWithNoListOpenHoweverItWasClosed) {
    ASSERT_TRUE(loginAdmin());
    testing_support::expectNoListOpenAfterClosing(
        frontdesk::startTimeWindowClasses(), frontdesk::startWindow,
        [](const QString& cls) { return frontdesk::windows().has(cls); });
}

// Settings that cannot be opened leave the windows on a closed connection
// that says so at every use; the next good connect serves them again.
TEST_F(StartWindows, AConnectThatFailsLeavesThemOnAClosedConnectionThatSaysSo) {
    ASSERT_TRUE(loginAdmin());
    QFile ini(programDir() + "/databaseconnection.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[connect]\r\nProvider=SQLite\r\nData Source=not-there.sqlite3\r\n");
    ini.close();
    messages_.clear();
    frontdesk::createSecondLogin();
    EXPECT_EQ(messages_.texts(),
              QStringList{QStringLiteral("数据库连接不正确,请您重新设置！\n数据库文件不存在：") +
                          programDir() + "/not-there.sqlite3"});
    EXPECT_FALSE(dm->ADOCon().isOpen());

    QWidget* kinds = frontdesk::startWindow("TDaiJin_F");
    ASSERT_NE(kinds, nullptr);
    messages_.clear();
    testing_support::tryWindowAsAUser(kinds);
    ASSERT_FALSE(messages_.shown.isEmpty());
    EXPECT_TRUE(messages_.last().contains(QStringLiteral("数据库文件不存在")))
        << messages_.last().toStdString();
    EXPECT_FALSE(QFile::exists(programDir() + "/not-there.sqlite3"));

    writeIni("databaseconnection.ini", iniExtra());
    frontdesk::createSecondLogin();
    ASSERT_TRUE(loginAdmin());
    sweep();
}

} // namespace
