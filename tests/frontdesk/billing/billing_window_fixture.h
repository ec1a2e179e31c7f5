// The billing windows' test fixture: an administrator logged in at a fixed time, a member with a
// card, a service.
#pragma once
#include <QLineEdit>
#include <QTest>

#include "billing_fixture.h"
#include "common/print/printer_ui.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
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
    void type(QWidget* field, const QString& text) {
        field->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(field))
            e->clear();
        QTest::keyClicks(field, text);
    }
    void enter(QWidget* field) { QTest::keyClick(field, Qt::Key_Return); }

    print::RecordingPrinter printer_;
};

} // namespace billing_fixture
