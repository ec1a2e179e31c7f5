// Tests of the front desk's start and login: the INI file, the connection, operators and their rights.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

#include "common/platform/single_instance.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/Tfrm_xtdl.h"
#include "frontdesk/app/connection_settings.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/rights.h"
#include "frontdesk/app/startup_ui.h"
#include "support/frontdesk_env.h"

using testing_support::DbTest;
using testing_support::FrontdeskTest;

namespace {

// Exercises the front desk from reading its settings to closing down: INI defaults, starts with
// and without a connection, login outcomes, rights, the program clock and the single-instance
// guard. The tests drive the global windows frm_xtdl and frm_main directly and read the boxes
// shown from messages_. Fixtures for a failing start write the INI file first and only then create
// the start objects, since the connection is tried during that creation. Parameterized tests keep
// their inputs and expected texts in small case structs.
const QString kInfoTitle = QStringLiteral("Velatra美容院信息综合管理系统");

// ---- databaseconnection.ini

struct IniCase {
    const char* name;
    const char* lines;
    const char* shopcode;
    const char* user;
};

// Needs only the program folder and the settings reader, so no front-desk windows are created for
// these cases.
class IniReading : public DbTest, public ::testing::WithParamInterface<IniCase> {};

TEST_P(IniReading, GivesTrimmedValuesAndDefaults) {
    writeIni("databaseconnection.ini", QString::fromUtf8(GetParam().lines));
    frontdesk::FrontdeskSettings s = frontdesk::readFrontdeskSettings(programDir());
    EXPECT_EQ(s.shopcode, QString::fromUtf8(GetParam().shopcode));
    // The user is compared only on SQLite runs; the shop code is compared on every engine.
    if (testing_support::testEngine() == db::Engine::SQLite)
        EXPECT_EQ(s.connection.user, QString::fromUtf8(GetParam().user));
}

// A COMID that is present but empty counts the same as none and gives B. In the last case the
// blanks around X1 are dropped on both sides.
INSTANTIATE_TEST_SUITE_P(Cases, IniReading,
                         ::testing::Values(IniCase{"empty", "COMID=\r\n", "B", "sa"},
                                           IniCase{"missing", "", "B", "sa"},
                                           IniCase{"spaces", "COMID=  X1  \r\nck_name= 主仓库 \r\n", "X1", "sa"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DbTest, MissingIniFileGivesDefaults) {
    frontdesk::FrontdeskSettings s = frontdesk::readFrontdeskSettings(programDir());
    EXPECT_EQ(s.shopcode, "B");
    EXPECT_EQ(s.connection.user, "sa");
    // The warehouse has no fallback value and stays empty, unlike the shop code and the user.
    EXPECT_EQ(s.salewarehouse, "");
}

// ---- start and connection

TEST_F(FrontdeskTest, StartReadsShopCodeAndWarehouses) {
    EXPECT_EQ(frm_main->session().shop.shopcode, "B");
    EXPECT_TRUE(dm->ADOCon().isOpen());
    // The streamed last() is evaluated only if the expectation fails, so it is not called on an
    // empty list.
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
}

class BadIniStart : public FrontdeskTest {
protected:
    void SetUp() override {
        // Calls the UiTest step directly and bypasses FrontdeskTest::SetUp, so that the refused
        // settings are in place before the start objects exist.
        testing_support::UiTest::SetUp();
        QFile f(programDir() + "/databaseconnection.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[connect]\r\nProvider=PostgreSQL\r\nData Source=127.0.0.1:1\r\n");
        // Closing writes out the buffered text before the start reads the file.
        f.close();
        frontdesk::createStartObjects();
    }
};

TEST_F(BadIniStart, ConnectionErrorShownOncePerLoginWindowAndStartGoesOn) {
    // SetUp has already made the first login window. This makes the second, and each reports the
    // failure for itself, hence the count of 2 below.
    frontdesk::createSecondLogin();
    // Under the box's words, what was refused and which file to mend.
    const QString box = QStringLiteral("数据库连接不正确,请您重新设置！\n连接不上数据库服务器 "
                                       "127.0.0.1:1：服务器没有启动，或者地址、端口不对，请改正 ") +
                        programDir() + QStringLiteral("/databaseconnection.ini 中的 Data Source");
    EXPECT_EQ(messages_.texts().count(box), 2) << messages_.texts().join('|').toStdString();
    // This title is not kInfoTitle: it lacks the word 综合.
    EXPECT_EQ(messages_.shown[0].title, QStringLiteral("Velatra美容院信息管理系统"));
    ASSERT_NE(frm_xtdl, nullptr);
    // The login still works as far as it can: the data layer reports the failure.
    messages_.clear();
    frm_xtdl->edt_yhm->setText("1");
    frm_xtdl->edt_mm->setText("x");
    frm_xtdl->aa->click();
    EXPECT_FALSE(frm_xtdl->loggedIn());
    // Exactly one box: the failed login reports once and does not repeat the start's messages,
    // which were cleared above.
    EXPECT_EQ(messages_.shown.size(), 1);
}

// Opening never makes a database: without the settings file, or with a
// SQLite file that is not there, the start says the connection is wrong and
// no file appears.
struct MissingStart {
    const char* name;
    const char* ini;   // nullptr: no databaseconnection.ini
    // Null where the settings name no database file, so there is no path to look for.
    const char* file;  // the file that must not appear, or nullptr
    // A path relative to the program folder. Both the start's box and the later data set's box
    // must end with it.
    const char* named; // what a data set's use later says is missing
};

class StartWithoutDatabase : public FrontdeskTest,
                             public ::testing::WithParamInterface<MissingStart> {
protected:
    void SetUp() override {
        testing_support::UiTest::SetUp();
        // Removed first so that the case without an INI file really has none, whatever the base
        // step left behind.
        QFile::remove(programDir() + "/databaseconnection.ini");
        if (GetParam().ini) {
            // The inner scope closes the file, and so writes it out, before the start objects read
            // it.
            QFile f(programDir() + "/databaseconnection.ini");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(GetParam().ini);
        }
        frontdesk::createStartObjects();
    }
};

// One box is expected, not two, because this fixture does not create the second login window.
TEST_P(StartWithoutDatabase, SaysSoAndMakesNoFile) {
    // The box says under its words what is missing.
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_TRUE(messages_.last().startsWith(QStringLiteral("数据库连接不正确,请您重新设置！\n")));
    EXPECT_TRUE(messages_.last().endsWith(programDir() + "/" + GetParam().named))
        << messages_.last().toStdString();
    // Left alone, the main window's timers run before anyone logs in, and
    // the operator tries a login: each reaches for the connection.
    frm_main->Timer4Timer();
    frm_main->Timer1Timer();
    frm_xtdl->edt_yhm->setText("1");
    frm_xtdl->edt_mm->setText("x");
    // Return in the password field and the click on the button are two separate ways to try the
    // login, and neither may get in.
    QTest::keyClick(frm_xtdl->edt_mm, Qt::Key_Return);
    frm_xtdl->aa->click();
    EXPECT_FALSE(frm_xtdl->loggedIn());
    // Still the single box from the start: the timers and both login attempts must not bring up
    // the connection message again.
    EXPECT_EQ(messages_.texts().filter(QStringLiteral("数据库连接不正确,请您重新设置！")).size(), 1);
    if (GetParam().file) {
        const QString file = programDir() + "/" + GetParam().file;
        // Besides the file itself, the names SQLite gives its write-ahead log, shared memory and
        // rollback journal are checked, and a lock file. Any of these would show that something
        // had tried to create the database.
        for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"})
            EXPECT_FALSE(QFile::exists(file + suffix)) << GetParam().file << suffix;
    }
    EXPECT_FALSE(dm->ADOCon().isOpen());
    // A window's list then says in the data layer's box what is missing.
    messages_.clear();
    // The list was cleared just before, so the message read below can come only from this attempt.
    EXPECT_FALSE(dm->ado_member->tryOpen());
    ASSERT_FALSE(messages_.shown.isEmpty());
    EXPECT_TRUE(messages_.last().endsWith(programDir() + "/" + GetParam().named))
        << messages_.last().toStdString();
}

// folder_missing gives no Provider, yet its Data Source is still taken as a file path. With an
// unknown provider there is no database file to blame, so the INI file is the one named.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartWithoutDatabase,
    ::testing::Values(MissingStart{"no_ini", nullptr, nullptr, "databaseconnection.ini"},
                      MissingStart{"file_missing",
                                   "[connect]\r\nProvider=SQLite\r\nData Source=gone.sqlite3\r\n",
                                   "gone.sqlite3", "gone.sqlite3"},
                      MissingStart{"folder_missing",
                                   "[connect]\r\nData Source=nodir/salon.sqlite3\r\n",
                                   "nodir/salon.sqlite3", "nodir/salon.sqlite3"},
                      MissingStart{"unknown_provider", "[connect]\r\nProvider=Oracle\r\n", nullptr,
                                   "databaseconnection.ini"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- login

struct LoginCase {
    const char* name;
    const char* number;
    const char* password;
    const char* expected; // message, or "" for success
};

class Login : public FrontdeskTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(Login, Outcome) {
    addEmployee("A01", QStringLiteral("李丽"), "Secret", QStringLiteral("在职"), QString(69, '1'));
    // Differs from A01 in status, not in password or rights, so a refusal can be put down to the
    // status alone.
    addEmployee("A02", QStringLiteral("王芳"), "Secret", QStringLiteral("离职"), QString(69, '1'));
    frm_xtdl->edt_yhm->setText(QString::fromUtf8(GetParam().number));
    frm_xtdl->edt_mm->setText(QString::fromUtf8(GetParam().password));
    frm_xtdl->aa->click();
    QString want = QString::fromUtf8(GetParam().expected);
    if (want.isEmpty()) {
        EXPECT_TRUE(frm_xtdl->loggedIn());
        EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
        // The panel shows the stored number, so an entry typed with blanks around it still appears
        // as A01.
        EXPECT_EQ(frm_main->panelText(2), "A01");
        EXPECT_EQ(frm_main->panelText(3), QStringLiteral("李丽"));
    } else {
        EXPECT_FALSE(frm_xtdl->loggedIn());
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.shown[0].text, want);
        EXPECT_EQ(messages_.shown[0].title, kInfoTitle);
    }
}

// Trailing blanks in a password are ignored, so "Secret " gets in, while letter case counts. Two
// blanks are not an empty password to the first test and fail only at the comparison. An operator
// no longer in service gets the same words as an unknown one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Login,
    ::testing::Values(LoginCase{"ok", "A01", "Secret", ""},
                      LoginCase{"number_with_spaces", "  A01 ", "Secret", ""},
                      LoginCase{"password_trailing_space", "A01", "Secret ", ""},
                      LoginCase{"letter_case", "A01", "secret", "密码错误,请核对！"},
                      LoginCase{"unknown", "B99", "Secret", "此用户不存在,请核对！"},
                      LoginCase{"not_in_service", "A02", "Secret", "此用户不存在,请核对！"},
                      LoginCase{"empty_number", "", "Secret", "用户名不能为空"},
                      LoginCase{"empty_password", "A01", "", "密码不能为空"},
                      LoginCase{"blank_password_passes_first_test", "A01", "  ", "密码错误,请核对！"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrontdeskTest, AdministratorGetsEveryRightAndTheSettingsMenus) {
    ASSERT_TRUE(loginAdmin());
    // Entries 0 to 65 inclusive, 66 in all. An administrator is granted them without a rights
    // string.
    for (int i = 0; i <= 65; ++i)
        EXPECT_EQ(frm_main->rights[i], 1) << i;
    EXPECT_TRUE(frm_main->N3->isEnabled());
    // The menu's visibility is tested only if the main window is itself visible.
    EXPECT_TRUE(frm_main->N90->isVisible() || !frm_main->isVisible());
    EXPECT_EQ(frm_main->panelText(0), QStringLiteral("美容美发店"));
}

TEST_F(FrontdeskTest, OperatorLosesSettingsMenusAndShortRightsCountAsNotGranted) {
    QString qx1 = QString(69, '1');
    // Right n is the character at index n - 1, so index 3 holds right 4.
    qx1[3] = '0';           // right 4: 会员开单
    qx1 = qx1.left(30) + "x" + qx1.mid(31, 9); // right 31 not a digit; 40 digits in all
    addEmployee("C1", QStringLiteral("收银员"), "pw", QStringLiteral("在职"), qx1);
    // Changed after the start and before the login, so the values expected below must have been
    // read since the start. The blanks around 123 show that the phone number is trimmed.
    db().exec("UPDATE tbl_srmm SET telephone = ' 123 ', address = '北京路', remark = '欢迎'");
    ASSERT_TRUE(loginAs("C1", "pw"));
    EXPECT_FALSE(frm_main->N3->isEnabled());
    EXPECT_FALSE(frm_main->N90->isVisible());
    EXPECT_EQ(frm_main->rights[1], 1);
    EXPECT_EQ(frm_main->rights[4], 0);
    EXPECT_EQ(frm_main->rights[31], 0);
    // The string ends at right 40, so 41 and 65 have no digit and count as refused.
    EXPECT_EQ(frm_main->rights[41], 0);
    EXPECT_EQ(frm_main->rights[65], 0);
    EXPECT_EQ(frm_main->session().shop.shopphone, "123");
    EXPECT_EQ(frm_main->session().shop.shopremark, QStringLiteral("欢迎"));

    // n34 asks for right 4, which was set to 0 above; the refusal also shows a box.
    EXPECT_FALSE(frm_main->setqx("n34"));
    EXPECT_EQ(messages_.last(), QStringLiteral("对不起，你没有此权限！"));
    EXPECT_EQ(messages_.shown.last().title, QStringLiteral("Velatra美容院管理系统"));
    messages_.clear();
    EXPECT_TRUE(frm_main->setqx("n6"));  // not in the table: never refuses
    EXPECT_TRUE(frm_main->setqx("n52"));
    EXPECT_TRUE(messages_.shown.isEmpty());
}

TEST(RightsGate, KeyTable) {
    struct Case {
        const char* key;
        int right;
    };
    // A result of 0 means that no right guards the key. The lookup minds letter case: n52 gives
    // right 1, while N52 is not found.
    const Case cases[] = {{"n52", 1},  {"n34", 4},   {"n90", 5},   {"n100", 7},  {"n17", 15},
                          {"n125", 24}, {"n22", 27}, {"n58", 31},  {"n65", 54},  {"n102", 56},
                          {"n106", 61}, {"n6", 0},   {"n75", 0},   {"n207", 0},  {"N52", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(frontdesk::rightForKey(c.key), c.right) << c.key;
    frontdesk::Rights none = frontdesk::parseRights("", false);
    EXPECT_FALSE(frontdesk::keyAllowed(none, "n52"));
    // A key without a right is allowed even to someone who has none.
    EXPECT_TRUE(frontdesk::keyAllowed(none, "n78"));
    // The administrator flag outweighs the string, here an empty one.
    EXPECT_EQ(frontdesk::parseRights("", true)[65], 1);
    EXPECT_EQ(frontdesk::parseRights("1011", false)[0], 1); // entry 0 reads like entry 1
}

// ---- program clock and single instance

TEST_F(FrontdeskTest, SecondStartBeforeLoginBringsTheLoginWindowBack) {
    frm_xtdl->showMinimized();
    ASSERT_FALSE(frm_main->isVisible());
    frm_main->showalreadyrunning();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("程序'前台收银系统'已经运行了！")});
    EXPECT_TRUE(frm_xtdl->isVisible());
    EXPECT_FALSE(frm_xtdl->isMinimized());
    EXPECT_FALSE(frm_main->isVisible()); // not before the login
    frm_xtdl->hide();
}

TEST_F(FrontdeskTest, ClockIsSetAtExitToStartPlusCountedSeconds) {
    // Copied now because frm_main is destroyed before the comparison.
    QDateTime start = frm_main->startnow;
    clock_.advanceMs(90'500);
    // A single tick after 90.5 seconds counts 90: the seconds come from the time elapsed, not from
    // the number of ticks, and the half second is dropped.
    frm_main->clocktick();
    EXPECT_EQ(frm_main->runseconds, 90);
    frontdesk::destroyStartObjects(); // cancelled login: the program ends here
    ASSERT_EQ(clock_.setCalls.size(), 1);
    EXPECT_EQ(clock_.setCalls[0], start.addSecs(90));
    frontdesk::createStartObjects(); // TearDown frees it again
}

TEST_F(FrontdeskTest, SecondStartSignalsTheFirst) {
    // The process id keeps this name apart from a running front desk and from tests running in
    // parallel.
    const QString name = QStringLiteral("前台收银系统-test-%1").arg(QCoreApplication::applicationPid());
    platform::SingleInstance first(name);
    ASSERT_TRUE(first.tryStart());
    // Connected before the second instance starts, so its signal cannot arrive unheard.
    QObject::connect(&first, &platform::SingleInstance::anotherStarted, frm_main,
                     &Tfrm_main::showalreadyrunning);
    platform::SingleInstance second(name);
    EXPECT_FALSE(second.tryStart());
    // The signal arrives through the event loop, so events are pumped until the box shows. Fifty
    // rounds of at most 20 ms limit the wait to about a second.
    for (int i = 0; i < 50 && messages_.shown.isEmpty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].text, QStringLiteral("程序'前台收银系统'已经运行了！"));
    EXPECT_EQ(messages_.shown[0].title, kInfoTitle);
}

// The guard listens in a folder only this user can enter, never in the
// shared temporary folder.
TEST_F(FrontdeskTest, SingleInstanceSocketLivesInTheUsersOwnFolder) {
    const QString path = platform::SingleInstance::serverName(QStringLiteral("前台收银系统"));
    const QFileInfo dir(QFileInfo(path).absolutePath());
    EXPECT_NE(dir.absoluteFilePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    ASSERT_TRUE(dir.isDir()) << path.toStdString();
    EXPECT_EQ(dir.ownerId(), ::getuid());
    // The mask keeps only the group and other bits, so the result must be empty: mode 0700 leaves
    // nothing, while 0750 would leave group read and execute. The owner's own bits are not
    // examined.
    EXPECT_EQ(dir.permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                   QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
}

} // namespace
