// Tests of the front desk's start with settings the database refuses: the boxes say in Chinese
// what was refused and which file to mend, and no login is offered without a connection.
#include <QFile>

#include <QLineEdit>
#include <QPushButton>

#include "common/ui/dialogs.h"
#include "db/setup.h"
#include "frontdesk/app/Tfrm_xtdl.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/startup_ui.h"
#include "support/core/server_sessions.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;
using testing_support::UiTest;

namespace {

const QString kConnectBox = QStringLiteral("数据库连接不正确,请您重新设置！");

struct RefusedIni {
    const char* name;
    bool server;       // a case of the server (skipped on SQLite runs)
    const char* lines; // [connect] lines; %1 the test server, %2 its user
    const char* says;  // what the reason says was refused
    const char* keys;  // the keys it names to mend, or nullptr
};

class RefusedStart : public testing_support::UiTest,
                     public ::testing::WithParamInterface<RefusedIni> {
protected:
    void TearDown() override {
        frontdesk::destroyStartObjects();
        UiTest::TearDown();
    }
};

TEST_P(RefusedStart, SaysWhatWasRefusedAndWhereAndOffersNoLogin) {
    const RefusedIni& c = GetParam();
    if (c.server && testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "a server's refusal";
    const db::ConnectionSettings test = testing_support::testSettings(programDir());
    const QString ini = programDir() + "/databaseconnection.ini";
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        ("[connect]\r\n" + QString::fromUtf8(c.lines).arg(test.dataSource, test.user)).toUtf8());
    f.close();
    // As main() does.
    frontdesk::createStartObjects();
    frontdesk::createSecondLogin();
    // Each login window's box, and under its words the reason.
    const QStringList texts = messages_.texts();
    ASSERT_EQ(texts.size(), 2) << texts.join('|').toStdString();
    for (const QString& t : texts) {
        EXPECT_TRUE(t.startsWith(kConnectBox + '\n')) << t.toStdString();
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.says))) << t.toStdString();
        if (c.keys)
            EXPECT_TRUE(
                t.endsWith(QStringLiteral("请改正 %1 中的 %2").arg(ini, QString::fromUtf8(c.keys))))
                << t.toStdString();
    }
    for (const QString& t : texts)
        EXPECT_FALSE(testing_support::hasDriverWords(t)) << t.toStdString();
    // No login window to type into: the start ends here.
    bool offered = false;
    ui::pushDialogScript([&](QDialog&) { offered = true; });
    EXPECT_FALSE(frontdesk::runLogin());
    EXPECT_FALSE(offered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedStart,
    ::testing::Values(
        RefusedIni{"no_server", true,
                   "Provider=PostgreSQL\r\nData Source=127.0.0.1:1\r\nUser ID=%2\r\n",
                   "连接不上数据库服务器 127.0.0.1:1", "Data Source"},
        RefusedIni{"user_refused", true,
                   "Provider=PostgreSQL\r\nData Source=%1\r\nUser ID=no_such_user\r\n",
                   "拒绝了用户 no_such_user", "User ID 和 password"},
        RefusedIni{"no_database", true,
                   "Provider=PostgreSQL\r\nData Source=%1\r\nUser ID=%2\r\nInitial "
                   "Catalog=no_such_db\r\n",
                   "上没有数据库 no_such_db", "Initial Catalog"},
        RefusedIni{"sqlite_file_missing", false, "Provider=SQLite\r\nData Source=gone.sqlite3\r\n",
                   "数据库文件不存在：", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// With settings that connect, the login is offered and an operator gets in.
TEST_F(FrontdeskTest, WithAConnectionTheLoginIsOffered) {
    bool offered = false;
    ui::pushDialogScript([&](QDialog& d) {
        offered = true;
        salondb::ensureAdministrator(db(), "9999", "admin");
        auto* login = static_cast<Tfrm_xtdl*>(&d);
        login->edt_yhm->setText("9999");
        login->edt_mm->setText("admin");
        login->aa->click();
    });
    EXPECT_TRUE(frontdesk::runLogin());
    EXPECT_TRUE(offered);
}

} // namespace
