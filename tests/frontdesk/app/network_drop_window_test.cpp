// Tests of a till whose network to the server drops every packet (no reset, no answer): a click
// that reads is answered within seconds with one box in the user's words, and once the network
// is back the next click opens its window.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>

#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/startup_ui.h"
#include "support/core/dropping_link.h"
#include "support/core/server_sessions.h"
#include "support/frontdesk_env.h"

#include <chrono>

using testing_support::FrontdeskTest;

namespace {

// How soon the till answers a click over a dropped network.
constexpr qint64 kBoundMs = 15000;

class TillOverADroppingLink : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        if (testing_support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "SQLite has no network between the till and its file";
        REQUIRE_DROPPING_LINK();
        const db::ConnectionSettings s = testing_support::testSettings(programDir());
        link = std::make_unique<testing_support::DroppingLink>(s);
        // The till's settings name the server as seen over the link; it starts as main() does.
        frontdesk::destroyStartObjects();
        QFile ini(programDir() + "/databaseconnection.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(
            ("[connect]\r\nProvider=PostgreSQL\r\nData Source=" + link->through(s).dataSource +
             "\r\nUser ID=" + s.user + "\r\npassword=" + s.password +
             "\r\nInitial Catalog=" + s.database + "\r\n" + iniExtra())
                .toUtf8());
        ini.close();
        frontdesk::createStartObjects();
        frontdesk::createSecondLogin();
        ASSERT_TRUE(loginAdmin());
        messages_.clear();
    }
    void TearDown() override {
        FrontdeskTest::TearDown();
        link.reset();
    }
    QWidget* memberWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frm_member") && w->isVisible())
                return w;
        return nullptr;
    }
    std::unique_ptr<testing_support::DroppingLink> link;
};

// 会员信息 clicked while the network drops: within the bound the till says once, in Chinese,
// that the connection was lost, and is free again; back, the next click opens the member window
// without a word.
TEST_F(TillOverADroppingLink, AClickThatReadsIsAnsweredWithinTheBoundAndTheNextOneOpens) {
    db().exec("INSERT INTO tbl_member (memno, memname, rhhzby) VALUES ('M1', 'W', :h)",
              {{"h", QStringLiteral("朋友介绍")}});
    QPushButton* members = frm_main->commandButton("suiButton13");
    ASSERT_NE(members, nullptr);
    link->dropFor(std::chrono::milliseconds(0), std::chrono::milliseconds(kBoundMs + 10000));
    QElapsedTimer t;
    t.start();
    members->click();
    const qint64 took = t.elapsed();
    EXPECT_LE(took, kBoundMs);
    EXPECT_EQ(messages_.texts(), QStringList{db::readLostText()});
    for (const QString& text : messages_.texts())
        EXPECT_FALSE(testing_support::hasDriverWords(text)) << text.toStdString();
    if (QWidget* w = memberWindow())
        w->close();

    link->restore();
    messages_.clear();
    members->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    QWidget* w = memberWindow();
    ASSERT_NE(w, nullptr);
    // Read on the new connection: how the member learned of the shop, as the members list it.
    auto* learned = w->findChild<QComboBox*>("rhhzby");
    ASSERT_NE(learned, nullptr);
    EXPECT_EQ(learned->findText(QStringLiteral("朋友介绍")), 0);
    w->close();
}

} // namespace
