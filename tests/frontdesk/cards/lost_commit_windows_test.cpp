// 充值 whose COMMIT's answer is lost on the way to the till: the window says what is true, a
// second press never credits the card twice, and no box carries the driver's English.
#include <QLineEdit>
#include <QPushButton>

#include "card_services_fixture.h"
#include "frontdesk/app/Tdm.h"
#include "support/core/lost_answer.h"
#include "support/core/server_sessions.h"

using namespace card_windows_fixture;

namespace {

class LostCommitRecharge : public RechargeWindow {
protected:
    void TearDown() override {
        relay.reset();
        RechargeWindow::TearDown();
    }
    // 王芳's card C1 (1000.00) credited 300 for 300 taken.
    void recharge() {
        checkCard("wf", "C1");
        amounts("300", "300");
        w->sb_cz->click();
    }
    int recharges() { return count("SELECT COUNT(*) FROM tbl_fillcard"); }
    void expectNoDriverWords() {
        for (const QString& t : messages_.texts())
            EXPECT_FALSE(testing_support::hasDriverWords(t)) << t.toStdString();
    }
    std::unique_ptr<testing_support::Relayed> relay;
};

// The server commits and the answer is lost: the window learns on a new connection that the
// recharge stands, goes on with the next number, and the card is credited once.
TEST_F(LostCommitRecharge, AnAnswerLostAfterTheCommitIsASave) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite runs in the till: a COMMIT's answer cannot be lost";
    relay = std::make_unique<testing_support::Relayed>(dm->ADOCon(), programDir());
    const QString number = w->lsid->text();
    (*relay)->cutAfterAnswer("COMMIT");
    recharge();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_TRUE((*relay)->waitForCuts(1, 2000));
    EXPECT_NE(w->lsid->text(), number);
    EXPECT_TRUE(w->cardid->text().isEmpty());
    EXPECT_EQ(recharges(), 1);
    EXPECT_EQ(balance("C1"), "1300.00");
}

class UnknownOutcomeRecharge
    : public LostCommitRecharge,
      public ::testing::WithParamInterface<testing_support::UnknownOutcome> {};

// The answer is lost and the server cannot be asked: the window says the recharge may be saved
// and to press 充值 again once the connection is back, and keeps its number and fields. Pressed
// again, a recharge that stands is not saved twice (the window says so and goes on); one that
// does not is saved now. The card is credited once.
TEST_P(UnknownOutcomeRecharge, ASecondPressSettlesIt) {
    const testing_support::UnknownOutcome& c = GetParam();
    const QString number = w->lsid->text();
    dm->ADOCon().loseCommitAnswers(1, c.committed);
    recharge();
    EXPECT_EQ(messages_.texts(),
              QStringList{db::outcomeUnknownText(QStringLiteral("流水号 %1 的充值").arg(number),
                                                 QStringLiteral("充值"))});
    EXPECT_EQ(w->lsid->text(), number);
    EXPECT_EQ(w->cardid->text(), "C1");
    EXPECT_EQ(recharges(), c.committed ? 1 : 0);
    messages_.clear();
    w->sb_cz->click();
    EXPECT_EQ(messages_.texts(),
              c.committed
                  ? QStringList{db::savedBeforeText(QStringLiteral("流水号 %1 的充值").arg(number))}
                  : QStringList{});
    EXPECT_NE(w->lsid->text(), number);
    EXPECT_EQ(recharges(), 1);
    EXPECT_EQ(balance("C1"), "1300.00");
    expectNoDriverWords();
}

INSTANTIATE_TEST_SUITE_P(Cases, UnknownOutcomeRecharge, testing_support::unknownOutcomes(),
                         testing_support::unknownOutcomeName);

} // namespace
