// 零散入库 whose COMMIT's answer is lost on the way to the back store: the window says what is
// true (saved, not saved, or that it may be saved and what to press), a second 保存 never saves
// the receipt twice, and no box carries the driver's English.
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "common/base/money.h"
#include "loose_receipt.h"
#include "stockroom/documents/TFrmStoreInf.h"
#include "stockroom/documents/TFrmvou.h"
#include "stockroom/master/master_env.h"
#include "support/cell_typing.h"
#include "support/core/lost_answer.h"
#include "support/core/server_sessions.h"
#include "support/core/stock_check.h"

using namespace testing_support;

namespace {

const QString kSaved = QStringLiteral("保存成功！");
const QString kNoLines = QStringLiteral("没有明细数据，不能保存！");

// G2 (面膜) in the catalogue, none in stock.
class LostCommitReceipt : public StockChecked<MasterTest> {
protected:
    void SetUp() override {
        StockChecked<MasterTest>::SetUp();
        if (HasFatalFailure())
            return;
        loose_receipt::addMask(db());
    }
    void TearDown() override {
        relay.reset();
        StockChecked<MasterTest>::TearDown();
    }
    void throughRelay() {
        relay = std::make_unique<Relayed>(DataFrm->ADOConnection1(), programDir());
    }
    static void enterReceipt(TFrmvou& w) { loose_receipt::enterReceipt(w); }
    static void press(TFrmvou& w) { w.findChild<QPushButton*>("B_save")->click(); }
    static QString shown(TFrmvou& w) { return w.findChild<QLabel*>("T_ins_id")->text(); }
    int receipts() { return cell("SELECT COUNT(*) FROM new_instore").toInt(); }
    int receipts(const QString& number) {
        return cell("SELECT COUNT(*) FROM new_instore WHERE instore_id = :n", {{"n", number}})
            .toInt();
    }
    QString inStock() {
        const QVariant v = db().scalar("SELECT SUM(store_num) FROM store WHERE store_id = 'G2'");
        return v.isNull() ? QStringLiteral("0") : Money::fromVariant(v).toString(0);
    }
    void expectNoDriverWords() {
        for (const QString& t : messages_.texts())
            EXPECT_FALSE(hasDriverWords(t)) << t.toStdString();
    }
    std::unique_ptr<Relayed> relay;
};

// The server commits and the answer is lost: the window learns on a new connection that the
// receipt stands, says it is saved and goes on with the next number; a second 保存 has no lines
// to save; the five are in stock once.
TEST_F(LostCommitReceipt, AnAnswerLostAfterTheCommitIsASave) {
    if (testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite runs in the program: a COMMIT's answer cannot be lost";
    throughRelay();
    run<TFrmvou>("C3", [&](TFrmvou& w) {
        enterReceipt(w);
        const QString mine = shown(w);
        messages_.clear();
        (*relay)->cutAfterAnswer("COMMIT");
        press(w);
        EXPECT_EQ(messages_.texts(), QStringList{kSaved});
        EXPECT_NE(shown(w), mine);
        EXPECT_EQ(receipts(mine), 1);
        messages_.clear();
        press(w);
        EXPECT_EQ(messages_.texts(), QStringList{kNoLines});
        w.reject();
    });
    EXPECT_TRUE((*relay)->waitForCuts(1, 2000));
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(inStock(), "5");
    expectNoDriverWords();
}

// The COMMIT never reaches the server: the window says nothing was saved and keeps the receipt;
// the next 保存 saves it once.
TEST_F(LostCommitReceipt, ACommitThatNeverReachedTheServerIsNoSave) {
    if (testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite runs in the program: a COMMIT cannot be cut off";
    throughRelay();
    run<TFrmvou>("C3", [&](TFrmvou& w) {
        enterReceipt(w);
        const QString mine = shown(w);
        messages_.clear();
        (*relay)->cutBefore("COMMIT");
        press(w);
        EXPECT_EQ(messages_.texts(),
                  QStringList{QStringLiteral("单据没有保存：") + db::connectionLostText()});
        EXPECT_EQ(shown(w), mine);
        EXPECT_EQ(receipts(), 0);
        messages_.clear();
        press(w);
        EXPECT_EQ(messages_.texts(), QStringList{kSaved});
        EXPECT_EQ(receipts(mine), 1);
        w.reject();
    });
    EXPECT_EQ(inStock(), "5");
    expectNoDriverWords();
}

class UnknownOutcomeReceipt : public LostCommitReceipt,
                              public ::testing::WithParamInterface<UnknownOutcome> {};

// The answer is lost and the server cannot be asked: the window says the receipt may be saved
// and to press 保存 again once the connection is back, never that it was not saved, and keeps
// it. Pressed again, a receipt that stands is not saved twice (the window says so and goes on
// with the next number); one that does not is saved now. The five are in stock once.
TEST_P(UnknownOutcomeReceipt, ASecondSaveSettlesIt) {
    const UnknownOutcome& c = GetParam();
    run<TFrmvou>("C3", [&](TFrmvou& w) {
        enterReceipt(w);
        const QString mine = shown(w);
        messages_.clear();
        DataFrm->ADOConnection1().loseCommitAnswers(1, c.committed);
        press(w);
        EXPECT_EQ(messages_.texts(),
                  QStringList{db::outcomeUnknownText(QStringLiteral("单据 %1").arg(mine),
                                                     QStringLiteral("保存"))});
        EXPECT_EQ(shown(w), mine);
        EXPECT_EQ(receipts(mine), c.committed ? 1 : 0);
        messages_.clear();
        press(w);
        EXPECT_EQ(messages_.texts(),
                  QStringList{c.committed
                                  ? db::savedBeforeText(QStringLiteral("单据 %1 ").arg(mine))
                                  : kSaved});
        EXPECT_EQ(receipts(mine), 1);
        EXPECT_NE(shown(w), mine);
        w.reject();
    });
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(inStock(), "5");
    expectNoDriverWords();
}

INSTANTIATE_TEST_SUITE_P(Cases, UnknownOutcomeReceipt, unknownOutcomes(), unknownOutcomeName);

// A header under the number the window holds, written meanwhile by another program: the save
// is refused in the user's words, naming the field by its caption, and nothing is written.
TEST_F(LostCommitReceipt, ANumberAnotherProgramSavedUnderIsRefusedInChinese) {
    run<TFrmvou>("C3", [&](TFrmvou& w) {
        enterReceipt(w);
        const QString mine = shown(w);
        db().insert("new_instore", {{"instore_id", mine}, {"instore_date", "2026-03-01"}});
        messages_.clear();
        press(w);
        EXPECT_EQ(messages_.texts(),
                  QStringList{QStringLiteral("单据没有保存：入库单号已经有了，不能重复")});
        EXPECT_EQ(shown(w), mine);
        EXPECT_EQ(receipts(), 1);
        // The other program's header taken back, the receipt is given up with its lines.
        db().exec("DELETE FROM new_instore WHERE instore_id = :n", {{"n", mine}});
        messages_.answers = {ui::Answer::Ok};
        w.reject();
    });
    EXPECT_EQ(receipts(), 0);
    EXPECT_EQ(inStock(), "0");
    expectNoDriverWords();
}

} // namespace
