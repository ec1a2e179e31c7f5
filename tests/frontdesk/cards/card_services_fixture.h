// The fixture of the card service window tests: an administrator logged in, two card kinds
// with a recharge commission, two members with a card each, the shop's ticket lines and a
// recording printer.
#pragma once
#include "common/base/flag_words.h"
#include "common/base/money.h"
#include "common/print/printer_ui.h"
#include "common/security/password.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "support/frontdesk_env.h"

namespace card_windows_fixture {

using testing_support::FrontdeskTest;

inline const QString kGold = QStringLiteral("金卡");

class CardServiceWindows : public FrontdeskTest {
protected:
    void SetUp() override {
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(loginAdmin());
        db().insert("tbl_card", {{"cardkind", QStringLiteral("金额卡")},
                                 {"cardname", kGold},
                                 {"limup", "5000"},
                                 {"limdown", "100"},
                                 {"ynvolid", kYes}});
        db().insert("tbl_card", {{"cardkind", QStringLiteral("包卡")},
                                 {"cardname", QStringLiteral("包卡")},
                                 {"ynvolid", kYes}});
        db().insert("tbl_brand", {{"cardname", kGold},
                                  {"tnum", 0.05},
                                  {"flag", QStringLiteral("提成率")},
                                  {"prokind", kYes}});
        addMember("M1", QStringLiteral("王芳"), "wf01");
        addMember("M2", QStringLiteral("李娜"), "ln01");
        addCard("C1", "M1", QStringLiteral("王芳"), "wf01", "1000", "2007-03-01");
        addCard("C2", "M2", QStringLiteral("李娜"), "ln01", "100", "2009-05-01");
        session().shop.company = QStringLiteral("丽人坊");
        session().shop.shopphone = "0731-1234567";
        session().shop.shopaddress = QStringLiteral("解放路1号");
        session().shop.shopremark = QStringLiteral("欢迎光临");
        print::setService(&printer_);
        messages_.clear();
    }
    void TearDown() override {
        print::setService(nullptr);
        FrontdeskTest::TearDown();
    }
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
    QString balance(const QString& cardid) {
        return Money::fromVariant(
                   db().scalar("SELECT surmoney FROM tbl_cardgrant WHERE cardid = :c",
                               {{"c", cardid}}))
            .toString(2);
    }
    int count(const QString& sql) { return db().scalar(sql).toInt(); }
    print::RecordingPrinter printer_;
};

} // namespace card_windows_fixture
