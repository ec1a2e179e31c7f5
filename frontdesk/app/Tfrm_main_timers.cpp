// The appointment alarm (Timer1) and the start-up reminders (Timer4).
#include <QApplication>
#include <QTimer>

#include "common/db/dataset.h"
#include "common/platform/clock.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid.h"
#include "common/ui/window_stacking.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/Twarning_frm.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/reminders.h"
#include "frontdesk/office/Tfrm_bespeak.h"

void Tfrm_main::Timer1Timer() {
    if (!session_.dm)
        return;
    if (QApplication::activeModalWidget()) {
        afterModalWindows(&Tfrm_main::Timer1Timer);
        return;
    }
    db::DataSet* sw = session_.dm->ADOQ_frontid;
    db::DataSet* due = session_.dm->ADOQ_bespeak;
    try {
        sw->setSql(QString::fromUtf8(frontdesk::kAlarmSwitchSql));
        sw->open();
        if (sw->isEmpty() || !frontdesk::alarmSwitchOn(sw->value(0, "basenum"))) {
            alarmError_.succeeded();
            return;
        }
        due->setSql(QString::fromUtf8(frontdesk::kDueAppointmentsSql),
                    {{"now", platform::clock().now().toString("yyyy-MM-dd hh:mm:ss")}});
        due->open();
    } catch (const std::exception& e) {
        // The alarm runs every minute: while the server is away it says so
        // once, not once per minute.
        alarmError_.failed(e, this);
        return;
    }
    if (due->isEmpty()) {
        alarmError_.succeeded();
        return;
    }
    if (alarmWindow_) {
        // The window the alarm opened is still open: it stays where it is,
        // neither raised above the window the cashier (or the back store) is
        // working in nor given the keyboard; it asks for attention instead
        // (the window system shows that in its task list).
        QApplication::alert(alarmWindow_);
    } else if (frontdesk::windows().has(QStringLiteral("Tfrm_bespeak"))) {
        try {
            QWidget* w = frontdesk::windows().create(QStringLiteral("Tfrm_bespeak"), this);
            if (w) {
                w->setAttribute(Qt::WA_DeleteOnClose, true);
                if (auto* b = qobject_cast<Tfrm_bespeak*>(w))
                    b->openForAlarm(); // the cashier keeps the keyboard
                alarmWindow_ = w;
                // It opens under the window in use: the window system maps a
                // new window on top, so the cashier's window is put back
                // above it, and with it the windows it came from (the bill
                // under a 挂帐 or a print preview), so that the bill, not the
                // alarm, takes the keyboard when the dialog closes; while
                // another program is in use (the back store) it opens behind
                // that program's windows.
                QWidget* inUse = QApplication::activeWindow();
                w->show();
                if (inUse && inUse != w)
                    ui::putUnderWindowInUse(w, inUse);
                else if (!inUse)
                    w->lower();
                QApplication::alert(w);
            }
        } catch (const std::exception& e) {
            alarmError_.failed(e, this);
            Timer1->setInterval(600'000);
            return;
        }
    }
    alarmError_.succeeded();
    Timer1->setInterval(600'000);
}

// While a modal window is up (a dialog or a box over the bill, the lock
// 系统挂起, the login) the alarm and the reminders wait until it closes: a
// window shown then would stand over the lock or the login, show members to
// no one logged in, take the keys typed into the dialog, and the window
// system would hand it the keys when the dialog closes instead of to the bill
// the dialog came from. Once no modal window is left it waits a moment more
// for the window system to give the keys back (to the bill, or to another
// program), then runs what waits, one at a time: a reminder is modal itself,
// and what comes after it waits for it in turn.
void Tfrm_main::afterModalWindows(void (Tfrm_main::*then)()) {
    if (!afterModal_.contains(then))
        afterModal_.append(then);
    if (!modalWait_) {
        modalWait_ = new QTimer(this);
        modalWait_->setInterval(250);
        connect(modalWait_, &QTimer::timeout, this, [this] {
            if (QApplication::activeModalWidget()) {
                modalWaitTicks_ = 0;
                return;
            }
            if (!QApplication::activeWindow() && ++modalWaitTicks_ < 4)
                return;
            modalWaitTicks_ = 0;
            const auto next = afterModal_.takeFirst();
            if (afterModal_.isEmpty())
                modalWait_->stop();
            (this->*next)();
        });
    }
    modalWaitTicks_ = 0;
    if (!modalWait_->isActive())
        modalWait_->start();
}

void Tfrm_main::Timer4Timer() {
    Timer4->stop(); // the reminders run once
    if (!session_.dm)
        return;
    // Nothing of a member shows over the login, nor takes its keys.
    if (QApplication::activeModalWidget()) {
        afterModalWindows(&Tfrm_main::Timer4Timer);
        return;
    }
    db::DataSet* srmm = session_.dm->adoq_srmm;
    srmm->setSql(QStringLiteral("select * from tbl_srmm"));
    if (!srmm->tryOpen() || srmm->isEmpty())
        return;
    const QString months = srmm->value(0, "day_num1").toString().trimmed();
    const QVariant money = srmm->value(0, "surmoney");
    const QDate today = platform::clock().today();

    auto* birthdays = new db::DataSet(session_.dm->ADOCon(), QStringLiteral("birthdays"), this);
    birthdays->setSql(QString::fromUtf8(frontdesk::kBirthdaySql),
                      {{"md", frontdesk::birthdayKey(today)}});
    if (!birthdays->tryOpen())
        return;
    if (!birthdays->isEmpty())
        showReminder(birthdays, QStringLiteral("今天过生日的会员有：       "),
                     QStringLiteral("今天过生日的会员有：         "));

    bool ok = false;
    const int n = months.toInt(&ok);
    if (!ok || money.isNull())
        return; // no threshold, no reminder
    auto* absent = new db::DataSet(session_.dm->ADOCon(), QStringLiteral("absent"), this);
    absent->setSql(QString::fromUtf8(frontdesk::kAbsentLowBalanceSql),
                   {{"before", frontdesk::absenceLimit(today, n).toString("yyyy-MM-dd")},
                    {"money", money.toString()}});
    if (!absent->tryOpen() || absent->isEmpty())
        return;
    const QString moneyText = frontdesk::thresholdText(money);
    showReminder(absent, frontdesk::absenceLabel(months, moneyText),
                 frontdesk::absenceCaption(months, moneyText));
}

void Tfrm_main::showReminder(db::DataSet* ds, const QString& label, const QString& caption) {
    auto* popup = new Twarning_frm(session_, this);
    popups_.append(popup);
    frontdesk::setStartWindow(QStringLiteral("Twarning_frm"), popup); // warning_frm
    ui::bindGrid(popup->suiDBGrid1, ds);
    popup->Label1->setText(label);
    popup->setWindowTitle(caption);
    ui::execModal(*popup);
}

QList<QWidget*> Tfrm_main::reminderPopups() const {
    QList<QWidget*> out;
    for (const QPointer<QWidget>& p : popups_)
        if (p)
            out << p;
    return out;
}
