// Tests of the bill's figures through the windows: a typed 实收金额 saved, voided and reissued, and
// the receipt and its reissue printing the same figures.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "billing_window_fixture.h"
#include "common/base/flag_words.h"
#include "common/db/dataset.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/billing/TFrmgz.h"
#include "frontdesk/billing/Tdj_frm.h"
#include "frontdesk/billing/Tfrm_delete.h"
#include "frontdesk/billing/Tfrm_mend.h"
#include "frontdesk/billing/Tfrm_salevou.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/reports/cash_income.h"
#include "frontdesk/reports/profit_turnover.h"

using namespace billing_fixture;

namespace {

class BillFiguresWindows : public BillingWindowTest {
protected:
    void SetUp() override {
        BillingWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        walkInPrice("370");
    }
    // 开单打印 answered Yes: saved and its receipt printed.
    void saveAndPrint(Tfrm_salevou* b) {
        messages_.answers = {ui::Answer::Yes};
        b->SpeedButton7->click();
    }
    // The reissue of the only unprinted bill, printed.
    const print::RecordingDevice* reissue() {
        frm_main->runCommand("N46");
        auto* w = frm_main->findChild<Tfrm_mend*>();
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        w->show();
        w->SpeedButton1->click();
        EXPECT_EQ(w->bills()->rowCount(), 1);
        w->DBGrid1CellClick(0);
        const qsizetype jobs = printer_.jobs.size();
        messages_.answers = {ui::Answer::Yes};
        w->SpeedButton2->click();
        w->close();
        EXPECT_EQ(printer_.jobs.size(), jobs + 1);
        return printer_.last();
    }
    // 开单总额, 减卡总额 and 实收金额 as a receipt prints them.
    static QStringList figures(const print::RecordingDevice* d) {
        if (!d)
            return {};
        QString received;
        for (const print::DrawnText& t : d->texts)
            if (t.text.startsWith(QStringLiteral("实收金额：")))
                received = t.text.mid(5).trimmed();
        return {d->row(83).value(3), d->row(96).value(1), received};
    }
    QString money(const QString& shown) { return Money::fromString(shown).toString(2); }
    // 开单作废 of the bill's line (its first when none is named) in cash: the
    // 应找回 shown.
    QString voidInCash(const QString& bill, const QString& line = {}) {
        frm_main->runCommand("N45");
        auto* v = frm_main->findChild<Tfrm_delete*>();
        EXPECT_NE(v, nullptr);
        if (!v)
            return {};
        v->show();
        v->Edit1->setText(bill);
        v->SpeedButton1->click();
        EXPECT_TRUE(v->RadioButton1->isChecked()); // in cash
        if (!line.isEmpty())
            EXPECT_TRUE(v->lines()->locate("lsid", line));
        messages_.answers = {ui::Answer::Yes};
        v->SpeedButton2->click();
        const QString back = v->yzh->text();
        v->close();
        return back;
    }
};

// 350 typed over a walk-in's 370: the refusal of a figure above the bill
// says what to do; the bill saved at 350 takes 350 in every figure: its
// receipt, 每日现金收入 and 毛利统计 that day, the reissue, the void's hand-back.
TEST_F(BillFiguresWindows, TypedTotalIsWhatTheBillTook) {
    Tfrm_salevou* b = openBilling();
    ASSERT_NE(b, nullptr);
    billLine(b, "370", false);
    ASSERT_EQ(b->edt_ssje->text(), "370.00");
    type(b->edt_ssje, "380");
    saveAndPrint(b);
    EXPECT_EQ(messages_.last(),
              QStringLiteral("实收金额380.00大于本单应收金额370.00,请重新输入实收金额!"));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 0);
    EXPECT_TRUE(printer_.jobs.isEmpty());
    const QString bill = b->saleid->text();

    type(b->edt_ssje, "350");
    messages_.clear();
    saveAndPrint(b);
    for (const auto& shown : messages_.shown)
        EXPECT_NE(shown.kind, ui::MsgKind::Error) << shown.text.toStdString();
    ASSERT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 1);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT ssje FROM tbl_salevou")).toString(2),
              "350.00");
    ASSERT_EQ(printer_.jobs.size(), 1);
    EXPECT_EQ(figures(printer_.last()), (QStringList{"350.00", "0.00", "350.00"}));

    const QDate day(2026, 12, 15);
    frontdesk::reports::CashIncome cash;
    frontdesk::reports::computeCashIncome(db(), day, day, frontdesk::reports::BusinessLine::All,
                                          frm_main->session().op.no, cash);
    EXPECT_EQ(money(cash.ssje), "350.00");
    frontdesk::reports::GrossProfit profit;
    frontdesk::reports::computeGrossProfit(db(), day, day, profit);
    EXPECT_EQ(money(profit.cash), "350.00");

    EXPECT_EQ(figures(reissue()), (QStringList{"350.00", "0.00", "350.00"}));

    EXPECT_EQ(voidInCash(bill), "350.00");
}

// A typed figure that would have to come off a card-paid line is refused;
// the discount of one line is typed in its own 实收金额.
TEST_F(BillFiguresWindows, TypedTotalNeverLowersACardLine) {
    Tfrm_salevou* b = openBilling();
    billLine(b, "40", true);
    billLine(b, "10", false);
    ASSERT_EQ(b->edt_ssje->text(), "50.00");
    type(b->edt_ssje, "30");
    saveAndPrint(b);
    EXPECT_EQ(messages_.last(),
              QStringLiteral("实收金额30.00比本单应收金额50.00少20.00,超过现金项目尚需支付的10.00"
                             "(减卡项目不能由实收金额打折),请重新输入实收金额!"
                             "单个项目的折扣请在该项目的实收金额中输入。"));
    EXPECT_EQ(b->focusWidget(), b->edt_ssje);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 0);
    EXPECT_EQ(balance(db(), "C001").toString(2), "100.00");
    type(b->edt_ssje, "45");
    saveAndPrint(b);
    EXPECT_EQ(balance(db(), "C001").toString(2), "60.00");
    EXPECT_EQ(figures(printer_.last()), (QStringList{"45.00", "40.00", "5.00"}));
}

// A receipt and its reissue print the same 开单总额 (the bill's worth), 减卡总额
// (its card-paid part) and 实收金额 (the cash it took): on an all-card bill,
// and on a mixed one with part of its cash line on account.
TEST_F(BillFiguresWindows, ReceiptAndReissuePrintTheSameFigures) {
    struct {
        const char* name;
        QList<std::pair<const char*, bool>> lines; // charged, card-paid
        const char* onAccount;                     // of the last line ("": none)
        QStringList printed;
    } cases[] = {
        {"all_card", {{"40", true}, {"30", true}}, "", {"70.00", "70.00", "0.00"}},
        {"mixed", {{"40", true}, {"60", false}}, "20", {"100.00", "40.00", "40.00"}},
    };
    Tfrm_salevou* b = openBilling(); // it stays open for the next bill
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [charged, card] : c.lines)
            billLine(b, QString::fromLatin1(charged), card);
        if (*c.onAccount) {
            auto* gz = qobject_cast<TFrmgz*>(frontdesk::startWindow(QStringLiteral("TFrmgz")));
            ui::pushDialogScript([&](QDialog&) {
                gz->LabeledEdit2->setText(QString::fromLatin1(c.onAccount));
                gz->SpeedButton1->click();
                gz->reject();
            });
            b->SpeedButton13->click();
        }
        const qsizetype jobs = printer_.jobs.size();
        saveAndPrint(b);
        ASSERT_EQ(printer_.jobs.size(), jobs + 1);
        EXPECT_EQ(figures(printer_.last()), c.printed);
        EXPECT_EQ(figures(reissue()), c.printed);
        // The next case's bill is the only one unprinted.
        db().exec("UPDATE tbl_salevou SET ynprint = :y", {{"y", kYes}});
        db().exec("UPDATE tbl_cardgrant SET surmoney = 100");
    }
}

// ---- a typed 实收金额 keeps the cashier's discount while the bill changes

class TypedDiscount : public BillFiguresWindows {
protected:
    void saveLater(Tfrm_salevou* b) {
        messages_.answers = {ui::Answer::Yes};
        b->savenowprintlater();
    }
    QString worthOf(const QString& lsid) {
        return billing::storedLineWorth(
                   db().select("SELECT * FROM tbl_salevoumx WHERE lsid = :l", {{"l", lsid}})
                       .value(0))
            .toString(2);
    }
    QString ssje() {
        return Money::fromVariant(db().scalar("SELECT ssje FROM tbl_salevou")).toString(2);
    }
    // Saved later, with no error shown on the way.
    void saveLaterCleanly(Tfrm_salevou* b) {
        messages_.clear();
        saveLater(b);
        for (const auto& shown : messages_.shown)
            EXPECT_NE(shown.kind, ui::MsgKind::Error) << shown.text.toStdString();
    }
    // 挂帐 for the line the window picks, taking the amount it offers whole;
    // returns the amount offered.
    QString onAccountAsOffered(Tfrm_salevou* b) {
        auto* gz = qobject_cast<TFrmgz*>(frontdesk::startWindow(QStringLiteral("TFrmgz")));
        EXPECT_NE(gz, nullptr);
        QString offered;
        if (!gz)
            return offered;
        ui::pushDialogScript([&](QDialog&) {
            offered = gz->LabeledEdit2->text();
            gz->LabeledEdit5->setText(QStringLiteral("张三"));
            gz->SpeedButton1->click();
            gz->reject();
        });
        b->SpeedButton13->click();
        return offered;
    }
};

// 350 typed over a 370 line: 20 off. A 60 line committed after it adds its
// worth, the 20 stays the discount, and the save takes it off both lines in
// proportion (20 × 370/430 = 17.21, the last line the rest).
TEST_F(TypedDiscount, ALineCommittedAfterItAddsItsWorth) {
    Tfrm_salevou* b = openBilling();
    billLine(b, "370", false);
    type(b->edt_ssje, "350");
    billLine(b, "60", false);
    EXPECT_EQ(b->ysxj->text(), "430.00");
    EXPECT_EQ(b->edt_ssje->text(), "410.00");
    const QStringList lines = b->committedLsids;
    saveLater(b);
    EXPECT_EQ(ssje(), "410.00");
    EXPECT_EQ(worthOf(lines.value(0)), "352.79");
    EXPECT_EQ(worthOf(lines.value(1)), "57.21");
}

// 100 of the 370 put on account after 350 was typed: 250 received, the
// line's worth 350, the item 100.
TEST_F(TypedDiscount, OnAccountAfterItLowersIt) {
    Tfrm_salevou* b = openBilling();
    billLine(b, "370", false);
    type(b->edt_ssje, "350");
    auto* gz = qobject_cast<TFrmgz*>(frontdesk::startWindow(QStringLiteral("TFrmgz")));
    ASSERT_NE(gz, nullptr);
    ui::pushDialogScript([&](QDialog&) {
        gz->LabeledEdit5->setText(QStringLiteral("张三"));
        gz->LabeledEdit3->setText(QStringLiteral("面部护理"));
        gz->LabeledEdit2->setText("100");
        gz->SpeedButton1->click();
        gz->reject();
    });
    b->SpeedButton13->click();
    EXPECT_EQ(b->edt_ssje->text(), "250.00");
    const QString line = b->committedLsids.value(0);
    messages_.clear();
    saveLater(b);
    for (const auto& shown : messages_.shown)
        EXPECT_NE(shown.kind, ui::MsgKind::Error) << shown.text.toStdString();
    EXPECT_EQ(ssje(), "250.00");
    EXPECT_EQ(worthOf(line), "350.00");
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT SUM(qkmoney) FROM tbl_gzqk")).toString(2),
              "100.00");
}

// Three vouchers of ten after 350 was typed: 320 received.
TEST_F(TypedDiscount, VouchersAfterItLowerIt) {
    addHeldVouchers(db(), "D1", QStringLiteral("一次性券"), "10", 5);
    Tfrm_salevou* b = openBilling();
    billLine(b, "370", false);
    type(b->edt_ssje, "350");
    auto* dj = qobject_cast<Tdj_frm*>(frontdesk::startWindow(QStringLiteral("Tdj_frm")));
    ASSERT_NE(dj, nullptr);
    ui::pushDialogScript([&](QDialog&) {
        dj->Edit6->setText("D");
        QTest::keyClick(dj->Edit6, Qt::Key_Return);
        dj->Edit7->setText("3");
        dj->SpeedButton1->click();
        dj->reject();
    });
    b->SpeedButton8->click();
    EXPECT_EQ(b->edt_ssje->text(), "320.00");
    const QString line = b->committedLsids.value(0);
    saveLater(b);
    EXPECT_EQ(ssje(), "320.00");
    EXPECT_EQ(worthOf(line), "350.00");
    EXPECT_EQ(count(db(), "SELECT num FROM tbl_daijinf"), 2);
}

// 实收金额 is never shown below 0 nor above the bill's due: a step after the
// typed figure that leaves its discount more than the cash lines still have
// to pay (a line withdrawn), or a figure above the due (a line committed
// after it), drops the figure with a word and shows the due; a step the
// discount still fits keeps it. The bill then saves at what is shown.
TEST_F(TypedDiscount, AStepTheTypedFigureNoLongerFitsShowsTheDue) {
    const QString word = QStringLiteral("实收金额已按本单应收重新计算");
    struct {
        const char* name;
        const char* typed;
        int withdraw;        // index of the committed line withdrawn (-1: none)
        const char* newLine; // a cash line committed after it ("": none)
        const char* shown;   // 实收金额 after the step
        bool said;           // the word shown
    } cases[] = {
        {"withdrawn_under_the_discount", "360", 0, "", "60.00", true},
        {"withdrawn_the_discount_fits", "360", 1, "", "300.00", false},
        {"line_after_a_figure_above_the_due", "440", -1, "60", "490.00", true},
        {"line_after_a_discount", "360", -1, "60", "420.00", false},
    };
    Tfrm_salevou* b = openBilling(); // it stays open for the next bill
    ASSERT_NE(b, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM tbl_salevou");
        billLine(b, "370", false);
        billLine(b, "60", false);
        ASSERT_EQ(b->edt_ssje->text(), "430.00");
        type(b->edt_ssje, QString::fromLatin1(c.typed));
        messages_.clear();
        if (c.withdraw >= 0) {
            ASSERT_TRUE(b->linesSet()->locate("lsid", b->committedLsids.value(c.withdraw)));
            messages_.answers = {ui::Answer::Yes};
            b->SpeedButton5->click();
        }
        if (*c.newLine)
            billLine(b, QString::fromLatin1(c.newLine), false);
        EXPECT_EQ(b->edt_ssje->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(messages_.texts().contains(word), c.said)
            << messages_.texts().join('|').toStdString();
        if (c.said)
            EXPECT_EQ(messages_.shown.last().kind, ui::MsgKind::Info);
        saveLaterCleanly(b);
        EXPECT_EQ(ssje(), QString::fromLatin1(c.shown));
    }
}

// 挂帐 after 300 was typed over a 370 line offers the 300 the line still has
// to pay, not its 370: all of it on account leaves 0.00 received, and the
// bill saves with the line worth 300 and the item 300.
TEST_F(TypedDiscount, OnAccountOffersWhatTheLineStillHasToPay) {
    Tfrm_salevou* b = openBilling();
    billLine(b, "370", false);
    type(b->edt_ssje, "300");
    EXPECT_EQ(onAccountAsOffered(b), "300.00");
    EXPECT_EQ(b->edt_ssje->text(), "0.00");
    const QString line = b->committedLsids.value(0);
    saveLaterCleanly(b);
    EXPECT_EQ(ssje(), "0.00");
    EXPECT_EQ(worthOf(line), "300.00");
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT SUM(qkmoney) FROM tbl_gzqk")).toString(2),
              "300.00");
}

// With two lines the offer is the line's due less its share of the
// discount as the save splits it: 70 off 370 + 60, the 60 line's share
// 9.77, so 50.23 is offered; taken whole, the rest of the discount falls on
// the 370 line and the bill saves at what 实收金额 shows.
TEST_F(TypedDiscount, OnAccountOffersTheLineLessItsShare) {
    Tfrm_salevou* b = openBilling();
    billLine(b, "370", false);
    billLine(b, "60", false);
    type(b->edt_ssje, "360");
    // The line committed last is the one highlighted.
    EXPECT_EQ(onAccountAsOffered(b), "50.23");
    EXPECT_EQ(b->edt_ssje->text(), "309.77");
    saveLaterCleanly(b);
    EXPECT_EQ(ssje(), "309.77");
}

// 代金卷 after 300 was typed over a 370 line offers 300 as 项目金额: a
// reducing voucher of 500 covers 300, 0.00 is received and the bill saves.
TEST_F(TypedDiscount, VouchersOfferWhatTheLineStillHasToPay) {
    addHeldVouchers(db(), "R1", QStringLiteral("减额券"), "500", 1);
    Tfrm_salevou* b = openBilling();
    billLine(b, "370", false);
    type(b->edt_ssje, "300");
    auto* dj = qobject_cast<Tdj_frm*>(frontdesk::startWindow(QStringLiteral("Tdj_frm")));
    ASSERT_NE(dj, nullptr);
    QString offered;
    ui::pushDialogScript([&](QDialog&) {
        offered = dj->Edit2->text();
        dj->Edit6->setText("R");
        QTest::keyClick(dj->Edit6, Qt::Key_Return);
        dj->Edit7->setText("1");
        dj->SpeedButton1->click();
        dj->reject();
    });
    b->SpeedButton8->click();
    EXPECT_EQ(offered, "300.00");
    EXPECT_EQ(b->edt_ssje->text(), "0.00");
    const QString line = b->committedLsids.value(0);
    saveLaterCleanly(b);
    EXPECT_EQ(ssje(), "0.00");
    EXPECT_EQ(worthOf(line), "300.00");
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT salemoney FROM tbl_daijinm")).toString(2),
              "300.00");
}

// 1300 typed over lines of 979 and 370: 49 off, the 370 line's share 13.44,
// so 代金卷 offers 356.56. Two vouchers of 30 on it leave it 310 to pay, and
// the 49 split again over 979 and 310 gives it 11.78: the window shows
// 298.22 at once and on opening again, the save keeps the lines at 941.78
// and 358.22, and the line's void hands back 298.22.
TEST_F(TypedDiscount, VoucherOfferAfterAUseIsWhatTheSaveKeeps) {
    addHeldVouchers(db(), "DJ09", QStringLiteral("一次性券"), "30", 5);
    Tfrm_salevou* b = openBilling();
    billLine(b, "979", false);
    billLine(b, "370", false);
    type(b->edt_ssje, "1300");
    const QStringList lines = b->committedLsids;
    auto* dj = qobject_cast<Tdj_frm*>(frontdesk::startWindow(QStringLiteral("Tdj_frm")));
    ASSERT_NE(dj, nullptr);
    QString before, after, reopened;
    ui::pushDialogScript([&](QDialog&) {
        before = dj->Edit2->text();
        type(dj->Edit6, "DJ09");
        enter(dj->Edit6);
        type(dj->Edit7, "2");
        QTest::mouseClick(dj->SpeedButton1, Qt::LeftButton);
        after = dj->Edit2->text();
        dj->reject();
    });
    b->SpeedButton8->click();
    ui::pushDialogScript([&](QDialog&) {
        reopened = dj->Edit2->text();
        dj->reject();
    });
    b->SpeedButton8->click();
    EXPECT_EQ(before, "356.56");
    EXPECT_EQ(after, "298.22");
    EXPECT_EQ(reopened, "298.22");
    EXPECT_EQ(b->edt_ssje->text(), "1240.00");
    const QString bill = b->saleid->text();
    saveLaterCleanly(b);
    EXPECT_EQ(ssje(), "1240.00");
    EXPECT_EQ(worthOf(lines.value(0)), "941.78");
    EXPECT_EQ(worthOf(lines.value(1)), "358.22");
    EXPECT_EQ(voidInCash(bill, lines.value(1)), "298.22");
}

} // namespace
