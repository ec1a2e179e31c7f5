// The start-up reminders on a real screen: they wait for the login, and the login keeps its keys.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/dialogs.h"
#include "db/setup.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/Tfrm_xtdl.h"
#include "frontdesk/app/Twarning_frm.h"
#include "frontdesk/app/globals_ui.h"
#include "screen/real_screen.h"
#include "support/frontdesk_env.h"

using namespace testing_support;

namespace {

class RemindersOnScreen : public FrontdeskTest {
protected:
    void SetUp() override {
        REQUIRE_REAL_SCREEN();
        FrontdeskTest::SetUp();
        if (HasFatalFailure())
            return;
        salondb::ensureAdministrator(db(), "9999", "admin");
        clock_.setNow(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        db().insert("tbl_member", {{"memno", "M1"},
                                   {"memname", QStringLiteral("张三")},
                                   {"birthday", "1990-12-15"},
                                   {"comdate", "2026-01-01"}});
        ui::setDialogScripting(false);
        ui::Messages::setService(nullptr);
    }
    void TearDown() override {
        ui::Messages::setService(&messages_);
        FrontdeskTest::TearDown();
    }
};

Twarning_frm* shownReminder() {
    for (QWidget* w : frm_main->reminderPopups())
        if (w->isVisible())
            return static_cast<Twarning_frm*>(w);
    return nullptr;
}

// The login window is up as the program starts it when the reminders fall
// due (a member's birthday today): the operator number typed then goes into
// 工号, no reminder shows over the login, and the reminder comes once the
// operator is logged in.
TEST_F(RemindersOnScreen, WaitForTheLoginAndLeaveItItsKeys) {
    Settled settled;
    Settled placed; // the reminder where the window manager put it
    std::unique_ptr<KeysLand> keys;
    QWidget* login = frm_xtdl;
    QString heading;
    runSteps({{QStringLiteral("the login opens"), nullptr, [] { ui::execModal(*frm_xtdl); }},
              {QStringLiteral("the login has the keys"),
               [login] {
                   return x11::active() == login->winId() && QApplication::activeWindow() == login;
               },
               [] { frm_main->Timer4Timer(); }},
              {QStringLiteral("the screen settles"), std::ref(settled),
               [&] {
                   keys = std::make_unique<KeysLand>();
                   x11::type("9999");
               }},
              {QStringLiteral("the number typed"), [&] { return keys->arrived(4) && settled(); },
               [&] {
                   EXPECT_EQ(keys->windows, QList<QWidget*>(4, login)) << "a key went elsewhere";
                   EXPECT_EQ(frm_xtdl->edt_yhm->text(), "9999");
                   EXPECT_EQ(shownReminder(), nullptr) << "a reminder over the login";
                   EXPECT_EQ(x11::active(), login->winId());
                   x11::key("Return");
                   x11::type("admin");
                   x11::key("Return");
               }},
              {QStringLiteral("logged in, the reminder has the keys"),
               [&] {
                   Twarning_frm* r = shownReminder();
                   return frm_xtdl->loggedIn() && r && x11::active() == r->winId() && placed();
               },
               [&] {
                   heading = shownReminder()->Label1->text();
                   x11::click(shownReminder()->Button1);
               }},
              {QStringLiteral("the reminder closed"), [] { return !shownReminder(); }, nullptr}});
    EXPECT_EQ(heading, QStringLiteral("今天过生日的会员有：       "));
}

} // namespace
