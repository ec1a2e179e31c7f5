// Tests of the card service windows: recharge with its receipt, refund, reissue with the card
// query, password.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <functional>

#include "card_services_fixture.h"
#include "common/base/flag_words.h"
#include "common/base/money.h"
#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "common/print/printer_ui.h"
#include "common/security/password.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/cards/Tfrm_backcard.h"
#include "frontdesk/cards/Tfrm_cardgrant.h"
#include "frontdesk/cards/Tfrm_fillcard.h"
#include "frontdesk/cards/Tfrm_hykczcx.h"
#include "frontdesk/cards/Tfrm_mendcard.h"
#include "frontdesk/cards/Tfrm_passmo.h"
#include "frontdesk/cards/Tfrm_tkcx.h"
#include "frontdesk/cards/card_rules.h"
#include "frontdesk/customers/Tfrm_hykffcx.h"
#include "support/frontdesk_env.h"
#include "support/typed_inputs.h"

using namespace card_windows_fixture;

namespace {

// ---- recharge

TEST_F(RechargeWindow, APickedEmployeeIsStoredByNumberATypedNameWithout) {
    // The short code "lm" sits only in the email column, so typing it and pressing Return has to
    // find 李美 through that column. The pick then carries E7 along with the name.
    db().insert("tbl_employee", {{"empid", "E7"},
                                 {"empname", QStringLiteral("李美")},
                                 {"email", "lm"},
                                 {"zt", QStringLiteral("在职")}});
    checkCard("wf", "C1");
    amounts("100", "100");
    w->mrsname->clear();
    QTest::keyClicks(w->mrsname, "lm");
    QTest::keyClick(w->mrsname, Qt::Key_Return);
    EXPECT_EQ(w->mrsname->text(), QStringLiteral("李美"));
    // Saving empties the panel and drops the card check, so the card has to be checked and the
    // amounts entered again before the second recharge.
    w->sb_cz->click();
    checkCard("wf", "C1");
    amounts("100", "100"); // the name typed over the pick
    // setText puts a name in without any pick from the list. The number left by an earlier pick
    // must not be stored with it, or the recharge would be credited to the wrong employee.
    w->mrsname->setText(QStringLiteral("王五"));
    w->sb_cz->click();
    // Ordering by lsid puts the picked employee in rows[0] and the typed name in rows[1]. This
    // relies on the second number drawn sorting after the first.
    auto rows = db().select("SELECT mrsname, mrsno FROM tbl_fillcard ORDER BY lsid");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("mrsno").toString(), "E7");
    EXPECT_EQ(rows[1].value("mrsno").toString(), "");
}

TEST_F(RechargeWindow, CheckedRechargeRaisesTheBalanceAndEmptiesThePanel) {
    EXPECT_EQ(w->operno->text(), "9999");
    EXPECT_TRUE(w->DBGrid2->isHidden());
    // The card number goes in with a space on each side and must still find C1, so the check has
    // to ignore them.
    checkCard("wf", " C1 ");
    // The text streamed after the assertion is evaluated only when it fails, so last() is not
    // called on the empty list of a passing run.
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_EQ(w->memno->text(), "M1");
    EXPECT_EQ(w->cardname->text(), kGold);
    EXPECT_TRUE(w->cardChecked());
    amounts("1000", "1000");
    EXPECT_EQ(w->cktcmoney->text(), "50"); // follows each change of the amount
    // The number is read before the save, because saving draws the next one. The stored row must
    // carry this number and the emptied panel a different one.
    const QString number = w->lsid->text();
    w->sb_cz->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    // C1 starts at 1000.00, and 1000 more makes 2000.00. The balance lives on the card's row, so
    // this shows that the save wrote there as well as adding a row to tbl_fillcard.
    EXPECT_EQ(balance("C1"), "2000.00");
    auto rows = db().select("SELECT * FROM tbl_fillcard");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("lsid").toString(), number);
    EXPECT_EQ(rows[0].value("filldate").toString(), "2026-06-15");
    // Going through Money makes the comparison independent of how the column hands back its
    // number: 50, 50.0 and 50.0000 would all read 50.00.
    EXPECT_EQ(Money::fromVariant(rows[0].value("cktcmoney")).toString(2), "50.00");
    EXPECT_EQ(rows[0].value("mrsname").toString(), QStringLiteral("李美"));
    EXPECT_TRUE(w->memno->text().isEmpty());
    EXPECT_TRUE(w->cardid->text().isEmpty());
    EXPECT_EQ(w->operno->text(), "9999");
    EXPECT_FALSE(w->lsid->text().isEmpty());
    EXPECT_NE(w->lsid->text(), number);
    EXPECT_FALSE(w->cardChecked());
    // The list shows the new row without a press of the refresh button, so the save itself has to
    // reload the shared dataset.
    EXPECT_EQ(dm->ADOQ_fillcard->rowCount(), 1);
}

TEST_F(RechargeWindow, TheSavedRechargeIsTheRowSelectedAndShown) {
    // Older recharges sort before the new number and after it.
    for (int i = 0; i < 60; ++i)
        db().insert("tbl_fillcard",
                    {{"lsid", QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0'))},
                     {"cardid", "C2"},
                     {"fillmoney", "5"}});
    // Z1 sorts after the new number and A00 to A59 sort before it. The saved row therefore lands
    // in the middle of the list, where selecting simply the first or the last row would fail.
    db().insert("tbl_fillcard", {{"lsid", "Z1"}, {"cardid", "C2"}, {"fillmoney", "5"}});
    // The window is kept small and is really shown, so that 61 rows cannot fit in the list.
    // Otherwise the saved row would be in view without any scrolling and the last check would
    // prove nothing.
    w->resize(800, 500);
    w->show();
    // The older rows went straight into the table behind the window's back, so the list is
    // reloaded before the recharge.
    w->sb_sx->click();
    checkCard("wf", "C1");
    amounts("100", "100");
    const QString number = w->lsid->text();
    w->sb_cz->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    const QModelIndex current = w->db_fillcard->currentIndex();
    ASSERT_TRUE(current.isValid());
    // Rows count from 0: A00 to A59 take 0 to 59, so the saved recharge is row 60 and Z1 is row
    // 61.
    EXPECT_EQ(current.row(), 60);
    // The grid's current row and the dataset's current row are separate things. Delete and the
    // receipt work on the selected recharge, so both must point at the new number.
    EXPECT_EQ(dm->ADOQ_fillcard->text("lsid"), number);
    EXPECT_TRUE(w->db_fillcard->selectionModel()->isRowSelected(60, {}));
    // visualRect of a row scrolled out of sight lies outside the viewport, so an overlap means
    // that the list was scrolled to the row.
    EXPECT_TRUE(w->db_fillcard->viewport()->rect().intersects(w->db_fillcard->visualRect(current)));
}

TEST_F(RechargeWindow, ChangingCardOrMemberAfterTheCheckIsRefused) {
    // Each round starts with a fresh check of C1 and then alters one of the three things the check
    // vouched for: the card, the member or the password. Any of them must void it.
    for (int change = 0; change < 3; ++change) {
        checkCard("wf", "C1");
        ASSERT_TRUE(w->cardChecked());
        amounts("200", "200");
        if (change == 0)
            w->cardid->setText("C2");
        else if (change == 1)
            w->memno->setText("M2");
        else
            w->password->setText("1234");
        EXPECT_FALSE(w->cardChecked()) << change;
        messages_.clear();
        w->sb_cz->click();
        EXPECT_EQ(messages_.last(), QStringLiteral("请先输入密码验证此卡,然后再进行充值!"))
            << change;
    }
    // Both cards are looked at after all three rounds, since a recharge let through in the first
    // round would have gone to C2 rather than C1.
    EXPECT_EQ(balance("C1"), "1000.00");
    EXPECT_EQ(balance("C2"), "100.00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_fillcard"), 0);
}

TEST_F(RechargeWindow, CardCheckMessagesInTheirOrder) {
    // C3 belongs to M9, who has no row in the member table. Looking up the card's member therefore
    // finds nobody, which is the only way here to reach the message about an empty member number.
    addCard("C3", "M9", QStringLiteral("无档案"), "wd01", "10", "2009-05-01"); // no member row
    // Each case gets past the checks that come before its own: C9 does not exist, C1 exists but
    // has another password, C2 has the right password but belongs to M2 and not to the member
    // "wf", and C3 has nobody to compare with.
    struct {
        const char* code;
        const char* card;
        const char* pw;
        const char* message;
    } cases[] = {{"wf", "C9", "123", "此卡已作废,请核对!"},
                 {"wf", "C1", "12", "密码输入错误!"},
                 {"wf", "C2", "123", "此卡不是您的,请核对!"},
                 {"", "C3", "123", "会员编号不能为空!"}};
    for (const auto& c : cases) {
        // The member found in an earlier case must not linger. With M1 still in the field, the
        // last case would no longer have an empty member number.
        w->memno->clear();
        messages_.clear();
        checkCard(c.code, c.card, c.pw);
        EXPECT_EQ(messages_.last(), QString::fromUtf8(c.message)) << c.card << c.pw;
        EXPECT_EQ(messages_.shown.last().title, QStringLiteral("Velatra美容院信息管理系统"));
        EXPECT_FALSE(w->cardChecked());
    }
}

// The member fields are read-only; the cashier who types the card number
// first gets the card's member with it, and the recharge goes through.
TEST_F(RechargeWindow, ACardTypedWithoutAMemberFindsItsMember) {
    EXPECT_TRUE(w->memno->isReadOnly());
    EXPECT_FALSE(w->memcode->placeholderText().isEmpty());
    EXPECT_FALSE(w->cardid->placeholderText().isEmpty());
    w->cardid->setFocus();
    // No member is chosen first. The check started by Return in the password field has to take the
    // member from the card's own row and fill in number, name and code.
    QTest::keyClicks(w->cardid, "C1");
    QTest::keyClick(w->cardid, Qt::Key_Return);
    QTest::keyClicks(w->password, "123");
    QTest::keyClick(w->password, Qt::Key_Return);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_TRUE(w->cardChecked());
    EXPECT_EQ(w->memno->text(), "M1");
    EXPECT_EQ(w->memname->text(), QStringLiteral("王芳"));
    EXPECT_EQ(w->memcode->text(), "wf01");
    amounts("300", "300");
    w->sb_cz->click();
    EXPECT_EQ(balance("C1"), "1300.00");
    // focusWidget() names the child that would have the focus, so this holds even when the window
    // is not the active one, where hasFocus() would be false. The cursor is back at the start for
    // the next member.
    EXPECT_EQ(w->focusWidget(), w->memcode);
    // Saved without a box of its own: the status bar says what was saved.
    EXPECT_EQ(frm_main->statusBar()->currentMessage(),
              QStringLiteral("充值已保存：卡 C1 充值 300"));
}

TEST_F(RechargeWindow, UsedNumberWritesNothingAndDrawsANewOne) {
    // The window took its number when it opened. Inserting a row under that number stands for
    // another till that saved with it first.
    const QString number = w->lsid->text();
    db().insert("tbl_fillcard", {{"lsid", number}, {"cardid", "C2"}, {"fillmoney", "5"}});
    checkCard("wf", "C1");
    amounts("300", "300");
    w->sb_cz->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!"));
    // The balance and the recharge row have to be written together or not at all. Had the card
    // been raised before the duplicate number was noticed, it would stand at 1300.00 here with no
    // row to show for it.
    EXPECT_EQ(balance("C1"), "1000.00");
    EXPECT_NE(w->lsid->text(), number);
    // The fields stay: a second 充值 goes through under the new number.
    messages_.clear();
    w->sb_cz->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_EQ(balance("C1"), "1300.00");
}

TEST_F(RechargeWindow, AmountsMustBeMoney) {
    checkCard("wf", "C1");
    amounts("300", "300");
    // setText goes round the key filter, which would have dropped the minus sign. It is the check
    // made on saving that has to refuse the amount.
    w->getmoney->setText("-1");
    w->sb_cz->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("收取金额必须是不小于0的金额,请核对!"));
    // Eighteen digits are a number, only beyond what money holds.
    w->getmoney->setText("300");
    w->fillmoney->clear();
    QTest::keyClicks(w->fillmoney, "123456789012345678");
    w->sb_cz->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("充卡金额超出允许的范围,请核对!"));
    w->fillmoney->setText("300");
    // A key other than a digit or "." is dropped with its message.
    messages_.clear();
    QTest::keyClicks(w->fillmoney, "x");
    EXPECT_EQ(messages_.last(), QStringLiteral("键入信息非法,请核对！"));
    // The refused key leaves the text as it was: the "x" is neither added nor does it clear the
    // 300 already there.
    EXPECT_EQ(w->fillmoney->text(), "300");
    EXPECT_EQ(balance("C1"), "1000.00");
}

// 收取金额 and 充卡金额 against the table of slips, each pasted into its field
// with the other one fine: read exactly (a recharge taken free, 收取金额 0)
// or refused with the window's word, the card and the recharges untouched.
TEST_F(RechargeWindow, AmountsAreReadExactlyOrRefused) {
    using typed_inputs::Verdict;
    const QString empty = QStringLiteral("信息为空,无法继续进行!");
    const QString badGet = QStringLiteral("收取金额必须是不小于0的金额,请核对!");
    const QString badFill = QStringLiteral("充卡金额必须是大于0的金额,请核对!");
    const QMap<QString, Verdict> get = typed_inputs::amountVerdicts(badGet, empty);
    // The third argument is given for 充卡金额 only. Its message demands more than 0, whereas 收取金额
    // accepts 0 as a recharge taken free.
    QMap<QString, Verdict> fill = typed_inputs::amountVerdicts(badFill, empty, badFill);
    // Eleven nines get a verdict of their own in this field: the amount is refused as too large
    // for one recharge, not as badly written.
    fill["eleven_nines"] = {QStringLiteral("此次充值金额超出,请核对!")};
    for (const bool ofFill : {false, true}) {
        SCOPED_TRACE(ofFill ? "fillmoney" : "getmoney");
        // The callback plays one text through the window and returns what happened, either the
        // refusal or the amount stored. What it checks by itself is that a refusal wrote nothing.
        typed_inputs::walk(ofFill ? fill : get, [&](const QString& text, const Verdict&) {
            // A saved recharge voids the check and empties the fields, so each text begins with a
            // new check and good amounts whatever the previous text led to.
            checkCard("wf", "C1");
            amounts("300", "300");
            QLineEdit* field = ofFill ? w->fillmoney : w->getmoney;
            field->setText(text);
            // The balance and the row count are read anew for each text, because the texts
            // accepted earlier have already raised both.
            const QString card = balance("C1");
            const int before = count("SELECT COUNT(*) FROM tbl_fillcard");
            messages_.clear();
            w->sb_cz->click();
            Verdict v;
            v.refused = messages_.shown.isEmpty() ? QString() : messages_.last();
            if (!v.refused.isEmpty()) {
                EXPECT_EQ(balance("C1"), card);
                EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_fillcard"), before);
            } else {
                v.stored = Money::fromVariant(db().scalar("SELECT getmoney FROM tbl_fillcard "
                                                          "ORDER BY lsid DESC"))
                               .toString(2);
            }
            return v;
        });
    }
}

TEST_F(RechargeWindow, DeleteAsksTwiceAndTakesTheAmountBack) {
    checkCard("wf", "C1");
    amounts("300", "300");
    w->sb_cz->click();
    ASSERT_EQ(balance("C1"), "1300.00");
    // Both ways of backing out are tried: No to the first question, and Yes to the first but No to
    // the second. Neither may touch the card or the row.
    for (auto answers :
         {QList<ui::Answer>{ui::Answer::No}, QList<ui::Answer>{ui::Answer::Yes, ui::Answer::No}}) {
        messages_.clear();
        messages_.answers = answers;
        w->sb_sc->click();
        EXPECT_EQ(balance("C1"), "1300.00");
        EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_fillcard"), 1);
    }
    messages_.clear();
    // With no answers queued the questions are answered Yes, so both appear and the deletion goes
    // through.
    messages_.answers = {};
    w->sb_sc->click();
    EXPECT_EQ(messages_.texts(),
              (QStringList{QStringLiteral("如果删除此次充值记录,那么相应的会员卡中将会减去此次充值"
                                          "金额,您真的要删除吗?"),
                           QStringLiteral("您确实要删除此记录吗?")}));
    // The deletion takes back exactly what the recharge added: 1300.00 less 300 is 1000.00. The
    // row and the balance have to change together.
    EXPECT_EQ(balance("C1"), "1000.00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_fillcard"), 0);
    EXPECT_EQ(dm->ADOQ_fillcard->rowCount(), 0);
    messages_.clear();
    w->sb_sc->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("记录为空,无需删除!"));
}

TEST_F(RechargeWindow, ReceiptFromTheFieldsAndAfterTheRecharge) {
    checkCard("wf", "C1");
    // The two amounts differ so that the receipt shows which one it prints: 950 is what was
    // collected, 1000 is what went onto the card.
    amounts("950", "1000");
    w->sb_dy->click();
    ASSERT_EQ(printer_.jobs.size(), 1);
    const print::RecordingDevice* d = printer_.last();
    struct {
        int x, y;
        const char* text;
    } expected[] = {{70, 20, "《丽人坊会员卡充值票据》"}, {10, 60, "会员编号:M1"},
                    {170, 60, "会员姓名:王芳"},           {10, 100, "卡 编 号:C1"},
                    {170, 100, "卡 名 称:金卡"},          {10, 140, "收取金额:950"},
                    {170, 140, "美 容 师:李美"},          {10, 180, "充值日期:2026-06-15"},
                    {10, 220, "电    话:0731-1234567"},   {10, 260, "地    址:解放路1号"},
                    {10, 300, "备    注:欢迎光临"}};
    for (const auto& e : expected) {
        const print::DrawnText* t = d->find(QString::fromUtf8(e.text));
        // The assertion ends the test when a text is missing, because the lines below read through
        // the pointer.
        ASSERT_NE(t, nullptr) << e.text;
        EXPECT_EQ(qRound(t->topLeft.x()), e.x) << e.text;
        EXPECT_EQ(qRound(t->topLeft.y()), e.y) << e.text;
        EXPECT_EQ(t->family, QStringLiteral("楷体"));
        // Nine units of 1/96 inch are 9 × 72 / 96 = 6.75 points. The tolerance leaves room for
        // rounding of the font size.
        EXPECT_NEAR(t->pointSize, 9 * 0.75, 0.2); // a 9-unit em of 1/96 inch
    }
    // The table above has eleven entries, so an equal count means that nothing else was drawn on
    // the receipt.
    EXPECT_EQ(d->texts.size(), 11);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_fillcard"), 0); // printing saves nothing

    w->sb_cz->click();
    ASSERT_TRUE(w->cardid->text().isEmpty());
    // The fields are empty by now, so the second receipt can only come from the saved recharge. It
    // has to show the same card and the same 950.
    w->sb_dy->click();
    ASSERT_EQ(printer_.jobs.size(), 2);
    EXPECT_NE(printer_.last()->find(QStringLiteral("卡 编 号:C1")), nullptr);
    EXPECT_NE(printer_.last()->find(QStringLiteral("收取金额:950")), nullptr);
}

// With the fields emptied, the receipt is the recharge selected in the
// list, never one deleted since.
TEST_F(RechargeWindow, ReceiptWithEmptyFieldsIsTheSelectedRecharge) {
    // Two recharges with different amounts, the 300 saved last. The amount on the receipt then
    // tells which of the two rows it was made from.
    for (const char* amount : {"500", "300"}) {
        checkCard("wf", "C1");
        amounts(amount, amount);
        w->sb_cz->click();
    }
    ASSERT_EQ(count("SELECT COUNT(*) FROM tbl_fillcard"), 2);
    // Only the first three characters are compared, since the column's text may go on with
    // decimals.
    ASSERT_EQ(dm->ADOQ_fillcard->text("getmoney").left(3), "300"); // the one just saved
    w->sb_sc->click();                                             // answered Yes twice
    ASSERT_EQ(count("SELECT COUNT(*) FROM tbl_fillcard"), 1);
    // Deleting the 300 leaves the 500 as the selected row. A receipt made from a remembered last
    // save would still print the 300.
    w->sb_dy->click();
    ASSERT_EQ(printer_.jobs.size(), 1);
    EXPECT_NE(printer_.last()->find(QStringLiteral("收取金额:500")), nullptr);
    EXPECT_EQ(printer_.last()->find(QStringLiteral("收取金额:300")), nullptr);
    EXPECT_NE(printer_.last()->find(QStringLiteral("卡 名 称:金卡")), nullptr);
    EXPECT_NE(printer_.last()->find(QStringLiteral("充值日期:2026-06-15")), nullptr);
}

TEST_F(RechargeWindow, QueryDialogFiltersTheList) {
    checkCard("wf", "C1");
    amounts("300", "300");
    w->sb_cz->click();
    db().insert("tbl_fillcard",
                {{"lsid", "X1"}, {"memno", "M2"}, {"cardid", "C2"}, {"filldate", "2007-02-01"}});
    Tfrm_hykczcx q(session(), w.get());
    // It opens on today: the recharge just made is listed.
    EXPECT_EQ(q.DateTimePicker1->date(), session().now().date());
    EXPECT_EQ(q.DateTimePicker2->date(), session().now().date());
    EXPECT_EQ(q.cardname->count(), 2);
    // The dialog filters the dataset behind the window's list, so the result is read from there.
    // X1 of 2007 lies outside today's range and drops out.
    q.sb_qd->click();
    ASSERT_EQ(dm->ADOQ_fillcard->rowCount(), 1);
    EXPECT_EQ(dm->ADOQ_fillcard->text("cardid"), "C1");
    // From 2006 to 2008 the result is reversed: today's recharge falls outside the range and X1 is
    // the only one left.
    q.DateTimePicker1->setDate(QDate(2006, 1, 1));
    q.DateTimePicker2->setDate(QDate(2008, 1, 1));
    q.sb_qd->click();
    ASSERT_EQ(dm->ADOQ_fillcard->rowCount(), 1);
    EXPECT_EQ(dm->ADOQ_fillcard->text("lsid"), "X1");
    // The range now covers both rows, so the member number alone decides. It is entered with
    // spaces around it, which must not spoil the match.
    q.DateTimePicker2->setDate(QDate(2030, 1, 1));
    q.memno->setText(" M1 ");
    q.sb_qd->click();
    ASSERT_EQ(dm->ADOQ_fillcard->rowCount(), 1);
    EXPECT_EQ(dm->ADOQ_fillcard->text("cardid"), "C1");
}

// ---- refund

class RefundWindow : public CardServiceWindows {
protected:
    void SetUp() override {
        CardServiceWindows::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function and not this one. Without
        // this return the window would be opened on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        // The balance is given one decimal so that the tests can see it shown and copied as
        // 250.50.
        db().exec("UPDATE tbl_cardgrant SET surmoney = 250.5 WHERE cardid = 'C1'");
        w = std::make_unique<Tfrm_backcard>(session(), frm_main);
    }
    void TearDown() override {
        // The window was built on the session and the main window, so it is destroyed before the
        // base class takes down its part.
        w.reset();
        CardServiceWindows::TearDown();
    }
    void checkCard(const char* card, const char* pw = "123") {
        w->cardid->setText(card);
        w->password->setText(pw);
        QTest::keyClick(w->password, Qt::Key_Return);
    }
    std::unique_ptr<Tfrm_backcard> w;
};

TEST_F(RefundWindow, RefundCopiesTheCardAndStopsIt) {
    checkCard("C1");
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_EQ(w->surmoney->text(), "250.50");
    EXPECT_EQ(w->memname->text(), QStringLiteral("王芳"));
    w->sb_tk->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    auto rows = db().select("SELECT * FROM tbl_backcard");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(Money::fromVariant(rows[0].value("surmoney")).toString(2), "250.50");
    EXPECT_EQ(rows[0].value("backdate").toString(), "2026-06-15");
    EXPECT_EQ(rows[0].value("operno").toString(), "9999");
    // The refund does not empty the card. The balance stays on the card's row and is copied into
    // the refund row, and it is ynvolid that stops the card from being used.
    EXPECT_EQ(balance("C1"), "250.50");
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_cardgrant WHERE cardid = 'C1'").toString(), kNo);
    EXPECT_TRUE(w->cardid->text().isEmpty());
    EXPECT_EQ(w->operno->text(), "9999");
    EXPECT_EQ(dm->ADOQ_backcard->rowCount(), 1);

    // A second refund in the same window.
    checkCard("C2");
    w->sb_tk->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_backcard"), 2);

    // The refunded card is refused from then on, and 退卡 stays off.
    checkCard("C1");
    EXPECT_EQ(messages_.last(), QStringLiteral("此卡已停用,请核对!"));
    EXPECT_FALSE(w->sb_tk->isEnabled());
}

TEST_F(RefundWindow, WrongPasswordKeepsRefundOff) {
    checkCard("C1", "999");
    EXPECT_EQ(messages_.last(), QStringLiteral("密码错误,请重新输入!"));
    // The right password is tried after the wrong one, and 退卡 still stays off. The refusal
    // outlasts the next check in this window.
    checkCard("C1");
    EXPECT_FALSE(w->sb_tk->isEnabled());
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_backcard"), 0);
}

TEST_F(RefundWindow, RefundedCardIsEnabledOnlyAfterItsRefundRowGoes) {
    checkCard("C1");
    w->sb_tk->click();
    ASSERT_EQ(count("SELECT COUNT(*) FROM tbl_backcard"), 1);
    // The card window is opened beside the refund window, and both work on the same tables. Its
    // enable button has to look for a refund row, since the stopped flag alone does not say why
    // the card was stopped.
    Tfrm_cardgrant grant(session(), frm_main);
    grant.cardid->setText("C1");
    grant.sb_cx->click();
    ASSERT_EQ(dm->ADOQ_cardgrant->rowCount(), 1);
    messages_.clear();
    grant.sb_qy->click();
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("此卡已退卡,不能再启用!")});
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_cardgrant WHERE cardid = 'C1'").toString(), kNo);

    messages_.clear();
    w->sb_sc->click(); // confirmdelete of the refund row
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("您确实要删除此记录吗?")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_backcard"), 0);
    // Deleting the refund row does not bring the card back by itself. It stays stopped until
    // someone enables it, which the last step shows is now allowed.
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_cardgrant WHERE cardid = 'C1'").toString(), kNo);
    grant.sb_cx->click();
    grant.sb_qy->click();
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_cardgrant WHERE cardid = 'C1'").toString(),
              kYes);
}

TEST_F(CardServiceWindows, RefundRowIsDeletedByTheAdministratorOnly) {
    // The refund row and the stopped card are written directly, which leaves the same state as a
    // refund without going through the window.
    db().insert("tbl_backcard", {{"cardid", "C1"}, {"memno", "M1"}, {"surmoney", "250"}});
    db().exec("UPDATE tbl_cardgrant SET ynvolid = :n WHERE cardid = 'C1'", {{"n", kNo}});
    // Every right, right 27 "会员退卡" among them, but not the administrator.
    addEmployee("C5", QStringLiteral("收银员"), "pw", QStringLiteral("在职"), QString(65, '1'));
    ASSERT_TRUE(loginAs("C5", "pw"));
    messages_.clear();
    frm_main->runCommand("N22");
    auto* refunds = frm_main->findChild<Tfrm_backcard*>();
    ASSERT_NE(refunds, nullptr);
    // The row has to be listed first. On an empty list the delete button would have nothing to
    // refuse, and the message below would not be about the right.
    ASSERT_EQ(dm->ADOQ_backcard->rowCount(), 1);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    refunds->sb_sc->click();
    // The refusal is the only message, so the user is turned away before being asked to confirm
    // anything.
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("对不起，你没有此权限！")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_backcard"), 1);
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_cardgrant WHERE cardid = 'C1'").toString(), kNo);
}

// Two refunds equal in every column, the last row of the list's first batch
// and the first of the next: scrolled to its end, the list shows both.
TEST_F(CardServiceWindows, TwoRefundsEqualInEveryColumnBothShowAcrossABatch) {
    // This has to equal the number of rows the list loads at first, because the position of the
    // two equal rows depends on it. The check of rowCount() below fails if the two drift apart.
    constexpr int kFirstBatch = 200;
    db::unitOfWork(db(), [&] {
        // This makes 199 rows, K001 to K199. The two K900 rows have a later date and a higher
        // number than these, so they become rows 200 and 201, one on each side of the batch
        // boundary.
        for (int i = 1; i < kFirstBatch; ++i)
            db().insert("tbl_backcard",
                        {{"cardid", QStringLiteral("K%1").arg(i, 3, 10, QChar('0'))},
                         {"memno", "M1"},
                         {"surmoney", "5"},
                         {"backdate", "2026-06-01"}});
        for (int i = 0; i < 2; ++i)
            db().insert("tbl_backcard", {{"cardid", "K900"},
                                         {"memno", "M1"},
                                         {"surmoney", "5"},
                                         {"backdate", "2026-06-02"}});
    });
    frm_main->runCommand("N22");
    auto* refunds = frm_main->findChild<Tfrm_backcard*>();
    ASSERT_NE(refunds, nullptr);
    auto* grid = refunds->findChild<QTableView*>("db_backcard");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), kFirstBatch);
    // Ctrl+End jumps to the last loaded row, which makes the list fetch its next batch. The guard
    // ends the loop after 20 rounds, so a list that always claims to have more fails the test
    // instead of hanging it.
    for (int guard = 0; guard < 20 && grid->model()->canFetchMore({}); ++guard) {
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(grid->model()->rowCount(), kFirstBatch + 1);
    EXPECT_EQ(dm->ADOQ_backcard->totalCount(), kFirstBatch + 1);
    int twins = 0;
    // The row count alone could be right with one twin lost and another row loaded twice, so the
    // twins are counted as well. A list that resumes after the last row's values would skip the
    // second one.
    for (int r = 0; r < dm->ADOQ_backcard->rowCount(); ++r)
        twins += dm->ADOQ_backcard->value(r, "cardid").toString() == "K900";
    EXPECT_EQ(twins, 2);
}

TEST_F(RefundWindow, QueryDialogFiltersTheRefunds) {
    checkCard("C1");
    w->sb_tk->click();
    db().insert("tbl_backcard", {{"cardid", "C7"}, {"memno", "M2"}, {"backdate", "2007-12-31"}});
    Tfrm_tkcx q(session(), w.get());
    // It opens on today; the refund of 2007 is found by widening the range.
    EXPECT_EQ(q.DateTimePicker1->date(), QDate(2026, 6, 15));
    EXPECT_EQ(q.DateTimePicker2->date(), QDate(2026, 6, 15));
    // The range of 2006 to 2008 takes in C7 of 2007-12-31 and leaves out the refund made just now.
    q.DateTimePicker1->setDate(QDate(2006, 1, 1));
    q.DateTimePicker2->setDate(QDate(2008, 1, 1));
    q.memcode->setText("zz"); // no member code in the refunds: filters nothing
    q.sb_qd->click();
    ASSERT_EQ(dm->ADOQ_backcard->rowCount(), 1);
    EXPECT_EQ(dm->ADOQ_backcard->text("cardid"), "C7");
    q.DateTimePicker2->setDate(QDate(2026, 6, 15)); // the last day is included
    q.sb_qd->click();
    EXPECT_EQ(dm->ADOQ_backcard->rowCount(), 2);
    q.cardid->setText(" C1 ");
    q.sb_qd->click();
    ASSERT_EQ(dm->ADOQ_backcard->rowCount(), 1);
    EXPECT_EQ(dm->ADOQ_backcard->text("cardid"), "C1");
    // The refund row is a copy of the card, so the query must not pass the card's password on to
    // the list.
    EXPECT_FALSE(dm->ADOQ_backcard->columnNames().contains("password"));
}

// ---- reissue

class ReissueWindow : public CardServiceWindows {
protected:
    void SetUp() override {
        CardServiceWindows::SetUp();
        if (HasFatalFailure())
            return;
        // This sale line names C1 both as the product sold and as the card. It lets the test see
        // whether the lines follow the card to its new number.
        db().insert("tbl_salevoumx", {{"saleid", "Bkd1"},
                                      {"lsid", "L1"},
                                      {"prokind", QStringLiteral("售卡")},
                                      {"proid", "C1"},
                                      {"cardid", "C1"}});
        w = std::make_unique<Tfrm_mendcard>(session(), frm_main);
        w->show();
    }
    void TearDown() override {
        w.reset();
        CardServiceWindows::TearDown();
    }
    // Picks a card as a click on its row does: the dataset moves to the card, the grid follows,
    // and clicked is emitted by hand, so no mouse position is needed. A failed ASSERT leaves only
    // this helper, and the test itself goes on.
    void take(const QString& cardid) {
        ASSERT_TRUE(dm->ADOQ_cardgrant->locate("cardid", cardid));
        const QModelIndex cell = w->DBGrid1->model()->index(dm->ADOQ_cardgrant->currentRow(), 3);
        w->DBGrid1->setCurrentIndex(cell);
        emit w->DBGrid1->clicked(cell);
    }
    std::unique_ptr<Tfrm_mendcard> w;
};

TEST_F(ReissueWindow, NewNumberCarriesTheCardAndItsLines) {
    EXPECT_EQ(dm->ADOQ_cardgrant->rowCount(), 2);
    take("C1");
    EXPECT_EQ(w->cardid->text(), "C1");
    w->password->setText("123");
    QTest::keyClick(w->password, Qt::Key_Return);
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_EQ(w->cardname->text(), kGold);
    w->mendid->setText("N1");
    w->sb_bf->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    // The whole balance is found under N1. The sale line below must change with it, or it would
    // point at a number that no longer names this card.
    EXPECT_EQ(balance("N1"), "1000.00");
    EXPECT_EQ(db().scalar("SELECT proid FROM tbl_salevoumx WHERE lsid = 'L1'").toString(), "N1");
    EXPECT_TRUE(w->cardid->text().isEmpty());
    EXPECT_TRUE(dm->ADOQ_cardgrant->locate("cardid", "N1"));
    // The new number pays in billing with the old password.
    EXPECT_TRUE(cards::checkCard(db(), cards::CardUse::Billing, {"N1", "123", "", clock_.now()})
                    .accepted());
}

TEST_F(ReissueWindow, CheckIsClearedByAnotherRowOrAReload) {
    take("C1");
    w->password->setText("123");
    QTest::keyClick(w->password, Qt::Key_Return);
    ASSERT_TRUE(w->cardChecked());
    // The dataset's row is moved here without a click in the grid. The check was made for C1, so
    // it must not survive the move, or the new number could be given to C2 without its password.
    ASSERT_TRUE(dm->ADOQ_cardgrant->locate("cardid", "C2")); // the list's row moves
    EXPECT_FALSE(w->cardChecked());
    EXPECT_TRUE(w->cardname->text().isEmpty());
    w->mendid->setText("N1");
    w->sb_bf->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("信息为空,无法继续进行!"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_cardgrant WHERE cardid = 'N1'"), 0);

    take("C1");
    // The password is not typed again. The text entered earlier is still in the field, and Return
    // is enough to check C1 with it.
    QTest::keyClick(w->password, Qt::Key_Return);
    ASSERT_TRUE(w->cardChecked());
    w->sb_sx->click();
    EXPECT_FALSE(w->cardChecked());
}

TEST_F(ReissueWindow, TakenNumberAndStoppedCard) {
    take("C1");
    w->password->setText("123");
    QTest::keyClick(w->password, Qt::Key_Return);
    w->mendid->setText("C2");
    w->sb_bf->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("此补卡编号已经存在,请核对!"));
    // A number already taken is refused before anything is written, so C1 keeps its balance.
    EXPECT_EQ(balance("C1"), "1000.00");

    db().exec("UPDATE tbl_cardgrant SET ynvolid = '否' WHERE cardid = 'C2'");
    session().handover.querymode = 2;
    Tfrm_hykffcx q(session(), w.get());
    // The range is set wide enough to take in both cards, so the stopped C2 is listed and can be
    // picked.
    q.DateTimePicker1->setDate(QDate(2006, 1, 1));
    q.DateTimePicker2->setDate(QDate(2010, 1, 1));
    q.sb_qd->click();
    ASSERT_EQ(dm->ADOQ_cardgrant->rowCount(), 2);
    messages_.clear();
    take("C2");
    EXPECT_EQ(messages_.last(), QStringLiteral("此卡已停用,请核对!"));
    // The stopped card is refused as soon as it is picked. Its number does not reach the field, so
    // there is nothing to reissue.
    EXPECT_TRUE(w->cardid->text().isEmpty());
}

TEST_F(ReissueWindow, CardModeQueryFilters) {
    // C2 is stopped so that the case "valid" has a card to leave out. With both cards valid it
    // would pass even if that filter did nothing.
    db().exec("UPDATE tbl_cardgrant SET ynvolid = '否' WHERE cardid = 'C2'");
    // Each case narrows one field of a dialog that otherwise lists both cards. C1 was issued
    // before 2008 and C2 after, "ln" is only the start of C2's member code, and no card is a 银卡,
    // so that list is empty.
    struct {
        const char* name;
        std::function<void(Tfrm_hykffcx&)> fill;
        QStringList cards;
    } cases[] = {
        {"dates_only", [](Tfrm_hykffcx&) {}, {"C1", "C2"}},
        {"before_2008",
         [](Tfrm_hykffcx& q) { q.DateTimePicker2->setDate(QDate(2008, 1, 1)); },
         {"C1"}},
        {"memno", [](Tfrm_hykffcx& q) { q.memno->setText(" M2 "); }, {"C2"}},
        {"memname", [](Tfrm_hykffcx& q) { q.memname->setText(QStringLiteral("王芳")); }, {"C1"}},
        {"memcode_prefix", [](Tfrm_hykffcx& q) { q.memcode->setText("ln"); }, {"C2"}},
        {"cardname", [](Tfrm_hykffcx& q) { q.cardname->setEditText(QStringLiteral("银卡")); }, {}},
        {"valid", [](Tfrm_hykffcx& q) { q.ynvolid->setCurrentText(QStringLiteral("是")); }, {"C1"}},
        {"cardid", [](Tfrm_hykffcx& q) { q.cardid->setText("C2"); }, {"C2"}},
    };
    session().handover.querymode = 2;
    for (const auto& c : cases) {
        // A new dialog is made for each case, so no filter carries over from the one before. The
        // dates are set before fill runs, which lets the case "before_2008" replace the end date.
        Tfrm_hykffcx q(session(), w.get());
        q.DateTimePicker1->setDate(QDate(2006, 1, 1));
        q.DateTimePicker2->setDate(QDate(2010, 1, 1));
        c.fill(q);
        q.sb_qd->click();
        QStringList got;
        for (int i = 0; i < dm->ADOQ_cardgrant->rowCount(); ++i)
            got << dm->ADOQ_cardgrant->value(i, "cardid").toString();
        // The lists are compared in order, so C1 also has to come before C2 when both are found.
        EXPECT_EQ(got, c.cards) << c.name;
        EXPECT_FALSE(dm->ADOQ_cardgrant->columnNames().contains("password")) << c.name;
    }
}

// ---- password

TEST_F(CardServiceWindows, PasswordWindow) {
    Tfrm_passmo w(session(), frm_main);
    EXPECT_TRUE(w.oldpassword->isHidden());
    w.cardid->setText("C1");
    // A password of spaces counts as empty, just like no text at all.
    for (const char* blank : {"", "   "}) {
        messages_.clear();
        w.newpassword->setText(blank);
        w.mmqr->setText(blank);
        w.sb_qd->click();
        EXPECT_EQ(messages_.last(), QStringLiteral("密码不能设置为空密码"));
        EXPECT_EQ(messages_.shown.last().kind, ui::MsgKind::Info);
    }
    w.newpassword->setText("abc");
    w.mmqr->setText("abd");
    w.sb_qd->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("密码两次输入错误,请核对!"));
    // After a mismatch both password fields are emptied but the card number stays, so only the
    // password has to be typed again. The old password "123" still works, which shows that nothing
    // was saved.
    EXPECT_TRUE(w.newpassword->text().isEmpty());
    EXPECT_TRUE(w.mmqr->text().isEmpty());
    EXPECT_EQ(w.cardid->text(), "C1");
    EXPECT_TRUE(cards::checkCard(db(), cards::CardUse::Billing, {"C1", "123", "", clock_.now()})
                    .accepted());

    messages_.clear();
    // Outer spaces do not count when the two entries are compared, so " abc " and "abc" agree. The
    // check below then accepts " abc", so a stray space typed in front at the till does no harm
    // either.
    w.newpassword->setText(" abc ");
    w.mmqr->setText("abc");
    w.sb_qd->click();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    EXPECT_TRUE(w.cardid->text().isEmpty());
    EXPECT_TRUE(cards::checkCard(db(), cards::CardUse::Billing, {"C1", " abc", "", clock_.now()})
                    .accepted());
}

} // namespace
