// The fixture of the card service window tests: an administrator logged in, two card kinds
// with a recharge commission, two members with a card each, the shop's ticket lines and a
// recording printer; the recharge window on them.
#pragma once
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "common/base/flag_words.h"
#include "common/base/money.h"
#include "common/print/printer_ui.h"
#include "common/security/password.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/cards/Tfrm_fillcard.h"
#include "support/frontdesk_env.h"

namespace card_windows_fixture {

using testing_support::FrontdeskTest;

// Being inline, this is one object shared by all the test files that include the header.
inline const QString kGold = QStringLiteral("金卡");

// Lays down the shop that the window tests share and lends them the recording printer. A derived
// fixture calls this SetUp first and its own clean-up before this TearDown, because its windows
// are built on the main form and session held here.
class CardServiceWindows : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the set-up would go on without a usable main form. Derived fixtures repeat the
        // check for the same reason.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(loginAdmin());
        // The gold kind has recharge bounds of 100 to 5000; the package kind below is stored
        // without bounds.
        db().insert("tbl_card", {{"cardkind", QStringLiteral("金额卡")},
                                 {"cardname", kGold},
                                 {"limup", "5000"},
                                 {"limdown", "100"},
                                 {"ynvolid", kYes}});
        db().insert("tbl_card", {{"cardkind", QStringLiteral("包卡")},
                                 {"cardname", QStringLiteral("包卡")},
                                 {"ynvolid", kYes}});
        // A rate of 0.05 on gold cards, in force: a recharge of 300 earns a commission of 15.
        db().insert("tbl_brand", {{"cardname", kGold},
                                  {"tnum", 0.05},
                                  {"flag", QStringLiteral("提成率")},
                                  {"prokind", kYes}});
        addMember("M1", QStringLiteral("王芳"), "wf01");
        addMember("M2", QStringLiteral("李娜"), "ln01");
        // C1 holds 1000 and C2 100, so a test can tell by the balance which card was touched.
        addCard("C1", "M1", QStringLiteral("王芳"), "wf01", "1000", "2007-03-01");
        addCard("C2", "M2", QStringLiteral("李娜"), "ln01", "100", "2009-05-01");
        session().shop.company = QStringLiteral("丽人坊");
        session().shop.shopphone = "0731-1234567";
        session().shop.shopaddress = QStringLiteral("解放路1号");
        session().shop.shopremark = QStringLiteral("欢迎光临");
        // The service gets a pointer to a member of this fixture, so it must be withdrawn before
        // the fixture is destroyed; TearDown does that.
        print::setService(&printer_);
        // Drops what login and set-up may have shown, so a test sees its own messages alone.
        messages_.clear();
    }
    void TearDown() override {
        // Comes before the base TearDown, so that nothing run there can print to this fixture's
        // recorder.
        print::setService(nullptr);
        FrontdeskTest::TearDown();
    }
    // A reference to the main form's own session: changes made through it are what the windows
    // see.
    frontdesk::Session& session() { return frm_main->session(); }
    void addMember(const QString& no, const QString& name, const QString& code) {
        db().insert("tbl_member", {{"memno", no}, {"memname", name}, {"memcode", code}});
    }
    void addCard(const QString& id, const QString& memno, const QString& name, const QString& code,
                 const QString& balance, const QString& granted) {
        db().insert("tbl_cardgrant", {{"cardid", id},
                                      {"memno", memno},
                                      {"memname", name},
                                      {"memcode", code},
                                      {"cardname", kGold},
                                      {"password", security::hashPassword("123")},
                                      {"surmoney", balance},
                                      {"cardyj", "20"},
                                      {"sellmoney", "500"},
                                      {"limdown", "0"},
                                      {"grantdate", granted},
                                      {"voldate", "2030-01-01"},
                                      {"ynvolid", kYes}});
    }
    // Gives two decimals, so tests compare text such as "150.00" whatever number type the database
    // returns.
    QString balance(const QString& cardid) {
        return Money::fromVariant(
                   db().scalar("SELECT surmoney FROM tbl_cardgrant WHERE cardid = :c",
                               {{"c", cardid}}))
            .toString(2);
    }
    int count(const QString& sql) { return db().scalar(sql).toInt(); }
    print::RecordingPrinter printer_;
};

// The recharge window "会员卡充值" made as its command makes it, with its first number drawn.
class RechargeWindow : public CardServiceWindows {
protected:
    void SetUp() override {
        CardServiceWindows::SetUp();
        if (HasFatalFailure())
            return;
        w = std::make_unique<Tfrm_fillcard>(session(), frm_main);
        // Draws a number of the "cz" series into the window's lsid field, without which the window
        // would have none to save under.
        ASSERT_TRUE(frontdesk::newserialno(session(), "cz", w->lsid, w.get()));
        messages_.clear();
    }
    void TearDown() override {
        // The window was made on frm_main and its session, so it goes before the base takes those
        // down.
        w.reset();
        CardServiceWindows::TearDown();
    }
    // Picks the member by code, types the card and password and checks it.
    void checkCard(const char* code, const char* card, const char* pw = "123") {
        // The member comes first, because a recharge check refuses a card when the member is empty
        // or another's. The code is typed as keystrokes and Return picks the member; Return in the
        // password field then runs the card check.
        w->memcode->clear();
        QTest::keyClicks(w->memcode, code);
        QTest::keyClick(w->memcode, Qt::Key_Return);
        w->cardid->setText(card);
        w->password->setText(pw);
        QTest::keyClick(w->password, Qt::Key_Return);
    }
    void amounts(const char* get, const char* fill) {
        w->getmoney->setText(get);
        // Cleared first because keystrokes add to what is there: typing 300 after an existing 300
        // would give 300300. The amount is typed, not set, so that the field's editing handlers
        // run as they do for a cashier.
        w->fillmoney->clear();
        QTest::keyClicks(w->fillmoney, fill);
        w->mrsname->setText(QStringLiteral("李美"));
    }
    std::unique_ptr<Tfrm_fillcard> w;
};

} // namespace card_windows_fixture
