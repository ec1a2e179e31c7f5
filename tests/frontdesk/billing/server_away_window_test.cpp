// The billing window while the server ends its session or goes away and comes back: a field that
// reads on each key says so once, a bill save cut off writes nothing, and the next action goes
// through.
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "billing_window_fixture.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/reports/Tfrmyysrrbb.h"
#include "support/core/server_sessions.h"

using namespace billing_fixture;

namespace {

class ServerAwayBilling : public BillingWindowTest {
protected:
    void SetUp() override {
        BillingWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        if (testing_support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "SQLite has no server that could end the session or go away";
        server = std::make_unique<testing_support::ServerSessions>(programDir());
        w = openBilling();
        ASSERT_NE(w, nullptr);
        messages_.clear();
    }
    void TearDown() override {
        server.reset();
        BillingWindowTest::TearDown();
    }
    db::Db& till() { return dm->ADOCon(); }
    int unsaved() {
        return count(db(), "SELECT COUNT(*) FROM tbl_salevoumx WHERE ynsave = :n",
                     {{"n", QStringLiteral("否")}});
    }
    int bills() { return count(db(), "SELECT COUNT(*) FROM tbl_salevou"); }
    // Every box so far in the user's words: no English of the driver, the server or libpq.
    void expectNoDriverWords() {
        for (const QString& t : messages_.texts())
            EXPECT_FALSE(testing_support::hasDriverWords(t)) << t.toStdString();
    }
    void save() {
        messages_.answers = {ui::Answer::No}; // no receipt
        w->SpeedButton7->click();
    }
    std::unique_ptr<testing_support::ServerSessions> server;
    Tfrm_salevou* w = nullptr;
};

// While the server stays away, the staff field that lists employees on each key says so once,
// as a read that was not done (nothing of the bill is lost by it); back, the next key lists them
// without a word.
TEST_F(ServerAwayBilling, AFieldThatReadsOnEachKeySaysOnceThatTheServerIsAway) {
    server->away();
    type(w->mrsname, "lm");
    QTest::keyClick(w->mrsname, Qt::Key_Backspace);
    EXPECT_EQ(messages_.texts(), QStringList{db::readLostText()});
    server->back();
    messages_.clear();
    type(w->mrsname, "l");
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_TRUE(w->grid_emp1->isVisible());
    EXPECT_EQ(w->grid_emp1->model()->rowCount(), 1);
}

// The server ended the session while the till stood idle: the first key reads on a new
// connection without a word, and a save and the day's report go through.
TEST_F(ServerAwayBilling, AfterAnIdleSessionEndedTheFirstKeyTheSaveAndTheReportGoThrough) {
    billLine(w, "30", true);
    messages_.clear();
    server->endAll();
    type(w->mrsname, "l");
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_EQ(w->grid_emp1->model()->rowCount(), 1);
    enter(w->mrsname);
    server->endAll();
    save();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("您确实想打印此单据吗?")});
    EXPECT_EQ(bills(), 1);
    EXPECT_EQ(unsaved(), 0);
    EXPECT_EQ(balance(db(), "C001").toString(2), "70.00");
    // And the day's report, its sessions ended again.
    server->endAll();
    messages_.clear();
    Tfrmyysrrbb report(frm_main->session(), frm_main);
    report.show();
    QTest::mouseClick(report.SpeedButton2, Qt::LeftButton);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    const int total = report.stringgrid1->rowCount() - 1;
    ASSERT_GT(total, 0);
    EXPECT_EQ(report.stringgrid1->item(total, 0)->text(), QStringLiteral("合计"));
    EXPECT_EQ(report.Label25->text(),
              QStringLiteral("美发收入合计：0.00  美容收入合计：0.00  卡中减额合计：30.00"));
}

// The session ends in the middle of the bill save, before its first, second or third statement:
// nothing of the bill is written, the card keeps its money, the window says in the user's words
// that nothing was saved, and the save after it goes through.
TEST_F(ServerAwayBilling, ABillSaveCutOffWritesNothingAndTheNextSaveGoesThrough) {
    billLine(w, "30", true);
    ASSERT_EQ(unsaved(), 1);
    for (int statement : {1, 2, 3}) {
        messages_.clear();
        const QVariant pid = till().scalar("SELECT pg_backend_pid()");
        bool ended = false;
        till().beforeStatement(statement, [&] {
            server->end(pid);
            ended = true;
        });
        save();
        ASSERT_TRUE(ended) << statement;
        EXPECT_EQ(messages_.texts(),
                  (QStringList{QStringLiteral("您确实想打印此单据吗?"), db::connectionLostText()}))
            << statement;
        EXPECT_EQ(bills(), 0) << statement;
        EXPECT_EQ(unsaved(), 1) << statement;
        EXPECT_EQ(balance(db(), "C001").toString(2), "100.00") << statement;
    }
    expectNoDriverWords();
    messages_.clear();
    save();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("您确实想打印此单据吗?")});
    EXPECT_EQ(bills(), 1);
    EXPECT_EQ(unsaved(), 0);
    EXPECT_EQ(balance(db(), "C001").toString(2), "70.00");
}

// While the server stays away, 开单打印 after the one box of a field that reads on each key is
// answered each time it is pressed: nothing was saved; back, the next press saves the bill once.
TEST_F(ServerAwayBilling, EachSavePressedWhileTheServerIsAwayIsAnswered) {
    billLine(w, "30", true);
    messages_.clear();
    server->away();
    type(w->mrsname, "l");
    ASSERT_EQ(messages_.texts(), QStringList{db::readLostText()});
    for (int press = 1; press <= 2; ++press) {
        messages_.clear();
        save();
        EXPECT_EQ(messages_.texts(),
                  (QStringList{QStringLiteral("您确实想打印此单据吗?"), db::connectionLostText()}))
            << press;
    }
    server->back();
    EXPECT_EQ(bills(), 0);
    messages_.clear();
    save();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("您确实想打印此单据吗?")});
    EXPECT_EQ(bills(), 1);
    EXPECT_EQ(balance(db(), "C001").toString(2), "70.00");
    expectNoDriverWords();
}

// 会员开单 opened while the server is away: one box, in the words of what it could not do (no
// number taken, nothing unsaved), and the window opens without a bill number. Once the server
// is back the first line takes the numbers and the bill is saved under them.
TEST_F(ServerAwayBilling, AWindowOpenedWhileTheServerIsAwayTakesItsNumbersAtTheFirstLine) {
    w->close();
    server->away();
    Tfrm_salevou* opened = openBilling();
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened, w);
    ASSERT_EQ(messages_.shown.size(), 1) << messages_.texts().join('|').toStdString();
    EXPECT_FALSE(messages_.last().contains(QStringLiteral("没有保存")))
        << messages_.last().toStdString();
    EXPECT_TRUE(opened->saleid->text().isEmpty());
    EXPECT_TRUE(opened->lsid->text().isEmpty());
    server->back();
    messages_.clear();
    billLine(opened, "30", true);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    const QString bill = opened->saleid->text();
    EXPECT_FALSE(bill.isEmpty());
    EXPECT_FALSE(opened->lsid->text().isEmpty());
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevoumx WHERE saleid = :s", {{"s", bill}}),
              1);
    w = opened;
    save();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("您确实想打印此单据吗?")});
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou WHERE saleid = :s", {{"s", bill}}), 1);
    expectNoDriverWords();
}

} // namespace
