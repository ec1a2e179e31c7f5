// Window "员工考勤" (手工考勤): an employee's coming in, going out or leave against the planned
// shift.
#include "frontdesk/attendance/Tfrm_ygkq.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "common/platform/clock.h"
#include "common/ui/after_save.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/attendance/Tfrm_pb.h"
#include "frontdesk/attendance/attendance_widgets.h"
#include "frontdesk/attendance/kq_records.h"
#include "frontdesk/attendance/shift_plan.h"

using namespace frontdesk::attendance;

// Records one employee's attendance for the day the window was shown on and lists that day's rows.
// A showing fixes the date, lists the day, runs the shift rotation if it is due, fills the names
// and starts the clock. Choosing a name looks up the planned shift and preselects coming in or
// going out; the confirm button hands number, kind, date and displayed time to recordManual and
// turns its outcome into a message. The rotation date is a function static because the window is
// deleted on close: it must outlive each window, or a reopening would forget that the rotation has
// run.
QDate& Tfrm_ygkq::lastRotation() {
    static QDate d;
    return d;
}

Tfrm_ygkq::Tfrm_ygkq(frontdesk::Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session) {
    setObjectName("frm_ygkq");
    setWindowTitle(QStringLiteral("员工考勤"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    records_ = new db::DataSet(session_.db(), QStringLiteral("ygkq"), this);
    ComboBox1 = attendance_ui::named(new QComboBox(this), "ComboBox1");
    edt_bc = attendance_ui::edit(this, "edt_bc");
    edt_rq = attendance_ui::edit(this, "edt_rq");
    edt_time = attendance_ui::edit(this, "edt_time");
    edt_empid = attendance_ui::edit(this, "edt_empid");
    // These boxes only display: shift and number come from the plan lookup, date and time from the
    // clock. The confirm button reads the time back from edt_time, so typing there must stay
    // impossible.
    for (QLineEdit* e : {edt_bc, edt_rq, edt_time, edt_empid})
        e->setReadOnly(true);
    rb_j = attendance_ui::radio(this, "rb_j", QStringLiteral("进"));
    rb_c = attendance_ui::radio(this, "rb_c", QStringLiteral("出"));
    rb_qj = attendance_ui::radio(this, "rb_qj", QStringLiteral("请假"));
    // The three buttons have the window as their common parent, which makes them exclusive in Qt:
    // checking one clears the other two.
    rb_j->setChecked(true);
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("确 定"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("退 出"));
    DBGrid1 = attendance_ui::named(new QTableView(this), "DBGrid1");
    ui::bindGrid(DBGrid1, records_,
                 attendance_ui::kqColumns({{"empname", "员工姓名"},
                                           {"bc", "班次"},
                                           {"thetime", "时间"},
                                           {"zt", "标志"},
                                           {"bz", "结果"}}));
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);

    auto* heading = new QLabel(QStringLiteral("手工考勤"), this);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("员工姓名："), ComboBox1);
    f->addRow(QStringLiteral("班    次："), edt_bc);
    f->addRow(QStringLiteral("日    期："), edt_rq);
    f->addRow(QStringLiteral("时    间："), edt_time);
    f->addRow(QStringLiteral("员工编号："), edt_empid);
    auto* kinds = new QHBoxLayout;
    for (QWidget* w :
         {static_cast<QWidget*>(rb_j), static_cast<QWidget*>(rb_c), static_cast<QWidget*>(rb_qj)})
        kinds->addWidget(w);
    kinds->addStretch();
    kinds->addWidget(SpeedButton1);
    kinds->addWidget(SpeedButton2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addLayout(f);
    v->addLayout(kinds);
    v->addWidget(DBGrid1, 1);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &Tfrm_ygkq::ComboBox1Change);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_ygkq::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_ygkq::SpeedButton2Click);
    connect(Timer1, &QTimer::timeout, this, &Tfrm_ygkq::Timer1Timer);
}

void Tfrm_ygkq::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    FormShow();
}

void Tfrm_ygkq::listToday() {
    // The query is set anew at each listing because the day is bound as a value, and shownOn_
    // changes with a showing. FormShow must therefore set shownOn_ before it calls this.
    records_->setSql(QString::fromUtf8(kDayRowsSql),
                     {{"rq", shownOn_.toString(QStringLiteral("yyyy-MM-dd"))}});
    records_->tryOpen();
}

// The clock is read once, so the date and the first displayed time belong to the same moment, even
// when the opening falls around midnight.
void Tfrm_ygkq::FormShow() {
    const QDateTime now = platform::clock().now();
    shownOn_ = now.date();
    listToday();
    // The rotation has a try block of its own, so its failure is reported and the names are still
    // filled. lastRotation is handed over by reference, which lets the callee compare the date and
    // update it.
    try {
        // The week's shift rotation is a step of the opening, not a save the user asked for.
        runRotationIfDue(session_.db(), shownOn_, lastRotation());
    } catch (const std::exception& e) {
        ui::showStepError(e, QStringLiteral("轮换本周排班"), this);
    }
    try {
        // The first item added to an empty combo box becomes the current one and sends
        // currentIndexChanged. Unblocked, that would look up the first employee's plan although
        // nobody was chosen; index -1 afterwards leaves the box without a choice.
        const QSignalBlocker block(ComboBox1);
        ComboBox1->clear();
        for (const QVariantMap& r : session_.db().select(
                 QStringLiteral("SELECT empid, empname FROM tbl_employee ORDER BY empid")))
            ComboBox1->addItem(r.value("empname").toString().trimmed(),
                               r.value("empid").toString().trimmed());
        ComboBox1->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
    }
    edt_rq->setText(shownOn_.toString(QStringLiteral("yyyy-MM-dd")));
    edt_time->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
    Timer1->start();
}

// Gets the number from the item's data, the shift from the plan and the start time from the shift,
// then lets preselectIn choose between 进 and 出. A 请假 chosen earlier is lost when another name is
// picked, so the kind has to be set after the name.
void Tfrm_ygkq::ComboBox1Change() {
    const QString empid = ComboBox1->currentData().toString();
    try {
        const QString bc = plannedShift(session_.db(), empid);
        edt_bc->setText(bc);
        // An empty shift means the employee has no plan row; the number box is then emptied as
        // well, so it does not suggest a usable plan.
        edt_empid->setText(bc.isEmpty() ? QString() : empid);
        const QTime start = plannedStart(session_.db(), bc);
        (preselectIn(start, platform::clock().now().time()) ? rb_j : rb_c)->setChecked(true);
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
    }
}

void Tfrm_ygkq::SpeedButton1Click() {
    // Index -1 is the state after each filling of the list, so confirming straight after opening
    // ends here. The text test also catches an employee whose stored name is blank.
    if (ComboBox1->currentIndex() < 0 || ComboBox1->currentText().trimmed().isEmpty()) {
        ui::Messages::info(QStringLiteral("系统提示"), QStringLiteral("请选择签到的员工姓名！！"),
                           this);
        ComboBox1->setFocus();
        return;
    }
    const ManualKind kind = rb_j->isChecked()   ? ManualKind::In
                            : rb_c->isChecked() ? ManualKind::Out
                                                : ManualKind::Leave;
    // The recorded time is the one on display, as last set by the timer: "08:05:09" is parsed to
    // that very second. The clock steps in only if the text cannot be parsed.
    const QTime t = QTime::fromString(edt_time->text(), QStringLiteral("HH:mm:ss"));
    Outcome o;
    try {
        o = recordManual(session_.db(), ComboBox1->currentData().toString(), kind, shownOn_,
                         t.isValid() ? t : platform::clock().now().time());
    } catch (const std::exception& e) {
        // A thrown error leaves at once, without a new listing; the refusals below show their
        // message and still go on to it.
        ui::showDbError(e, this);
        return;
    }
    // Tfrm_pb is created with Qt::Window, so it is found among the top-level widgets even when it
    // has a parent. qobject_cast gives null for other windows, and with no plan window open only
    // the message follows.
    if (o == Outcome::NoPlan) {
        // The message sends the user to the plan: an open plan window shows the hire already.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* plan = qobject_cast<Tfrm_pb*>(w))
                plan->takeInNewHires();
        ui::Messages::info(QStringLiteral("系统提示"), QString::fromUtf8(kNoPlan), this);
    } else if (o == Outcome::Duplicate)
        ui::Messages::info(QStringLiteral("系统提示"), QString::fromUtf8(kManualDuplicate), this);
    else if (o == Outcome::NoParams)
        ui::Messages::info(QStringLiteral("系统提示"), QString::fromUtf8(kNoParams), this);
    else if (o == Outcome::NoShiftTimes)
        // The plan names 早班 or 晚班, the parameters window the shift whose times it takes.
        ui::Messages::info(QStringLiteral("系统提示"),
                           noShiftTimesText(edt_bc->text() + QStringLiteral("（") +
                                            shiftName(plannedShiftIndex(edt_bc->text())) +
                                            QStringLiteral("）")),
                           this);
    listToday();
    ComboBox1->setFocus();
}

void Tfrm_ygkq::SpeedButton2Click() {
    close();
}

void Tfrm_ygkq::Timer1Timer() {
    edt_time->setText(platform::clock().now().time().toString(QStringLiteral("HH:mm:ss")));
}
