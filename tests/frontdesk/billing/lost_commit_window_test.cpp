// 开单打印 whose COMMIT's answer is lost on the way to the till: the window says what is true
// (saved, not saved, or that it may be saved and what to press), a second press never saves the
// bill or charges the card twice, and no box carries the driver's English.
#include <QLineEdit>

#include "billing_window_fixture.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/billing/Tfrm_salevou.h"
#include "support/core/lost_answer.h"
#include "support/core/server_sessions.h"

using namespace billing_fixture;

namespace {

const QString kPrintQuestion = QStringLiteral("您确实想打印此单据吗?");
// A second press on the next, empty, bill.
const QString kNothingToSave = QStringLiteral("信息为空,无法继续进行!");

class LostCommitBilling : public BillingWindowTest {
protected:
    void SetUp() override {
        BillingWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        receiptShop();
        addService(db(), "S2", QStringLiteral("面部补水护理"), "bsbs");
        addPrice(db(), QStringLiteral("无"), "S2", "370", "6", "");
        w = openBilling();
        ASSERT_NE(w, nullptr);
        messages_.clear();
    }
    // The till reaches the server through a relay that can lose an answer.
    void throughRelay() {
        relay = std::make_unique<testing_support::Relayed>(dm->ADOCon(), programDir());
    }
    void TearDown() override {
        relay.reset();
        BillingWindowTest::TearDown();
    }
    // A walk-in (her name typed, no card) has 面部补水护理 for 370 in cash.
    void walkInLine() {
        walkInLineUpToItsCommit(w);
        enter(w->edt_kwje);
    }
    // 张三's card C001 (100.00) pays 30.
    void cardLine() { billLine(w, "30", true); }
    void press(ui::Answer print) {
        messages_.answers = {print};
        w->SpeedButton7->click();
    }
    int bills() { return count(db(), "SELECT COUNT(*) FROM tbl_salevou"); }
    int savedLines() {
        return count(db(), "SELECT COUNT(*) FROM tbl_salevoumx WHERE ynsave = :y",
                     {{"y", QStringLiteral("是")}});
    }
    QString card() { return balance(db(), "C001").toString(2); }
    void expectNoDriverWords() {
        for (const QString& t : messages_.texts())
            EXPECT_FALSE(testing_support::hasDriverWords(t)) << t.toStdString();
    }

    std::unique_ptr<testing_support::Relayed> relay;
    Tfrm_salevou* w = nullptr;
};

struct BillCase {
    const char* name;
    bool card;
    const char* balanceAfter; // C001 once the bill stands
};
const BillCase kBills[] = {{"walk_in_cash", false, "100.00"}, {"card", true, "70.00"}};

// The server commits and the answer is lost: the till learns on a new connection that the bill
// stands and goes on as after its save (the receipt printed, the next number drawn, the fields
// cleared); the card is charged once; a second press has nothing left to save.
TEST_F(LostCommitBilling, AnAnswerLostAfterTheCommitIsASave) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite runs in the till: a COMMIT's answer cannot be lost";
    throughRelay();
    for (const BillCase& c : kBills) {
        c.card ? cardLine() : walkInLine();
        const QString bill = w->saleid->text();
        const qsizetype printed = printer_.jobs.size();
        messages_.clear();
        (*relay)->cutAfterAnswer("COMMIT");
        press(ui::Answer::Yes);
        EXPECT_EQ(messages_.texts(), QStringList{kPrintQuestion}) << c.name;
        EXPECT_EQ(printer_.jobs.size(), printed + 1) << c.name;
        EXPECT_NE(w->saleid->text(), bill) << c.name;
        EXPECT_TRUE(w->memcode->text().isEmpty()) << c.name;
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou WHERE saleid = :s", {{"s", bill}}),
                  1)
            << c.name;
        EXPECT_EQ(card(), QString::fromUtf8(c.balanceAfter)) << c.name;
        messages_.clear();
        press(ui::Answer::No);
        EXPECT_EQ(messages_.texts(), (QStringList{kPrintQuestion, kNothingToSave})) << c.name;
    }
    EXPECT_EQ(bills(), 2);
    EXPECT_EQ(savedLines(), 2);
    EXPECT_TRUE((*relay)->waitForCuts(2, 2000));
    expectNoDriverWords();
}

// The COMMIT never reaches the server: the till says nothing was saved, the bill stays on the
// window, and the next press saves it once.
TEST_F(LostCommitBilling, ACommitThatNeverReachedTheServerIsNoSave) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite runs in the till: a COMMIT cannot be cut off";
    throughRelay();
    cardLine();
    const QString bill = w->saleid->text();
    (*relay)->cutBefore("COMMIT");
    press(ui::Answer::No);
    EXPECT_EQ(messages_.texts(), (QStringList{kPrintQuestion, db::connectionLostText()}));
    EXPECT_EQ(bills(), 0);
    EXPECT_EQ(card(), "100.00");
    EXPECT_EQ(w->saleid->text(), bill);
    messages_.clear();
    press(ui::Answer::No);
    EXPECT_EQ(messages_.texts(), QStringList{kPrintQuestion});
    EXPECT_EQ(bills(), 1);
    EXPECT_EQ(card(), "70.00");
    EXPECT_NE(w->saleid->text(), bill);
}

class UnknownOutcomeBilling
    : public LostCommitBilling,
      public ::testing::WithParamInterface<testing_support::UnknownOutcome> {};

// The answer is lost and the server cannot be asked: the till says the bill may be saved and to
// press 开单打印 again once the connection is back, never that it was not saved; the bill stays
// on the window. Pressed again, a bill that stands is not saved twice (the till says so and goes
// on as after the save, the card charged once); one that does not is saved now.
TEST_P(UnknownOutcomeBilling, APressAfterwardsSettlesIt) {
    const testing_support::UnknownOutcome& c = GetParam();
    for (const BillCase& b : kBills) {
        b.card ? cardLine() : walkInLine();
        const QString bill = w->saleid->text();
        const int before = bills();
        messages_.clear();
        dm->ADOCon().loseCommitAnswers(1, c.committed);
        press(ui::Answer::No);
        const QString maybe = db::outcomeUnknownText(QStringLiteral("开单号 %1 的单据").arg(bill),
                                                     QStringLiteral("开单打印"));
        EXPECT_EQ(messages_.texts(), (QStringList{kPrintQuestion, maybe})) << b.name;
        EXPECT_EQ(w->saleid->text(), bill) << b.name;
        EXPECT_EQ(bills(), before + (c.committed ? 1 : 0)) << b.name;
        messages_.clear();
        press(ui::Answer::Yes);
        const QStringList told =
            c.committed
                ? QStringList{kPrintQuestion,
                              db::savedBeforeText(QStringLiteral("开单号 %1 的单据").arg(bill))}
                : QStringList{kPrintQuestion};
        EXPECT_EQ(messages_.texts(), told) << b.name;
        EXPECT_EQ(bills(), before + 1) << b.name;
        EXPECT_NE(w->saleid->text(), bill) << b.name;
        EXPECT_EQ(card(), QString::fromUtf8(b.balanceAfter)) << b.name;
        // The receipt, of the bill as it stands, with the card's balance after it.
        ASSERT_NE(printer_.last(), nullptr) << b.name;
        EXPECT_NE(printer_.last()->find(bill), nullptr) << b.name;
    }
    EXPECT_EQ(savedLines(), 2);
    expectNoDriverWords();
}

INSTANTIATE_TEST_SUITE_P(Cases, UnknownOutcomeBilling, testing_support::unknownOutcomes(),
                         testing_support::unknownOutcomeName);

} // namespace
