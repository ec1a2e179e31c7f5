// The billing window's commission fields: a typed commission that is no
// amount is refused with the number fields' message, at the quantity and at
// the line commit, and no line is written with 0 in its place.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "common/base/money.h"
#include "common/security/password.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/billing/Tfrm_salevou.h"
#include "frontdesk/app/globals_ui.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;

namespace {

const QString kIllegal = QStringLiteral("键入信息非法,请核对！");

// Keys in a bill as far as the quantity of its first line: card and password, then staff, then the
// service. A test only has to spoil the commission and press Enter. Each field relies on the ones
// before it, so the order of the steps in SetUp matters.
class CommissionEntry : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(loginAdmin());
        addEmployee("E1", QStringLiteral("李美"), "x");
        // These are the letters typed into mrsname further down to name this employee.
        db().exec("UPDATE tbl_employee SET email = 'lm' WHERE empid = 'E1'");
        db().insert("tbl_member", {{"memno", "M001"}, {"memname", QStringLiteral("张三")}});
        db().insert("tbl_cardgrant", {{"cardid", "C001"},
                                      {"memno", "M001"},
                                      {"memname", QStringLiteral("张三")},
                                      {"cardname", QStringLiteral("金卡")},
                                      {"password", security::hashPassword("123")},
                                      {"surmoney", "100"},
                                      {"limdown", "0"},
                                      {"voldate", "2030-12-31"},
                                      {"ynvolid", QStringLiteral("是")}});
        db().insert("tbl_servername", {{"serverid", "S1"},
                                       {"servername", QStringLiteral("面部护理")},
                                       {"servercode", "mbhl"},
                                       {"servershow", QStringLiteral("美容")},
                                       {"servermoney", "50"},
                                       {"ynvolid", QStringLiteral("是")}});
        // Gives the service its price and commissions for holders of this kind of card, matched by
        // the card's name. The preset mrstc of 5 differs from the 7.5 typed in the test, so the
        // stored figure shows which of the two was used.
        db().insert("tbl_cardsergood", {{"cardname", QStringLiteral("金卡")},
                                        {"id", "S1"},
                                        {"price", "50"},
                                        {"mrstc", "5"},
                                        {"zltc", "2"}});
        frm_main->runCommand("N34");
        w = frm_main->findChild<Tfrm_salevou*>();
        ASSERT_NE(w, nullptr);
        type(w->cardid, "C001");
        enter(w->cardid);
        type(w->password, "123");
        enter(w->password);
        type(w->mrsname, "lm");
        enter(w->mrsname);
        enter(w->zlname);
        enter(w->prokind);
        type(w->procode, "mb");
        enter(w->procode);
        w->ynsub->setCurrentText(QStringLiteral("是"));
        type(w->salenum, "2");
        messages_.clear();
    }

    // Only a line edit is emptied first; in another kind of widget the keys are added to what it
    // holds.
    void type(QWidget* field, const QString& text) {
        field->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(field))
            e->clear();
        QTest::keyClicks(field, text);
    }
    void enter(QWidget* field) { QTest::keyClick(field, Qt::Key_Return); }
    bool lineWritten() { return db().exists("SELECT 1 FROM tbl_salevoumx"); }

    Tfrm_salevou* w = nullptr;
};

TEST_F(CommissionEntry, ACommissionThatIsNoAmountStopsTheQuantityAndTheCommit) {
    // One text is malformed, the other a well-formed number too large for an amount. Both have to
    // be refused.
    for (const char* bad : {"1..5", "99999999999999999999"}) {
        messages_.clear();
        type(w->mrstc, QString::fromUtf8(bad));
        // Enter is pressed in the quantity, not in the commission, so the window has to look back
        // at a field that was already left and return the focus to it.
        enter(w->salenum);
        EXPECT_EQ(messages_.texts(), QStringList{kIllegal}) << bad;
        EXPECT_EQ(w->mrstc->text(), QString::fromUtf8(bad)); // kept for correction
        EXPECT_EQ(w->focusWidget(), w->mrstc);

        messages_.clear();
        // The commission is still the bad one. Entering the amount directly skips the quantity's
        // check, so the commit has to refuse it by itself.
        w->edt_kwje->setText("100");
        enter(w->edt_kwje);
        EXPECT_EQ(messages_.texts(), QStringList{kIllegal}) << bad;
        EXPECT_FALSE(lineWritten());
    }
    // Corrected, the line goes in with the commission typed.
    type(w->mrstc, "7.5");
    // The quantity is not confirmed again: the commit alone accepts the corrected commission and
    // writes the line.
    w->edt_kwje->setText("100");
    enter(w->edt_kwje);
    ASSERT_TRUE(lineWritten());
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT mrstc FROM tbl_saleemployee")).toString(2),
              "7.50");
}

} // namespace
