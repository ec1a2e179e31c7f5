// The appointment alarm on a real screen: over a dialog, a message box or the lock, the keys stay
// where the cashier works.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "common/ui/dialogs.h"
#include "frontdesk/billing/TFrmgz.h"
#include "frontdesk/billing/billing_window_fixture.h"
#include "frontdesk/office/Tfrm_xtgq.h"
#include "screen/real_screen.h"

using namespace testing_support;
using billing_fixture::Card;

namespace {

// The front desk on a real screen: real dialogs and message boxes, a waiting
// appointment that is due and the alarm switched on.
class AlarmOnScreen : public billing_fixture::BillingWindowTest {
protected:
    void SetUp() override {
        REQUIRE_REAL_SCREEN();
        BillingWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        walkInPrice("60");
        db().exec("UPDATE tbl_frontid SET basenum = 1 WHERE flag = 'bj'");
        db().insert("tbl_bespeak", {{"lsid", "yy1"},
                                    {"memname", QStringLiteral("王五")},
                                    {"exectime", "2026-12-15 08:30:00"},
                                    {"zt", QStringLiteral("等待")}});
    }
    void TearDown() override {
        if (QWidget* a = frm_main ? frm_main->alarmWindow() : nullptr)
            a->close();
        ui::Messages::setService(&messages_);
        BillingWindowTest::TearDown();
    }

    // The bill, opened by its command, has the keys.
    Tfrm_salevou* billInUse() {
        Tfrm_salevou* b = openBilling();
        if (!b)
            return nullptr;
        runSteps({{QStringLiteral("the bill has the keys"),
                   [b] { return x11::active() == b->winId() && QApplication::activeWindow() == b; },
                   nullptr}});
        return b;
    }
    // From here on the dialogs and boxes are the real ones, shown until the
    // user closes them.
    void realDialogs() {
        ui::setDialogScripting(false);
        ui::Messages::setService(nullptr);
    }
    QWidget* alarm() const { return frm_main->alarmWindow(); }
    bool alarmShown() const { return alarm() && x11::place(alarm()) >= 0; }
    void fireAlarm() { frm_main->Timer1Timer(); }

    // After the steps: the keys typed went into the bill, which stands above
    // the alarm's window and is the window the manager made active; the
    // alarm's window is open and took nothing.
    void expectKeysWithTheBill(Tfrm_salevou* b, const KeysLand& keys) {
        EXPECT_EQ(keys.windows, QList<QWidget*>{b}) << "the key went elsewhere";
        EXPECT_EQ(x11::active(), b->winId());
        ASSERT_TRUE(alarmShown());
        EXPECT_LT(x11::place(alarm()), x11::place(b));
        EXPECT_EQ(alarm()->findChild<QLineEdit*>("memname")->text(), QString());
    }
};

// The alarm falls due while the on-account dialog (挂帐) over the bill is
// open; Escape closes the dialog and the next key goes into the bill.
TEST_F(AlarmOnScreen, DuringTheOnAccountDialogTheKeysGoBackToTheBill) {
    Tfrm_salevou* b = billInUse();
    ASSERT_NE(b, nullptr);
    billLine(b, "60", false);
    realDialogs();
    Settled settled;
    std::unique_ptr<KeysLand> keys;
    const auto dialog = [] { return qobject_cast<TFrmgz*>(QApplication::activeModalWidget()); };
    runSteps(
        {{QStringLiteral("挂帐 opens"), nullptr, [b] { b->SpeedButton13->click(); }},
         {QStringLiteral("挂帐 has the keys"),
          [&] { return dialog() && x11::active() == dialog()->winId(); }, [&] { fireAlarm(); }},
         {QStringLiteral("the screen settles"), std::ref(settled), [] { x11::key("Escape"); }},
         {QStringLiteral("挂帐 closed, the alarm's window up"),
          [&] { return !dialog() && alarmShown() && settled(); },
          [&] {
              keys = std::make_unique<KeysLand>();
              x11::type("8");
          }},
         {QStringLiteral("the key typed"), [&] { return keys->arrived(1) && settled(); },
          nullptr}});
    ASSERT_TRUE(keys);
    expectKeysWithTheBill(b, *keys);
}

// The alarm falls due while a message box of the bill is open ("本单已有其他卡
// 的项目"); after 确定 the keys are the bill's, not the alarm's under it.
TEST_F(AlarmOnScreen, DuringAMessageBoxTheKeysGoBackToTheBill) {
    Card other;
    other.cardid = "C002";
    other.memno = "M002";
    other.memname = QStringLiteral("李四");
    other.password = "999";
    billing_fixture::addCard(db(), other);
    Tfrm_salevou* b = billInUse();
    ASSERT_NE(b, nullptr);
    billLine(b, "20", false); // 张三 without a card
    type(b->cardid, "C002");
    enter(b->cardid);
    type(b->password, "999");
    realDialogs();
    Settled settled;
    std::unique_ptr<KeysLand> keys;
    const auto box = [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); };
    runSteps({{QStringLiteral("the box opens"), nullptr, [&] { enter(b->password); }},
              {QStringLiteral("the box has the keys"),
               [&] { return box() && x11::active() == box()->winId(); },
               [&] {
                   EXPECT_EQ(box()->text(), QStringLiteral("本单已有其他卡的项目,请先删除记录!"));
                   fireAlarm();
               }},
              {QStringLiteral("the screen settles"), std::ref(settled), [] { x11::key("Return"); }},
              {QStringLiteral("the box closed, the alarm's window up"),
               [&] { return !box() && alarmShown() && settled(); },
               [&] {
                   keys = std::make_unique<KeysLand>();
                   x11::type("7");
               }},
              {QStringLiteral("the key typed"), [&] { return keys->arrived(1) && settled(); },
               nullptr}});
    ASSERT_TRUE(keys);
    expectKeysWithTheBill(b, *keys);
}

// While the program is locked (系统挂起) the alarm shows nothing over the lock
// and takes none of its keys; it opens once the lock is lifted.
TEST_F(AlarmOnScreen, WaitsUntilTheLockIsLifted) {
    realDialogs();
    Settled settled;
    KeysLand keys;
    QPointer<QWidget> lock;
    QWidget* lockWindow = nullptr; // kept: the lock is freed once lifted
    runSteps({{QStringLiteral("the lock comes"), nullptr, [] { frm_main->runCommand("N68"); }},
              {QStringLiteral("the lock has the keys"),
               [&] {
                   lock = qobject_cast<Tfrm_xtgq*>(QApplication::activeModalWidget());
                   lockWindow = lock;
                   return lock && x11::active() == lock->winId();
               },
               [&] { fireAlarm(); }},
              {QStringLiteral("the screen settles"), std::ref(settled),
               [&] {
                   const QList<WId> stack = x11::stacking();
                   EXPECT_EQ(stack.isEmpty() ? 0 : stack.last(), lock->winId())
                       << "a window stands over the lock";
                   EXPECT_EQ(x11::active(), lock->winId());
                   EXPECT_FALSE(alarmShown());
                   for (const char* typed : {"9999", "admin"}) {
                       x11::type(QString::fromLatin1(typed));
                       x11::key("Return");
                   }
               }},
              {QStringLiteral("unlocked, the alarm's window up"),
               [&] { return !lock && alarmShown() && settled(); }, nullptr}});
    EXPECT_EQ(keys.windows, QList<QWidget*>(11, lockWindow)); // 9999, Enter, admin, Enter
    EXPECT_NE(x11::active(), alarm() ? alarm()->winId() : 0);
}

} // namespace
