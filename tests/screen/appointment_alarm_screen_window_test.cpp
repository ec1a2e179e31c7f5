// The appointment alarm on a real screen: over a dialog, a message box or the lock, the keys stay
// where the cashier works.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "common/ui/dialogs.h"
#include "frontdesk/billing/TFrmgz.h"
#include "frontdesk/office/Tfrm_xtgq.h"
#include "screen/bill_screen.h"

using namespace testing_support;
using billing_fixture::Card;

namespace {

// The front desk on a real screen: real dialogs and message boxes, a waiting
// appointment that is due and the alarm switched on.
class AlarmOnScreen : public BillOnScreen {
protected:
    void SetUp() override {
        BillOnScreen::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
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
        BillOnScreen::TearDown();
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

    // The cashier works in the bill: open() brings up a modal window over it
    // (of class modalClass); while that has the keys the alarm falls due;
    // closeKey closes it, and the key typed then goes into the bill, which
    // stands above the alarm's window and is the window the manager made
    // active; the alarm's window is open and took nothing.
    void alarmDuringModal(Tfrm_salevou* b, const std::function<void()>& open,
                          const char* modalClass, const char* closeKey,
                          const std::function<void(QWidget*)>& whileUp = {}) {
        realDialogs();
        Settled settled;
        std::unique_ptr<KeysLand> keys;
        const auto modal = [modalClass]() -> QWidget* {
            QWidget* m = QApplication::activeModalWidget();
            return m && m->inherits(modalClass) ? m : nullptr;
        };
        runSteps({{QStringLiteral("%1 opens").arg(modalClass), nullptr, open},
                  {QStringLiteral("%1 has the keys").arg(modalClass),
                   [&] { return modal() && x11::active() == modal()->winId(); },
                   [&] {
                       if (whileUp)
                           whileUp(modal());
                       fireAlarm();
                   }},
                  {QStringLiteral("the screen settles"), std::ref(settled),
                   [closeKey] { x11::key(closeKey); }},
                  {QStringLiteral("%1 closed, the alarm's window up").arg(modalClass),
                   [&] { return !modal() && alarmShown() && settled(); },
                   [&] {
                       keys = std::make_unique<KeysLand>();
                       x11::type("8");
                   }},
                  {QStringLiteral("the key typed"), [&] { return keys->arrived(1) && settled(); },
                   nullptr}});
        ASSERT_TRUE(keys);
        EXPECT_EQ(keys->windows, QList<QWidget*>{b}) << "the key went elsewhere";
        EXPECT_EQ(x11::active(), b->winId());
        ASSERT_TRUE(alarmShown());
        EXPECT_LT(x11::place(alarm()), x11::place(b));
        EXPECT_EQ(alarm()->findChild<QLineEdit*>("memname")->text(), QString());
    }
};

// The alarm falls due while the on-account dialog (挂帐) over the bill is
// open; Escape closes the dialog.
TEST_F(AlarmOnScreen, DuringTheOnAccountDialogTheKeysGoBackToTheBill) {
    Tfrm_salevou* b = billInUse();
    ASSERT_NE(b, nullptr);
    billLine(b, "60", false);
    alarmDuringModal(
        b, [b] { b->SpeedButton13->click(); }, "TFrmgz", "Escape");
}

// The alarm falls due while a message box of the bill is open; 确定 (Enter)
// closes it.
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
    alarmDuringModal(
        b, [&] { enter(b->password); }, "QMessageBox", "Return",
        [](QWidget* box) {
            EXPECT_EQ(static_cast<QMessageBox*>(box)->text(),
                      QStringLiteral("本单已有其他卡的项目,请先删除记录!"));
        });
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
