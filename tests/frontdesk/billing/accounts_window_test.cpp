// Tests of the void, reissue, deposit, on-account and voucher windows driven by their controls.
#include <functional>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include "billing_window_fixture.h"
#include "common/base/flag_words.h"
#include "common/db/dataset.h"
#include "common/print/grid_print_ui.h"
#include "common/print/printer_ui.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/billing/TDaiJin_F.h"
#include "frontdesk/billing/TFDaiJin_F.h"
#include "frontdesk/billing/TFrmgz.h"
#include "frontdesk/billing/TFrmgzgl.h"
#include "frontdesk/billing/Tdj_frm.h"
#include "frontdesk/billing/Tfrm_delete.h"
#include "frontdesk/billing/Tfrm_mend.h"
#include "frontdesk/billing/Tfrm_salevou.h"
#include "support/core/stock_check.h"
#include "support/frontdesk_env.h"

using namespace billing_fixture;
using testing_support::FrontdeskTest;

namespace {

// Drives the accounts windows through their own controls, then checks the window fields, the
// messages, the recorded print jobs and the database rows. A test commits bill lines in the
// billing window, saves the bill, and then opens the void, reissue or on-account window that works
// on it. Modal windows are driven by a script queued before the click that opens them, because
// that click returns once the script has closed the dialog. Answers to questions are likewise
// placed in messages_ before the step that asks. The fixtures further down add a stock of
// vouchers, and what is put on account or covered by vouchers is held by the billing window until
// the save.
class AccountsWindows : public BillingWindowTest {
protected:
    void SetUp() override {
        BillingWindowTest::SetUp();
        // A fatal assertion in the base SetUp leaves that function alone, not this one, so it has
        // to be looked for here before anything more is set up.
        if (HasFatalFailure())
            return;
        // The cash lines below are mostly billed at 60, and the worked amounts in the tests build
        // on that figure.
        walkInPrice("60");
    }

    // ---- the billing window, by its controls
    // Saves the bill without its receipt; returns its number.
    QString saveLater(Tfrm_salevou* w) {
        // The number is read before the save, so what is returned doesn't depend on what the
        // window shows afterwards.
        const QString bill = w->saleid->text();
        // The Yes must be waiting before the save is called, since the question is asked inside
        // it. It also replaces whatever answers an earlier step left behind.
        messages_.answers = {ui::Answer::Yes};
        w->savenowprintlater();
        return bill;
    }
    template <class W> W* start(const char* cls) {
        // qobject_cast gives null when the window started under this name is not a W, so a wrong
        // pair of name and type shows up at the caller's ASSERT_NE. Tests keep the pointer for use
        // in a later dialog script, as the same window is the one then shown.
        return qobject_cast<W*>(frontdesk::startWindow(QString::fromLatin1(cls)));
    }
};

// ---------------------------------------------------------------- void

TEST_F(AccountsWindows, VoidCardAndCashLinesOfASavedBill) {
    Tfrm_salevou* b = openBilling();
    ASSERT_NE(b, nullptr);
    // A line paid from the card lowers its balance by the line's worth: C001 goes from 100.00 to
    // 60.00 here and must be back at 100.00 after the void.
    billLine(b, "40", true);
    const QString bill = saveLater(b);
    ASSERT_EQ(balance(db(), "C001").toString(2), "60.00");

    // The window is opened through the main form's command and then looked up among that form's
    // children, so the test covers the menu path as well.
    frm_main->runCommand("N45");
    auto* w = frm_main->findChild<Tfrm_delete*>();
    ASSERT_NE(w, nullptr);
    w->show();
    EXPECT_TRUE(w->RadioButton1->isChecked());
    w->Edit1->setText(bill);
    w->SpeedButton1->click();
    ASSERT_EQ(w->lines()->rowCount(), 1);
    // Earlier messages are dropped so that last() can't be satisfied by one said before the click
    // under test.
    messages_.clear();
    // Cash for a card-paid line is refused.
    w->SpeedButton2->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("此项目金额已从卡里减取,请选择作废额反卡!!"));
    w->RadioButton2->setChecked(true);
    // Asked first: No writes nothing.
    messages_.answers = {ui::Answer::No};
    w->SpeedButton2->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("您确实要作废此项目吗?"));
    EXPECT_EQ(balance(db(), "C001").toString(2), "60.00");
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton2->click();
    // yzh shows what the void gives back. The line was wholly card-paid, so the full 40.00 returns
    // to the card and 60.00 + 40.00 = 100.00.
    EXPECT_EQ(w->yzh->text(), "40.00");
    EXPECT_EQ(balance(db(), "C001").toString(2), "100.00");
    EXPECT_EQ(messages_.last(), QStringLiteral("此票据所含项目均已退单,将被立即作废!"));
    // The bill held a single line, so voiding that line voids the bill too, and the bill's own row
    // is marked, not just the line.
    EXPECT_EQ(
        db().scalar("SELECT ynback FROM tbl_salevou WHERE saleid = :s", {{"s", bill}}).toString(),
        kYes);
    EXPECT_EQ(w->lines()->rowCount(), 0); // the lines still open
    messages_.clear();
    // The list is now empty, so the same button has to stop at its empty check before it asks
    // anything.
    w->SpeedButton2->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("信息为空,无需作废!"));
    // Nothing left to void, or a mistyped number: said, nothing written.
    for (const QString& number : {bill, QStringLiteral("XX")}) {
        w->Edit1->setText(number);
        w->SpeedButton1->click();
        EXPECT_EQ(messages_.last(), QStringLiteral("此开单号不存在或无可作废项目"));
    }
    w->close();
}

// Bills two cash lines of 60.00, the first with 25.00 on account, and voids the first one alone.
// The bill must stay open with its second line, and the hand-back covers just the cash that was
// really paid.
TEST_F(AccountsWindows, VoidOfOneLineKeepsTheOthersListedAndHandsBackTheCash) {
    Tfrm_salevou* b = openBilling();
    billLine(b, "60", false);
    auto* gz = start<TFrmgz>("TFrmgz");
    // Queued before SpeedButton13 is clicked below. The lambda may capture by reference because it
    // runs within that click, while the locals still exist.
    ui::pushDialogScript([&](QDialog&) {
        gz->LabeledEdit3->setText(QStringLiteral("面部护理"));
        gz->LabeledEdit2->setText("25");
        gz->SpeedButton1->click();
        gz->reject();
    });
    b->SpeedButton13->click();
    // The second line is committed after the on-account entry, so the 25.00 belongs to the first
    // line.
    billLine(b, "60", false);
    const QString bill = saveLater(b);
    frm_main->runCommand("N45");
    auto* w = frm_main->findChild<Tfrm_delete*>();
    ASSERT_NE(w, nullptr);
    w->show();
    w->Edit1->setText(bill);
    w->SpeedButton1->click();
    ASSERT_EQ(w->lines()->rowCount(), 2);
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton2->click(); // the first line, partly on account
    // 60.00 of the line less the 25.00 put on account leaves 35.00 of cash to hand back.
    EXPECT_EQ(w->yzh->text(), "35.00");
    EXPECT_EQ(w->lines()->rowCount(), 1);
    // The other cash line back to a card is refused: no hand-back beside it.
    QTest::mouseClick(w->RadioButton2, Qt::LeftButton);
    messages_.clear();
    QTest::mouseClick(w->SpeedButton2, Qt::LeftButton);
    // The whole list is compared, not just the last message: the refusal must come alone, without
    // the confirming question before it.
    EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("此项目金额未从卡里减取!!")});
    // The 35.00 of the earlier void must be gone. Left standing beside the refusal, it would read
    // as money to hand back for this line.
    EXPECT_EQ(w->yzh->text(), "");
    EXPECT_EQ(w->lines()->rowCount(), 1);
    // Another bill in hand: the first one's hand-back goes.
    Tfrm_salevou* b2 = openBilling();
    billLine(b2, "60", false);
    // The call saves the second bill and passes its number straight on. It also leaves a Yes in
    // messages_.answers.
    w->Edit1->setText(saveLater(b2));
    w->SpeedButton1->click();
    ASSERT_EQ(w->lines()->rowCount(), 1);
    EXPECT_EQ(w->yzh->text(), "");
    // Voiding the line closes its on-account item as well, so the customer doesn't go on owing
    // 25.00 for a cancelled service. The table holds this one item, hence no WHERE.
    EXPECT_EQ(db().scalar("SELECT ynvoid FROM tbl_gzqk").toString(), QStringLiteral("消帐"));
    w->close();
}

// ---------------------------------------------------------------- reissue

TEST_F(AccountsWindows, ReissuePrintsTheSavedLinesAndWritesNothing) {
    // Saves a bill with one card line without its receipt, then reprints it from the reissue
    // window. The checks go from the empty window, through picking the bill, to the printed rows
    // and a failing printer.
    Tfrm_salevou* b = openBilling();
    billLine(b, "40", true);
    const QString bill = saveLater(b);
    frm_main->runCommand("N46");
    auto* w = frm_main->findChild<Tfrm_mend*>();
    ASSERT_NE(w, nullptr);
    w->show();
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    messages_.clear();
    // No bill has been picked yet, so the button must stop with a message and send nothing to the
    // printer.
    w->SpeedButton2->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("单据为空,无需打印!"));
    EXPECT_TRUE(printer_.jobs.isEmpty());
    w->SpeedButton1->click();
    ASSERT_EQ(w->bills()->rowCount(), 1);
    // Calls the grid's click handler directly for row 0; that loads the lines of the picked bill,
    // which the next check relies on.
    w->DBGrid1CellClick(0);
    ASSERT_EQ(w->lines()->rowCount(), 1);
    EXPECT_TRUE(w->Edit1->text().isEmpty());
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton2->click();
    ASSERT_EQ(printer_.jobs.size(), 1);
    const print::RecordingDevice* d = printer_.last();
    EXPECT_NE(d->find(QStringLiteral("《丽人坊会员开单补发票据》")), nullptr);
    // row() gives the texts printed at one height of the page, so this comparison fixes both the
    // wording and the position of the label and its value.
    EXPECT_EQ(d->row(70), (QStringList{QStringLiteral("开 单 号:"), bill}));
    EXPECT_EQ(d->row(83), (QStringList{QStringLiteral("会员姓名:"), QStringLiteral("张三"),
                                       QStringLiteral("开单总额:"), "40.00"}));
    EXPECT_TRUE(d->row(122).contains("C001")) << d->row(122).join('|').toStdString();
    // One line with its staff band: the shop's lines follow two bands on.
    EXPECT_EQ(d->find(QStringLiteral("电    话:0731-1234567"))->topLeft.y(), 13 * 13 + 83);
    // The bill was saved without its receipt, and the reissue must leave that mark as it was.
    EXPECT_EQ(db().scalar("SELECT ynprint FROM tbl_salevou").toString(), kNo);
    // A printer failure is said.
    printer_.fail = true;
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton2->click();
    // The failure must reach the cashier as an error message, not as a plain notice, so the kind
    // is checked and not the wording.
    EXPECT_EQ(messages_.shown.last().kind, ui::MsgKind::Error);
    w->close();
}

// 单据补发 is kept on top of the other windows; its print preview (the
// machine has no printer) and the preview's print dialog come above it, so
// the cashier can reach them.
TEST_F(AccountsWindows, ReissuePreviewAndItsPrintDialogComeAboveTheWindow) {
    Tfrm_salevou* b = openBilling();
    billLine(b, "40", true);
    saveLater(b);
    frm_main->runCommand("N46");
    auto* w = frm_main->findChild<Tfrm_mend*>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    ASSERT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    w->SpeedButton1->click();
    ASSERT_EQ(w->bills()->rowCount(), 1);
    w->DBGrid1CellClick(0);
    // Looks at the flag twice: on the widget and on its native window, which is what the desktop
    // acts on. windowHandle() is null until the native window exists, so it is tested before it is
    // used.
    const auto onTop = [](const QWidget& d) {
        return d.windowFlags().testFlag(Qt::WindowStaysOnTopHint) && d.windowHandle() &&
               d.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    };
    // The predicate answers that there is no printer, which is what sends the job to the preview.
    print::DefaultPrinter none([] { return false; });
    // The service is held by pointer to a local object, so it has to be replaced by printer_ again
    // before this test's scope ends.
    print::setService(&none);
    // Both start false, so a script that never ran would fail the checks after the click instead
    // of passing unnoticed.
    bool previewAbove = false, printDialogAbove = false;
    ui::pushDialogScript([&](QDialog& d) {
        // Settles the dialog's real type first; the static_cast two steps on relies on it.
        ASSERT_NE(dynamic_cast<print::PreviewDialog*>(&d), nullptr);
        previewAbove = onTop(d);
        QPrintDialog printDialog(static_cast<print::PreviewDialog&>(d).printer(), &d);
        // Shown without exec(), which creates the native window that onTop needs and lets the
        // script carry on without waiting for the user.
        printDialog.show();
        printDialogAbove = onTop(printDialog);
        printDialog.hide();
        d.reject();
    });
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton2->click();
    print::setService(&printer_);
    // Zero left means the preview really opened and took its script.
    EXPECT_EQ(ui::pendingDialogScripts(), 0);
    EXPECT_TRUE(previewAbove);
    EXPECT_TRUE(printDialogAbove);
    w->close();
}

// Covers one cash line of 60.00 in two ways, 20.00 on account and 15.00 by voucher, and expects
// the reissued ticket to state 60.00 - 20.00 - 15.00 = 25.00 as received. Also checks the bill
// list's layout and the release of the member when the code is emptied.
TEST_F(AccountsWindows, ReissueReceivesTheCashLessItemsAndVoucherCover) {
    Tfrm_salevou* b = openBilling();
    billLine(b, "60", false);
    // Taken while the bill is still open; the voucher row inserted after the save is tied to the
    // line by this id.
    const QString line = b->committedLsids.value(0);
    auto* gz = start<TFrmgz>("TFrmgz");
    ui::pushDialogScript([&](QDialog&) {
        gz->LabeledEdit3->setText(QStringLiteral("面部护理"));
        gz->LabeledEdit2->setText("20");
        gz->SpeedButton1->click();
        gz->reject();
    });
    b->SpeedButton13->click();
    const QString bill = saveLater(b);
    // The voucher cover is written straight into the table, which spares the test from issuing and
    // using a voucher in the windows.
    db().insert("tbl_daijinm", {{"saleid", bill}, {"lsid", line}, {"salemoney", "15"}});
    frm_main->runCommand("N46");
    auto* w = frm_main->findChild<Tfrm_mend*>();
    ASSERT_NE(w, nullptr);
    w->show();
    w->SpeedButton1->click();
    ASSERT_EQ(w->bills()->rowCount(), 1);
    w->DBGrid1CellClick(0);
    EXPECT_EQ(w->bills()->rowCount(), 1); // the bill list stays
    ASSERT_EQ(w->lines()->rowCount(), 1);
    QCoreApplication::processEvents(); // the header lays its sections out
    // The first column must be wide enough for the whole bill number in the grid's own font.
    EXPECT_GE(w->DBGrid1->columnWidth(0), w->DBGrid1->fontMetrics().horizontalAdvance(bill));
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton2->click();
    ASSERT_EQ(printer_.jobs.size(), 1);
    EXPECT_NE(printer_.last()->find(QStringLiteral("实收金额：    25.00")), nullptr);
    // Emptying the member code lets go of the member.
    w->Edit2->setText("M001");
    w->Edit3->setText(QStringLiteral("张三"));
    w->Edit4->setText("zs");
    // Clearing the field fires its change handler; that handler is what empties Edit2 and Edit3.
    w->Edit4->clear();
    EXPECT_TRUE(w->Edit2->text().isEmpty());
    EXPECT_TRUE(w->Edit3->text().isEmpty());
    w->close();
}

// ---------------------------------------------------------------- deposits and on account

TEST_F(AccountsWindows, DepositFromTheMenuTwiceInOneShowing) {
    // Enters two deposits without closing the window in between, then voids the first one in the
    // management window. This proves that the entry number moves on after a save and that a void
    // touches the highlighted item alone.
    auto* gz = start<TFrmgz>("TFrmgz");
    ASSERT_NE(gz, nullptr);
    QStringList numbers;
    ui::pushDialogScript([&](QDialog&) {
        EXPECT_EQ(gz->Label2->text(), QStringLiteral("定金金额"));
        // The number is noted before each entry is saved, so it can be matched later with the row
        // stored for that entry.
        numbers << gz->Edit1->text();
        gz->LabeledEdit5->setText(QStringLiteral("王五"));
        gz->LabeledEdit3->setText(QStringLiteral("烫发"));
        // The text is not empty, yet its value is nothing; the check has to go by the amount and
        // not by the text.
        gz->LabeledEdit2->setText("0.0");
        gz->SpeedButton1->click();
        EXPECT_EQ(messages_.last(), QStringLiteral("金额不能为零"));
        gz->LabeledEdit2->setText("200");
        gz->SpeedButton1->click();
        numbers << gz->Edit1->text();
        gz->SpeedButton2->click(); // fields emptied: the entry just saved
        gz->LabeledEdit5->setText(QStringLiteral("赵六"));
        gz->LabeledEdit3->setText(QStringLiteral("染发"));
        gz->LabeledEdit2->setText("50");
        gz->SpeedButton1->click();
        gz->reject();
    });
    // Opens the deposit window and runs the script above to its end. The rows can be read as soon
    // as the command returns.
    frm_main->runCommand("N100");
    const QList<QVariantMap> rows = db().select("SELECT * FROM tbl_gzqk ORDER BY id");
    ASSERT_EQ(rows.size(), 2);
    // The stored numbers must be those that stood in the window when each entry was typed, in the
    // same order.
    EXPECT_EQ(rows[0].value("bhno").toString(), numbers.value(0));
    EXPECT_EQ(rows[1].value("bhno").toString(), numbers.value(1));
    EXPECT_EQ(rows[1].value("sx").toString(), QStringLiteral("定金"));
    // Deposits are stored with flag 0, whereas the item held for a card sale later in these tests
    // carries flag 1.
    EXPECT_EQ(rows[1].value("flag").toString(), "0");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_dingji"), 2);
    // Two entries were saved but the print button was pressed once, between them. The ticket
    // therefore has to be the first customer's.
    ASSERT_EQ(printer_.jobs.size(), 1);
    EXPECT_NE(printer_.last()->find(QStringLiteral("定金票据")), nullptr);
    EXPECT_NE(printer_.last()->find(QStringLiteral("顾客姓名:王五")), nullptr);

    // 挂帐管理 from its menu item: 查询 lists both, 作废 voids the highlighted one.
    auto* m = start<TFrmgzgl>("TFrmgzgl");
    ui::pushDialogScript([&](QDialog&) {
        m->SpeedButton1->click();
        ASSERT_EQ(m->openSet()->rowCount(), 2);
        // Moves the set to the first deposit, since the void acts on the current row.
        ASSERT_TRUE(m->openSet()->locate("bhno", numbers.value(0)));
        messages_.clear();
        messages_.answers = {ui::Answer::Yes};
        m->SpeedButton4->click();
        // A deposit asks its question and nothing else. The same button answers an on-account item
        // with a refusal, as the test of on-account bills shows.
        EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("你确定要作废此定金吗？")});
        EXPECT_EQ(m->openSet()->rowCount(), 1);
        m->reject();
    });
    frm_main->runCommand("N90");
    EXPECT_EQ(ui::pendingDialogScripts(), 0);
    const QList<QVariantMap> after = db().select("SELECT ynvoid, hkrq FROM tbl_gzqk ORDER BY id");
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[0].value("ynvoid").toString(), QStringLiteral("作废"));
    // The void stamps the closing date. The deposit that was left alone must keep it empty, which
    // the last check confirms.
    EXPECT_EQ(after[0].value("hkrq").toString(), "2026-12-15");
    EXPECT_TRUE(after[1].value("hkrq").toString().isEmpty());
}

// The ticket dates the entry as the system writes dates, whatever the
// desktop's language.
TEST_F(AccountsWindows, DepositTicketDatesTheEntryYearMonthDay) {
    // Works on the dialog handed to the script instead of starting the window beforehand; the cast
    // relies on the command opening the entry window.
    ui::pushDialogScript([&](QDialog& d) {
        auto& gz = static_cast<TFrmgz&>(d);
        gz.LabeledEdit5->setText(QStringLiteral("王五"));
        gz.LabeledEdit3->setText(QStringLiteral("烫发"));
        gz.LabeledEdit2->setText("200");
        gz.SpeedButton2->click(); // 打印 before 确定: the fields as typed
        gz.reject();
    });
    frm_main->runCommand("N100");
    ASSERT_EQ(printer_.jobs.size(), 1);
    // The date is the second text of its row. value(1) gives an empty string if that text is
    // absent, so a changed layout ends in a failed comparison and not in an index out of range.
    EXPECT_EQ(printer_.last()->row(110).value(1), QStringLiteral("日期:2026-12-15"));
}

// 编号 reads whole, shop code and prefix first: in the entry window and in
// both lists of 挂帐管理.
TEST_F(AccountsWindows, EntryNumberShowsWholeWithItsPrefix) {
    // Takes the number from the entry window, then makes sure both lists of the management window
    // have a row to measure: the deposit for the open one and a settled item inserted by hand for
    // the other.
    auto* gz = start<TFrmgz>("TFrmgz");
    ASSERT_NE(gz, nullptr);
    QString number;
    ui::pushDialogScript([&](QDialog&) {
        number = gz->Edit1->text();
        EXPECT_TRUE(number.startsWith(QStringLiteral("BGZ"))) << number.toStdString();
        // A line edit scrolls to keep its cursor in sight. With the cursor at the end, a long
        // number would lose its first characters, which are the ones that matter here.
        EXPECT_EQ(gz->Edit1->cursorPosition(), 0) << "the field shows the number's end";
        EXPECT_GE(gz->Edit1->contentsRect().width(),
                  gz->Edit1->fontMetrics().horizontalAdvance(number));
        gz->LabeledEdit5->setText(QStringLiteral("王五"));
        gz->LabeledEdit3->setText(QStringLiteral("烫发"));
        gz->LabeledEdit2->setText("200");
        gz->SpeedButton1->click();
        gz->reject();
    });
    frm_main->runCommand("N100");
    ASSERT_FALSE(number.isEmpty());
    // Stored as already settled, so it lands in the closed list; the deposit saved above fills the
    // open one.
    db().insert("tbl_gzqk", {{"bhno", "Bls20261215090000100001"},
                             {"qkmoney", "30"},
                             {"memname", QStringLiteral("张三")},
                             {"sx", QStringLiteral("开单")},
                             {"flag", "1"},
                             {"fsrq", "2026-12-15"},
                             {"hkrq", "2026-12-15"},
                             {"ynvoid", QStringLiteral("消帐")}});
    auto* m = start<TFrmgzgl>("TFrmgzgl");
    ASSERT_NE(m, nullptr);
    m->show();
    m->SpeedButton1->click();
    for (QTableView* g : {m->DBGrid1, m->DBGrid2}) {
        ASSERT_GE(g->model()->rowCount(), 1);
        // Column 1 holds the entry number in both grids. The text is read through the model, so
        // the width is measured against what the list really shows.
        const QString shown = g->model()->index(0, 1).data().toString();
        EXPECT_GE(g->columnWidth(1), g->fontMetrics().horizontalAdvance(shown))
            << shown.toStdString();
    }
    m->close();
}

// Puts 25.00 of a 60.00 cash line on account and follows it through: held by the window, written
// at the save, refused by the deposit void, then settled and printed.
TEST_F(AccountsWindows, OnAccountFromTheBillLowersWhatIsReceived) {
    Tfrm_salevou* b = openBilling();
    billLine(b, "60", false);
    // The on-account window must show this id as its number; that is how an item stays tied to its
    // bill line.
    const QString line = b->linesSet()->text("lsid");
    auto* gz = start<TFrmgz>("TFrmgz");
    ui::pushDialogScript([&](QDialog&) {
        EXPECT_EQ(gz->windowTitle(), QStringLiteral("挂帐"));
        EXPECT_EQ(gz->Edit1->text(), line);
        // The amount is offered ready-made as all that is still to pay on the line, and the same
        // figure is the limit for what may be typed.
        EXPECT_EQ(gz->LabeledEdit2->text(), "60.00");
        EXPECT_EQ(gz->LabeledEdit5->text(), QStringLiteral("张三"));
        messages_.clear();
        // 61 is over the limit of 60.00. The check runs as the text changes, so the message is
        // there before any button is pressed, and the field is emptied.
        gz->LabeledEdit2->setText("61");
        EXPECT_EQ(messages_.last(), QStringLiteral("挂帐金额不能大于开单金额"));
        EXPECT_TRUE(gz->LabeledEdit2->text().isEmpty());
        gz->LabeledEdit3->setText(QStringLiteral("面部护理"));
        gz->LabeledEdit2->setText("25");
        gz->SpeedButton1->click();
        gz->reject();
    });
    b->SpeedButton13->click();
    EXPECT_EQ(b->gzje->text(), "25.00");
    // 60.00 of the line less the 25.00 on account leaves 35.00 to receive, and the save must store
    // that same figure.
    EXPECT_EQ(b->edt_ssje->text(), "35.00");
    EXPECT_TRUE(b->SpeedButton13->isEnabled());                 // 35.00 of the line still to pay
    EXPECT_FALSE(gz->limit.has_value());                        // the hooks last one showing
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_gzqk"), 0); // held until the save
    saveLater(b);
    const QList<QVariantMap> rows = db().select("SELECT * FROM tbl_gzqk");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("sx").toString(), QStringLiteral("开单"));
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT ssje FROM tbl_salevou")).toString(2), "35.00");
    EXPECT_TRUE(b->gzje->text().isEmpty());

    // 挂帐管理: settle it; the deposit-only void refuses it.
    auto* m = start<TFrmgzgl>("TFrmgzgl");
    ASSERT_NE(m, nullptr);
    m->show();
    m->SpeedButton1->click();
    ASSERT_EQ(m->openSet()->rowCount(), 1);
    messages_.clear();
    // This button voids deposits. The item came from a bill, so it is refused and stays in the
    // open list for the settling that follows.
    m->SpeedButton4->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("请选择定金项目"));
    messages_.answers = {ui::Answer::Yes};
    m->SpeedButton2->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("您确实想销帐吗?"));
    // Settling moves the item from the open set to the closed one without a fresh query from the
    // test.
    EXPECT_EQ(m->openSet()->rowCount(), 0);
    ASSERT_EQ(m->closedSet()->rowCount(), 1);
    m->SpeedButton3->click();
    ASSERT_EQ(printer_.jobs.size(), 1);
    EXPECT_NE(printer_.last()->findStarting(QStringLiteral("销帐金额:25.00")), nullptr);
    m->close();
}

// Two lines each partly on account: one item settled at 销帐, the other
// line voided in cash, which closes its item. 挂帐管理 lists both under 消帐信息,
// the cancelled one as "退单", and prints no settle ticket for it.
TEST_F(AccountsWindows, ItemClosedByItsLinesVoidReadsAsTheVoidNotAsARepayment) {
    // The two lines are 60.00 each, with 25.00 of the first and 30.00 of the second put on
    // account, so the differing amounts tell the items apart later.
    Tfrm_salevou* b = openBilling();
    auto* gz = start<TFrmgz>("TFrmgz");
    QStringList lines;
    for (const char* amount : {"25", "30"}) {
        billLine(b, "60", false);
        // The line just committed is the current row of the set, so this collects the ids in the
        // order of the amounts.
        lines << b->linesSet()->text("lsid");
        ui::pushDialogScript([&, amount](QDialog&) {
            gz->LabeledEdit3->setText(QStringLiteral("面部护理"));
            gz->LabeledEdit2->setText(QString::fromLatin1(amount));
            gz->SpeedButton1->click();
            gz->reject();
        });
        b->SpeedButton13->click();
    }
    const QString bill = saveLater(b);
    auto* m = start<TFrmgzgl>("TFrmgzgl");
    ASSERT_NE(m, nullptr);
    m->show();
    m->SpeedButton1->click();
    // The items carry their line's id as number, so the line id finds the item to settle.
    ASSERT_TRUE(m->openSet()->locate("bhno", lines[0]));
    messages_.answers = {ui::Answer::Yes};
    m->SpeedButton2->click(); // 销帐 of the first line's item
    frm_main->runCommand("N45");
    auto* w = frm_main->findChild<Tfrm_delete*>();
    ASSERT_NE(w, nullptr);
    w->show();
    w->Edit1->setText(bill);
    w->SpeedButton1->click();
    ASSERT_TRUE(w->lines()->locate("lsid", lines[1]));
    messages_.answers = {ui::Answer::Yes};
    w->SpeedButton2->click();
    // 60.00 less the 30.00 on account is the cash to return for the second line.
    EXPECT_EQ(w->yzh->text(), "30.00");
    w->close();

    // Switches the management window to its closed items before asking again; the open set must
    // then come back empty.
    m->RadioButton3->setChecked(true); // 消帐信息
    m->SpeedButton1->click();
    EXPECT_EQ(m->openSet()->rowCount(), 0);
    ASSERT_EQ(m->closedSet()->rowCount(), 2);
    // Keyed by number, so the checks below don't depend on the order of the rows in the list.
    QMap<QString, QString> shown; // 编号 -> 属性 as the list shows it
    for (int r = 0; r < m->DBGrid2->model()->rowCount(); ++r)
        shown.insert(m->DBGrid2->model()->index(r, 1).data().toString(),
                     m->DBGrid2->model()->index(r, 6).data().toString());
    EXPECT_EQ(m->DBGrid2->model()->headerData(6, Qt::Horizontal).toString(),
              QStringLiteral("属性"));
    // Repaid and cancelled items share the stored state, so the list has to tell them apart in
    // this column: the repaid one keeps its origin, the cancelled one reads as a void.
    EXPECT_EQ(shown.value(lines[0]), QStringLiteral("开单"));
    EXPECT_EQ(shown.value(lines[1]), QStringLiteral("退单"));
    // The cancelled item keeps the state the cash figures read.
    EXPECT_EQ(
        db().scalar("SELECT ynvoid FROM tbl_gzqk WHERE bhno = :b", {{"b", lines[1]}}).toString(),
        QStringLiteral("消帐"));

    ASSERT_TRUE(m->closedSet()->locate("bhno", lines[1]));
    messages_.clear();
    m->SpeedButton3->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("此挂帐已随退单取消,无销帐票据!"));
    // The refusal has to come before printing. The one job counted a little further on belongs to
    // the repaid item.
    EXPECT_TRUE(printer_.jobs.isEmpty());
    ASSERT_TRUE(m->closedSet()->locate("bhno", lines[0]));
    m->SpeedButton3->click();
    ASSERT_EQ(printer_.jobs.size(), 1);
    EXPECT_NE(printer_.last()->findStarting(QStringLiteral("销帐金额:25.00")), nullptr);
    m->close();
}

// Raises an on-account part from the card sale tab, where the limit is the sale amount and not a
// bill line. Typed amounts just over the limit, with too many decimals, and valid ones are told
// apart.
TEST_F(AccountsWindows, OnAccountFromTheCardSaleTabIsLimitedByTheSaleAmount) {
    Tfrm_salevou* b = openBilling();
    // Index 3 is the card sale tab; its fields feed the on-account window opened from it.
    b->PageControl1->setCurrentIndex(3);
    b->Edit4->setText("C900");
    b->Edit3->setText(QStringLiteral("金卡"));
    b->Edit6->setText(QStringLiteral("张三"));
    b->sellmoney->setText("300");
    auto* gz = start<TFrmgz>("TFrmgz");
    ui::pushDialogScript([&](QDialog&) {
        EXPECT_EQ(gz->Edit1->text(), "C900");
        EXPECT_EQ(gz->LabeledEdit3->text(), QStringLiteral("金卡"));
        EXPECT_EQ(gz->ComboBox2->currentText(), QStringLiteral("售卡"));
        messages_.clear();
        // One hundredth over the sale amount of 300 is enough to be refused.
        gz->LabeledEdit2->setText("300.01");
        EXPECT_EQ(messages_.last(), QStringLiteral("挂帐金额不能大于售卡金额"));
        // A third decimal is a slip, said as one at 确定, not as too much.
        messages_.clear();
        gz->LabeledEdit2->setText("300.001");
        EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
        // The malformed amount is still in the field, so the button must refuse it and leave the
        // window open for the correction that follows.
        gz->SpeedButton1->click();
        EXPECT_EQ(messages_.texts(), QStringList{QStringLiteral("键入信息非法,请核对！")});
        gz->LabeledEdit2->setText("100");
        gz->SpeedButton1->click();
        gz->reject();
    });
    b->sb_xgClick();
    // Held by the window until the sale writes it.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_gzqk"), 0);
    // The part is kept as an optional entry on the billing window, numbered with the card and not
    // with a bill line.
    ASSERT_TRUE(b->cardSaleItem.has_value());
    EXPECT_EQ(b->cardSaleItem->bhno, "C900");
    EXPECT_EQ(b->cardSaleItem->flag, "1");
    EXPECT_EQ(b->cardSaleItem->prokind, QStringLiteral("售卡"));
    EXPECT_EQ(b->cardSaleItem->qkmoney.toString(2), "100.00");
    // A sale amount that does not read as typed leaves nothing to put on account.
    b->sellmoney->setText("300.005");
    ui::pushDialogScript([&](QDialog&) {
        messages_.clear();
        gz->LabeledEdit2->setText("1");
        EXPECT_EQ(messages_.last(), QStringLiteral("挂帐金额不能大于售卡金额"));
        gz->reject();
    });
    b->sb_xgClick();
    // The refused attempt leaves the part held earlier untouched.
    EXPECT_EQ(b->cardSaleItem->qkmoney.toString(2), "100.00");
}

// ---------------------------------------------------------------- vouchers

TEST_F(AccountsWindows, VoucherIssueNeedsTheCardIssueRight) {
    // Refused last: its script is never taken.
    for (const bool granted : {true, false}) {
        // The granted round goes first because its dialog takes its script. Were the refused round
        // first, its script would still be queued and the granted round's dialog would take that
        // one.
        SCOPED_TRACE(granted);
        QString qx1(69, QChar('1'));
        // Rights are counted from 1 and characters from 0, so right 24 sits at index 23. All other
        // rights stay granted, so this one alone decides.
        qx1[23] = granted ? '1' : '0'; // right 24: 会员卡发放
        const QString empid = granted ? "C2" : "C1";
        addEmployee(empid, QStringLiteral("收银员"), "pw", QStringLiteral("在职"), qx1);
        ASSERT_TRUE(loginAs(empid, "pw"));
        bool opened = false;
        ui::pushDialogScript([&](QDialog& d) {
            opened = qobject_cast<TFDaiJin_F*>(&d) != nullptr;
            d.reject();
        });
        messages_.clear();
        frm_main->runCommand("N121");
        EXPECT_EQ(opened, granted);
        EXPECT_EQ(messages_.texts().contains(QStringLiteral("对不起，你没有此权限！")), !granted);
        // A refusal must not open the dialog at all, hence the one script left over in that round.
        EXPECT_EQ(ui::pendingDialogScripts(), granted ? 0 : 1);
    }
}

// Follows a voucher from its kind (one-time, worth 10), through the issue of five to a member, to
// the use of three on a 60.00 cash line. Stock is drawn at the save and not before.
TEST_F(AccountsWindows, KindIssueUseAndSave) {
    auto* k = start<TDaiJin_F>("TDaiJin_F");
    ASSERT_NE(k, nullptr);
    k->show();
    k->Edit1->setText("D1");
    k->Edit2->setText(QStringLiteral("十元券"));
    k->Edit3->setText("10");
    k->ComboBox1->setCurrentText(billing::kOneTime);
    k->SpeedButton2->click();
    ASSERT_EQ(k->kinds()->rowCount(), 1);
    k->close();

    auto* f = start<TFDaiJin_F>("TFDaiJin_F");
    ASSERT_NE(f, nullptr);
    f->show();
    f->Edit1->setText("zs");
    // Return in the code field looks up the member, and M001 appears without being typed.
    QTest::keyClick(f->Edit1, Qt::Key_Return);
    EXPECT_EQ(f->Edit3->text(), "M001");
    f->Edit4->setText("D1"); // typed, no pick: the kind's row decides
    f->Edit8->setText("5");
    f->SpeedButton3->click();
    ASSERT_EQ(f->issued()->rowCount(), 1);
    EXPECT_EQ(db().scalar("SELECT d_kind FROM tbl_daijinf").toString(), billing::kOneTime);
    messages_.clear();
    messages_.answers = {ui::Answer::No};
    f->SpeedButton1->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("您确实要删除此记录吗?"));
    // The delete was answered with No, so the issued vouchers must still be there for the billing
    // part below.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_daijinf"), 1);
    f->close();

    Tfrm_salevou* b = openBilling();
    billLine(b, "60", false);
    auto* dj = start<Tdj_frm>("Tdj_frm");
    ASSERT_NE(dj, nullptr);
    // Kept in a named lambda because it is queued twice: once before the line is withdrawn and
    // once for the line billed again. The 60.00 it expects proves that the withdrawn use no longer
    // lowers the second line.
    const auto useThree = [&](QDialog&) {
        EXPECT_EQ(dj->Edit2->text(), "60.00");
        dj->Edit6->setText("D");
        QTest::keyClick(dj->Edit6, Qt::Key_Return);
        EXPECT_EQ(dj->Edit3->text(), billing::kOneTime);
        messages_.clear();
        // Five were issued, so six is refused as soon as it is typed.
        dj->Edit7->setText("6");
        EXPECT_EQ(messages_.last(),
                  QStringLiteral("您要使用的代金券已经超过你现有的代金券，请核对！"));
        dj->Edit7->setText("3");
        // Three vouchers at 10 each cover 30.00, which leaves 60.00 - 30.00 = 30.00 to receive.
        EXPECT_EQ(dj->Edit5->text(), "30.00");
        dj->SpeedButton1->click();
        dj->reject();
    };
    // 代金卷 opens after the commit, with nothing typed.
    ui::pushDialogScript(useThree);
    b->SpeedButton8->click();
    EXPECT_EQ(b->edt_ssje->text(), "30.00");
    // A withdraw drops the noted uses.
    messages_.answers = {ui::Answer::Yes};
    // Withdraws the line with all that was noted against it. With no line left, the amount to
    // receive is zero and not a negative remainder of the cover.
    b->SpeedButton5->click();
    EXPECT_TRUE(b->cover.uses().isEmpty());
    EXPECT_EQ(b->edt_ssje->text(), "0.00");
    billLine(b, "60", false);
    ui::pushDialogScript(useThree);
    b->SpeedButton8->click();
    // The query selects the stock column itself, so the result is the number of vouchers left and
    // not a number of rows.
    EXPECT_EQ(count(db(), "SELECT num FROM tbl_daijinf"), 5); // nothing drawn before the save
    saveLater(b);
    // 5 issued less 3 used is 2. The withdrawn use was never drawn, otherwise the stock would be
    // short by six.
    EXPECT_EQ(count(db(), "SELECT num FROM tbl_daijinf"), 2);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_daijinm"), 1);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT ssje FROM tbl_salevou")).toString(2), "30.00");
}

// ---------------------------------------------------------------- parts of a line

class LineCover : public AccountsWindows {
protected:
    // Adds five one-time vouchers worth 10 each for member M001 to the base setup, so the tests of
    // this fixture can cover up to 50.00 without going through the issue windows.
    void SetUp() override {
        AccountsWindows::SetUp();
        if (HasFatalFailure())
            return;
        db().insert("tbl_daijinf", {{"memno", "M001"},
                                    {"memname", QStringLiteral("张三")},
                                    {"memcode", "zs"},
                                    {"d_no", "D1"},
                                    {"d_name", QStringLiteral("十元券")},
                                    {"d_kind", billing::kOneTime},
                                    {"d_money", "10"},
                                    {"d_date", "2027-12-31"},
                                    {"num", 5}});
    }
    // 挂帐 for the line the window picks: amounts typed one entry each.
    void onAccount(Tfrm_salevou* b, const QStringList& amounts, QString* number = nullptr,
                   QString* prefilled = nullptr) {
        auto* gz = start<TFrmgz>("TFrmgz");
        // Copies its captures, so the pointers for number and prefilled are what the script holds.
        // The strings they point to belong to the caller and must outlive the click below.
        ui::pushDialogScript([=](QDialog&) {
            // Read before an amount is typed over it, so it is what the window offered for the
            // line.
            if (prefilled)
                *prefilled = gz->LabeledEdit2->text();
            for (const QString& a : amounts) {
                // Overwritten at each entry, so the caller ends up with the number shown for the
                // last one.
                if (number)
                    *number = gz->Edit1->text();
                gz->LabeledEdit5->setText(QStringLiteral("张三"));
                gz->LabeledEdit3->setText(QStringLiteral("面部护理"));
                gz->LabeledEdit2->setText(a);
                gz->SpeedButton1->click();
            }
            gz->reject();
        });
        b->SpeedButton13->click();
    }
    // 代金卷 with count one-time vouchers of ten; returns 项目金额 as shown.
    QString useVouchers(Tfrm_salevou* b, const char* count) {
        auto* dj = start<Tdj_frm>("Tdj_frm");
        QString due;
        // due is filled in by reference while the click below is still running, so it is ready by
        // the time the function returns.
        ui::pushDialogScript([&, dj](QDialog&) {
            due = dj->Edit2->text();
            dj->Edit6->setText("D");
            // The typed D is completed to the member's voucher by Return, after which a count can
            // be entered.
            QTest::keyClick(dj->Edit6, Qt::Key_Return);
            dj->Edit7->setText(QString::fromLatin1(count));
            dj->SpeedButton1->click();
            dj->reject();
        });
        b->SpeedButton8->click();
        return due;
    }
    // Finds the row by line id and selects the same row in the grid, whose rows follow the set.
    // With no match the selection stays as it was.
    void highlight(Tfrm_salevou* b, const QString& line) {
        for (int i = 0; i < b->linesSet()->rowCount(); ++i)
            if (b->linesSet()->value(i, "lsid").toString() == line)
                b->DBGrid1->selectRow(i);
    }
};

// A bill with a 40.00 card line and a 60.00 cash line, with the card line highlighted. Vouchers
// replace cash, so they have to go to the cash line in spite of the highlight.
TEST_F(LineCover, VoucherOnACardAndCashBillPaysTheCashLineOnly) {
    Tfrm_salevou* b = openBilling();
    billLine(b, "40", true);
    billLine(b, "60", false);
    const QString cashLine = b->committedLsids.value(1);
    highlight(b, b->committedLsids.value(0)); // a card line: the cash line is the one
    EXPECT_EQ(useVouchers(b, "3"), "60.00");
    // The amount received counts the card-paid part too: 40.00 + 60.00 - 30.00 = 70.00.
    EXPECT_EQ(b->edt_ssje->text(), "70.00");
    saveLater(b);
    EXPECT_EQ(balance(db(), "C001").toString(2), "60.00"); // exactly the card-paid worth
    // The bill's worth less the cover.
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT ssje FROM tbl_salevou")).toString(2), "70.00");
    EXPECT_EQ(db().scalar("SELECT lsid FROM tbl_daijinm").toString(), cashLine);
    EXPECT_EQ(count(db(), "SELECT num FROM tbl_daijinf"), 2);
}

// Two reasons for refusing vouchers, each with its own message: first a bill without lines, then a
// bill whose one line the card has already paid.
TEST_F(LineCover, VoucherOnACardOnlyBillHasNothingToPay) {
    Tfrm_salevou* b = openBilling();
    messages_.clear();
    b->SpeedButton8->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("信息为空,无法继续"));
    billLine(b, "40", true);
    b->SpeedButton8->click();
    EXPECT_EQ(messages_.last(), QStringLiteral("实收金额为零,无需使用代金券！"));
    EXPECT_EQ(ui::pendingDialogScripts(), 0);
}

// The member's vouchers go with her pick: a name typed over it, another
// member picked or the card given up drops the uses noted for her, the
// cover comes off the line and the window says so; the save draws nothing.
const QString kUsesDropped =
    QStringLiteral("卡编号或会员已改,原代金券金额30.00已取消,如需使用代金券请重新使用代金卷!");

// Typing over the picked member's name makes the bill a stranger's. The 30.00 of cover must come
// off, raising the amount to receive from 30.00 to 60.00, with one message and no vouchers drawn.
TEST_F(LineCover, VoucherThenTheNameTypedOver) {
    Tfrm_salevou* b = openBilling();
    billLine(b, "60", false); // a walk-in, 张三 picked from the list
    ASSERT_EQ(b->billmemno, "M001");
    EXPECT_EQ(useVouchers(b, "3"), "60.00");
    ASSERT_EQ(b->edt_ssje->text(), "30.00");
    messages_.clear();
    type(b->memcode, "zz");
    EXPECT_TRUE(b->cover.uses().isEmpty());
    EXPECT_EQ(b->edt_ssje->text(), "60.00");
    // Typing sends several changes of the field, yet the loss must be announced once.
    EXPECT_EQ(messages_.texts().count(kUsesDropped), 1);
    EXPECT_EQ(messages_.last(), kUsesDropped);
    saveLater(b);
    const QVariantMap bill = db().select("SELECT * FROM tbl_salevou").value(0);
    EXPECT_EQ(bill.value("memname").toString(), "zz");
    // Trimmed because it is blankness that counts here: the saved bill keeps the typed name but no
    // member.
    EXPECT_EQ(bill.value("memno").toString().trimmed(), "");
    EXPECT_EQ(Money::fromVariant(bill.value("ssje")).toString(2), "60.00");
    EXPECT_EQ(count(db(), "SELECT num FROM tbl_daijinf"), 5);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_daijinm"), 0);
}

// Here the bill ends up with a real member again, but vouchers belong to the person they were
// issued to, so the cover must not pass to M002.
TEST_F(LineCover, VoucherThenAnotherMemberPicked) {
    addMember(db(), "M002", QStringLiteral("李四"), "ls");
    Tfrm_salevou* b = openBilling();
    billLine(b, "60", false);
    EXPECT_EQ(useVouchers(b, "3"), "60.00");
    messages_.clear();
    type(b->memcode, "ls");
    enter(b->memcode);
    ASSERT_EQ(b->billmemno, "M002");
    EXPECT_TRUE(b->cover.uses().isEmpty());
    EXPECT_EQ(b->edt_ssje->text(), "60.00");
    EXPECT_EQ(messages_.texts().count(kUsesDropped), 1);
    saveLater(b);
    const QVariantMap bill = db().select("SELECT * FROM tbl_salevou").value(0);
    EXPECT_EQ(bill.value("memno").toString(), "M002");
    EXPECT_EQ(Money::fromVariant(bill.value("ssje")).toString(2), "60.00");
    EXPECT_EQ(count(db(), "SELECT num FROM tbl_daijinf"), 5);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_daijinm"), 0);
}

// The other ways the pick goes after the uses: another member double-clicked
// in the list, the card number typed over on a card bill whose cash line her
// vouchers paid, 信息清空.
TEST_F(LineCover, VoucherUsesGoWhenThePickGoesAnotherWay) {
    addMember(db(), "M002", QStringLiteral("李四"), "ls");
    struct {
        const char* name;
        bool card; // the bill on 张三's card C001, its line in cash
        std::function<void(Tfrm_salevou*)> change;
    } cases[] = {
        {"another_member_double_clicked", false,
         [&](Tfrm_salevou* b) {
             type(b->memcode, "ls");
             b->grid_memberDblClick();
             EXPECT_EQ(b->billmemno, "M002");
         }},
        {"card_given_up", true,
         [&](Tfrm_salevou* b) {
             type(b->cardid, "C002");
             EXPECT_TRUE(b->acceptedCard.isEmpty());
             EXPECT_TRUE(b->billmemno.isEmpty());
         }},
        {"entry_cleared", false, [&](Tfrm_salevou* b) { b->SpeedButton6->click(); }},
    };
    Tfrm_salevou* b = openBilling(); // it stays open for the next case
    ASSERT_NE(b, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Accepts the card with its password first, so the bill stands on the card while the line
        // added below is still paid in cash.
        if (c.card) {
            type(b->cardid, "C001");
            enter(b->cardid);
            type(b->password, "123");
            enter(b->password);
        }
        billLine(b, "60", false);
        ASSERT_EQ(b->billmemno, "M001");
        EXPECT_EQ(useVouchers(b, "3"), "60.00");
        ASSERT_EQ(b->edt_ssje->text(), "30.00");
        messages_.clear();
        c.change(b);
        EXPECT_TRUE(b->cover.uses().isEmpty());
        EXPECT_EQ(b->edt_ssje->text(), "60.00");
        EXPECT_EQ(messages_.texts().count(kUsesDropped), 1);
        // The line withdrawn for the next case.
        messages_.answers = {ui::Answer::Yes};
        b->SpeedButton5->click();
        ASSERT_TRUE(b->committedLsids.isEmpty());
    }
    EXPECT_EQ(count(db(), "SELECT num FROM tbl_daijinf"), 5);
}

// One case of the withdrawal test: which line goes, and the figures that must remain for the other
// line. The amounts are texts as the window shows them; drawnLeft is the number of vouchers left
// after the save.
struct WithdrawCase {
    const char* name;
    int withdrawn; // 0: the first line, 1: the second
    const char *onAccount, *received, *drawnLeft;
};
class WithdrawOneLine : public LineCover, public ::testing::WithParamInterface<WithdrawCase> {};

// Builds two cash lines of 60.00: the first with 20.00 on account and one voucher, the second with
// 15.00 and two. One line is then withdrawn, and what belongs to the other must survive in the
// window and in the saved rows.
TEST_P(WithdrawOneLine, TakesOnlyItsOwnItemAndUses) {
    const WithdrawCase& c = GetParam();
    Tfrm_salevou* b = openBilling();
    billLine(b, "60", false);
    const QString first = b->committedLsids.value(0);
    onAccount(b, {"20"});
    EXPECT_EQ(useVouchers(b, "1"), "40.00");
    billLine(b, "60", false);
    const QString second = b->committedLsids.value(1);
    // Highlighted because the first line still has 30.00 to pay as well, and the on-account window
    // would otherwise depend on where the grid stands.
    highlight(b, second);
    onAccount(b, {"15"});
    // 60.00 less the 15.00 just put on account is what vouchers may still cover.
    EXPECT_EQ(useVouchers(b, "2"), "45.00");
    EXPECT_EQ(b->gzje->text(), "35.00");
    // 120.00 for both lines, less 35.00 on account and 30.00 by voucher, leaves 55.00.
    EXPECT_EQ(b->edt_ssje->text(), "55.00");

    const QString gone = c.withdrawn == 0 ? first : second;
    const QString kept = c.withdrawn == 0 ? second : first;
    highlight(b, gone);
    messages_.answers = {ui::Answer::Yes};
    b->SpeedButton5->click();
    EXPECT_EQ(b->gzje->text(), c.onAccount);
    EXPECT_EQ(b->edt_ssje->text(), c.received);
    ASSERT_EQ(b->cover.items().size(), 1);
    EXPECT_EQ(b->cover.items().first().bhno, kept);
    ASSERT_EQ(b->cover.uses().size(), 1);
    EXPECT_EQ(b->cover.uses().first().lsid, kept);
    saveLater(b);
    // An item left under the withdrawn line's id would be a debt for a service that was never
    // billed.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_gzqk WHERE bhno = :l", {{"l", gone}}), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_dingji WHERE bhno = :l", {{"l", gone}}), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_gzqk WHERE bhno = :l", {{"l", kept}}), 1);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT ssje FROM tbl_salevou")).toString(2),
              QString::fromLatin1(c.received));
    EXPECT_EQ(db().scalar("SELECT lsid FROM tbl_daijinm").toString(), kept);
    EXPECT_EQ(count(db(), "SELECT num FROM tbl_daijinf"), QString(c.drawnLeft).toInt());
}

// With the first line gone, 60.00 - 15.00 - 20.00 = 25.00 is received and 5 - 2 = 3 vouchers
// remain. With the second gone, it is 60.00 - 20.00 - 10.00 = 30.00 and 5 - 1 = 4.
INSTANTIATE_TEST_SUITE_P(Cases, WithdrawOneLine,
                         testing::Values(WithdrawCase{"First", 0, "15.00", "25.00", "3"},
                                         WithdrawCase{"Second", 1, "20.00", "30.00", "4"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Enters 20 and then 10 in one showing of the on-account window. Both items must carry the line's
// id, unlike deposits, which take a new number each time.
TEST_F(LineCover, EntriesOfOneShowingCarryTheLineWithinItsLimit) {
    Tfrm_salevou* b = openBilling();
    billLine(b, "60", false);
    const QString line = b->committedLsids.value(0);
    QString number, prefilled;
    onAccount(b, {"20", "10"}, &number, &prefilled);
    EXPECT_EQ(prefilled, "60.00");
    EXPECT_EQ(number, line); // the second entry too
    ASSERT_EQ(b->cover.items().size(), 2);
    for (const billing::Entry& e : b->cover.items())
        EXPECT_EQ(e.bhno, line);
    EXPECT_EQ(b->gzje->text(), "30.00");
    // What is left of the line, after a voucher, is the next limit.
    EXPECT_EQ(useVouchers(b, "1"), "30.00");
    auto* gz = start<TFrmgz>("TFrmgz");
    ui::pushDialogScript([&](QDialog&) {
        // 60.00 less 30.00 on account and one voucher of 10 leaves 20.00, offered as the amount
        // and enforced as the limit: 20.01 is refused.
        EXPECT_EQ(gz->LabeledEdit2->text(), "20.00");
        messages_.clear();
        gz->LabeledEdit2->setText("20.01");
        EXPECT_EQ(messages_.last(), QStringLiteral("挂帐金额不能大于开单金额"));
        gz->reject();
    });
    b->SpeedButton13->click();
}

// 挂帐 and 代金卷 act for the highlighted line while it has cash to pay, else
// for the latest line that has; 挂帐 is offered while some line has.
TEST_F(LineCover, TheLineWithCashStillToPayIsTheOneCoveredAndOffered) {
    Tfrm_salevou* b = openBilling();
    billLine(b, "60", false);
    const QString first = b->committedLsids.value(0);
    // Puts the whole line on account, so no cash is left to pay and the button goes dead until
    // another cash line is added.
    onAccount(b, {"60"});
    EXPECT_FALSE(b->SpeedButton13->isEnabled()); // nothing left to pay
    billLine(b, "40", false);
    const QString second = b->committedLsids.value(1);
    EXPECT_EQ(b->linesSet()->text("lsid"), second); // the line just committed
    EXPECT_TRUE(b->SpeedButton13->isEnabled());
    highlight(b, first); // paid in full: the second is the one
    EXPECT_EQ(useVouchers(b, "1"), "40.00");
    QString number, prefilled;
    onAccount(b, {"10"}, &number, &prefilled);
    EXPECT_EQ(number, second);
    // The second line of 40.00 less its voucher of 10 leaves 30.00. The fully covered first line
    // is passed over although it is highlighted.
    EXPECT_EQ(prefilled, "30.00");
    EXPECT_TRUE(b->SpeedButton13->isEnabled()); // 20.00 of it still to pay
    // The first line withdrawn with its item: 挂帐 stays offered for the second.
    highlight(b, first);
    messages_.answers = {ui::Answer::Yes};
    b->SpeedButton5->click();
    EXPECT_TRUE(b->SpeedButton13->isEnabled());
    EXPECT_EQ(b->gzje->text(), "10.00");
    // 40.00 of the remaining line less 10.00 by voucher and 10.00 on account. The 60.00 item has
    // gone with the first line.
    EXPECT_EQ(b->edt_ssje->text(), "20.00");
    saveLater(b);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT ssje FROM tbl_salevou")).toString(2), "20.00");
    EXPECT_EQ(db().scalar("SELECT lsid FROM tbl_daijinm").toString(), second);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_gzqk WHERE bhno = :l", {{"l", second}}), 1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_gzqk"), 1);
}

// Shows two ways a held part ends without being written: the card number changes, or the window
// closes before the sale. In both, no debt may reach the table.
TEST_F(LineCover, CardSaleItemIsWrittenWithTheSaleOnly) {
    Tfrm_salevou* b = openBilling();
    b->PageControl1->setCurrentIndex(3);
    const auto fill = [&](const QString& card) {
        b->Edit4->setText(card);
        b->Edit3->setText(QStringLiteral("金卡"));
        b->Edit6->setText(QStringLiteral("张三"));
        b->sellmoney->setText("300");
    };
    const auto hold = [&](const char* amount) {
        auto* gz = start<TFrmgz>("TFrmgz");
        // Copies its captures: gz is a local of hold, and amount is its parameter.
        ui::pushDialogScript([=](QDialog&) {
            gz->LabeledEdit5->setText(QStringLiteral("张三"));
            gz->LabeledEdit2->setText(QString::fromLatin1(amount));
            gz->SpeedButton1->click();
            gz->reject();
        });
        b->sb_xgClick();
    };
    fill("C900");
    hold("100");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_gzqk"), 0);
    // Another card number: the held part is dropped.
    b->Edit4->setText("C901");
    EXPECT_FALSE(b->cardSaleItem.has_value());
    fill("C900");
    hold("100");
    ASSERT_TRUE(b->cardSaleItem.has_value());
    // The part was held a moment ago, so closing the window is what has to discard it; the count
    // after it would show a row written by the close.
    b->close();
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_gzqk"), 0);
}

// The part of a card sale put on account stands for the card and the member
// it was raised on and must fit the sale amount: another member, or an amount
// below the part, drops it with a word (the sale then owes nothing); an
// amount it still fits keeps it. The tab shows the part held.
struct HeldPartCase {
    const char* name;
    std::function<void(Tfrm_salevou*)> change; // after the part was held
    const char* owed;                          // the item written with the sale ("": none)
    const char* memno;                         // the card's member
    const char* said;                          // the message when the part was dropped
};
class HeldCardSalePart : public LineCover, public ::testing::WithParamInterface<HeldPartCase> {};

// Holds 100.00 of a 300 card sale on account, applies the case's change, then fills in the rest
// and makes the sale. The table must hold the item if the part still fits, and nothing if it was
// dropped.
TEST_P(HeldCardSalePart, GoesWithAnotherAmountOrMember) {
    const HeldPartCase& c = GetParam();
    addMember(db(), "M002", QStringLiteral("李四"), "ls");
    db().insert(
        "tbl_selldraw",
        {{"cardname", QStringLiteral("金卡")}, {"tnum", 5}, {"flag", QStringLiteral("金额")}});
    Tfrm_salevou* b = openBilling();
    b->PageControl1->setCurrentIndex(3);
    type(b->Edit6, "z");
    enter(b->Edit6); // 张三
    b->Edit3->setText(QStringLiteral("金卡"));
    type(b->Edit4, "C900");
    b->sellmoney->setText("300");
    auto* gz = start<TFrmgz>("TFrmgz");
    ui::pushDialogScript([=](QDialog&) {
        gz->LabeledEdit2->setText("100");
        gz->SpeedButton1->click();
        gz->reject();
    });
    b->sb_xgClick();
    ASSERT_TRUE(b->cardSaleItem.has_value());
    EXPECT_EQ(b->heldgzje->text(), "100.00");
    // Cleared before the change, so that the messages counted below come from the change and the
    // sale alone.
    messages_.clear();
    c.change(b);
    b->Edit5->setText("1");
    b->mmqr->setText("1");
    b->surmoney->setText("300");
    b->cardyj->setText("0");
    type(b->sellname, "lm");
    enter(b->sellname);
    b->sb_xz->click();
    if (QString(c.said).isEmpty()) {
        EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    } else {
        // Said once, when the part went; a sale it no longer fits stops there.
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.last(), QString::fromUtf8(c.said));
        EXPECT_TRUE(b->heldgzje->text().isEmpty());
        messages_.clear();
        // Tells whether the first click already made the sale. If the sale stopped at the message,
        // it is made now; if it went through, a second click would try to sell the same card
        // again.
        if (count(db(), "SELECT COUNT(*) FROM tbl_cardgrant WHERE cardid = 'C900'") == 0)
            b->sb_xz->click();
        EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.last().toStdString();
    }
    // The card must be granted to the member picked last, which is M002 in the case that changes
    // the member.
    EXPECT_EQ(db().scalar("SELECT memno FROM tbl_cardgrant WHERE cardid = 'C900'").toString(),
              c.memno);
    const QList<QVariantMap> items = db().select("SELECT qkmoney, memname FROM tbl_gzqk");
    if (QString(c.owed).isEmpty()) {
        EXPECT_TRUE(items.isEmpty());
    } else {
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(Money::fromVariant(items[0].value("qkmoney")).toString(2), c.owed);
    }
}

// The part held is 100.00 throughout. A sale amount of 150 still covers it and 50 doesn't, and a
// new member drops it whatever the amount.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeldCardSalePart,
    ::testing::Values(
        HeldPartCase{"unchanged", [](Tfrm_salevou*) {}, "100.00", "M001", ""},
        HeldPartCase{"amount_lowered_still_fits",
                     [](Tfrm_salevou* b) {
                         b->sellmoney->setFocus();
                         b->sellmoney->clear();
                         // Typed key by key, the field passes through 1 and 15, both below the
                         // held 100.00. The part must survive those unfinished values and be
                         // judged by the finished 150.
                         QTest::keyClicks(b->sellmoney, "150");
                         QTest::keyClick(b->sellmoney, Qt::Key_Return);
                     },
                     "100.00", "M001", ""},
        HeldPartCase{"amount_lowered", [](Tfrm_salevou* b) { b->sellmoney->setText("50"); }, "",
                     "M001", "挂帐金额100.00大于售卡金额50.00,挂帐已取消,如需挂帐请重新挂帐!"},
        HeldPartCase{"other_member",
                     [](Tfrm_salevou* b) {
                         b->Edit6->setFocus();
                         b->Edit6->clear();
                         // The code typed here leads to the other member, M002, when Return is
                         // pressed.
                         QTest::keyClicks(b->Edit6, "l");
                         QTest::keyClick(b->Edit6, Qt::Key_Return);
                         // Card name and amount are entered again after the new pick, so the sale
                         // is complete and the outcome rests on the change of member.
                         b->Edit3->setText(QStringLiteral("金卡"));
                         b->sellmoney->setText("300");
                     },
                     "", "M002", "卡编号或会员已改,原挂帐金额100.00已取消,如需挂帐请重新挂帐!"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
