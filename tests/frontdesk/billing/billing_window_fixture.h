// The billing windows' test fixture: an administrator logged in at a fixed time, a member with a
// card, a service.
#pragma once
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "billing_fixture.h"
#include "common/print/printer_ui.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/billing/Tfrm_salevou.h"
#include "support/core/stock_check.h"
#include "support/frontdesk_env.h"

namespace billing_fixture {

// The front desk at 2026-12-15 09:00 with the administrator logged in, jobs
// printed on a recording printer, the shop "丽人坊", the employee E1 (李美,
// code "lm"), the member M001 (张三, code "zs") with the card C001 of kind
// 金卡 (password "123"), the service S1 (面部护理, code "mbhl") priced for
// 金卡. Every test ends with the stock balance check.
class BillingWindowTest : public testing_support::StockChecked<testing_support::FrontdeskTest> {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        clock_.setNow(QDateTime(QDate(2026, 12, 15), QTime(9, 0, 0)));
        ASSERT_TRUE(loginAdmin());
        print::setService(&printer_);
        frm_main->startnow = QDateTime(QDate(2026, 12, 15), QTime(9, 0, 0));
        frm_main->runseconds = 0;
        frm_main->session().shop.company = QStringLiteral("丽人坊");
        addEmployee("E1", QStringLiteral("李美"), "x");
        db().exec("UPDATE tbl_employee SET email = 'lm' WHERE empid = 'E1'");
        addMember(db(), "M001", QStringLiteral("张三"), "zs");
        addCard(db(), Card{});
        addService(db(), "S1", QStringLiteral("面部护理"), "mbhl");
        addPrice(db(), QStringLiteral("金卡"), "S1", "50", "5", "2");
    }
    void TearDown() override {
        print::setService(nullptr);
        FrontdeskTest::TearDown();
    }
    // The shop's phone on the receipts, and no sale warehouses.
    void receiptShop() {
        frm_main->session().shop.shopphone = "0731-1234567";
        frm_main->session().shop.salewarehouse.clear();
        frm_main->session().shop.salewarehouse1.clear();
    }
    // The receipt shop with S1 priced for a walk-in, and no box shown yet.
    void walkInPrice(const char* price) {
        receiptShop();
        addPrice(db(), QStringLiteral("无"), "S1", price, "6", "");
        messages_.clear();
    }
    // 会员开单 through its command: the billing window it opened.
    Tfrm_salevou* openBilling() {
        frm_main->runCommand("N34");
        const QList<Tfrm_salevou*> open = frm_main->findChildren<Tfrm_salevou*>();
        return open.isEmpty() ? nullptr : open.last();
    }
    void type(QWidget* field, const QString& text) {
        field->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(field))
            e->clear();
        QTest::keyClicks(field, text);
    }
    void enter(QWidget* field) { QTest::keyClick(field, Qt::Key_Return); }
    // Typed key by key, Chinese characters too.
    static void typeText(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->clear();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // A walk-in (王芳, her name typed, no card) has 面部补水护理 (code "bs", priced for 无) for
    // 370 in cash: the line entered up to Enter in 实收金额, which commits it.
    void walkInLineUpToItsCommit(Tfrm_salevou* w) {
        type(w->cardid, "");
        enter(w->cardid);
        enter(w->password);
        typeText(w->memcode, QStringLiteral("王芳"));
        enter(w->memcode);
        type(w->mrsname, "lm");
        enter(w->mrsname);
        enter(w->zlname);
        enter(w->prokind);
        type(w->procode, "bs");
        enter(w->procode);
        w->ynsub->setCurrentText(QStringLiteral("否"));
        enter(w->ynsub);
        enter(w->ynpoint);
        type(w->salenum, "1");
        enter(w->salenum);
        w->edt_kwje->setText("370");
    }
    // The card sale's fields after the member: a 银卡 numbered `card` for 300, password "1", a
    // balance of 300 without deposit, sold by 李美 (code "lm").
    void silverCardFields(Tfrm_salevou* w, const QString& card) {
        w->Edit3->setText(QStringLiteral("银卡"));
        type(w->Edit4, card);
        w->sellmoney->setText("300");
        w->Edit5->setText("1");
        w->mmqr->setText("1");
        w->surmoney->setText("300");
        w->cardyj->setText("0");
        type(w->sellname, "lm");
        enter(w->sellname);
    }
    // One service line on the billing window as the cashier enters it: the
    // card (or none, then the member) when the bill has none yet, the staff,
    // the service "mb", and the amount charged, committed by Enter.
    void billLine(Tfrm_salevou* w, const QString& charged, bool card) {
        enterItem(w, card);
        w->ynsub->setCurrentText(card ? QStringLiteral("是") : QStringLiteral("否"));
        enter(w->ynsub);
        enter(w->ynpoint);
        type(w->salenum, "1");
        enter(w->salenum);
        w->edt_kwje->setText(charged);
        enter(w->edt_kwje);
    }
    // The line up to its item: the card (or the member) when the bill has
    // none yet, the staff and the service "mb" picked.
    void enterItem(Tfrm_salevou* w, bool card) {
        if (w->acceptedCard.isEmpty()) {
            type(w->cardid, card ? "C001" : "");
            enter(w->cardid);
            if (card) {
                type(w->password, "123");
                enter(w->password);
            } else {
                enter(w->password);
                type(w->memcode, "zs");
                enter(w->memcode);
            }
        }
        type(w->mrsname, "lm");
        enter(w->mrsname);
        enter(w->zlname);
        enter(w->prokind);
        type(w->procode, "mb");
        enter(w->procode);
    }

    print::RecordingPrinter printer_;
};

} // namespace billing_fixture
