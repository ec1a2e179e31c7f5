// Window "考勤补填": an authorised employee adds an attendance record by hand, stamped with their
// name and the program clock.
#include "frontdesk/attendance/Tkqbt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/status_note.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/attendance/attendance_widgets.h"
#include "frontdesk/attendance/kq_records.h"

using namespace frontdesk::attendance;

namespace {
// Adds an attendance record by hand after an operator has been identified in two steps. The number
// entered in edt_empid yields a candidate, that candidate's password makes them the operator and
// unlocks the form, and Enter then leads from field to field. Changes of shift, state or time
// recompute the displayed result. Saving checks the form and the lock before it passes the values,
// the operator and the session's time to saveSupplement. Each showing locks the form again, so the
// unlock lasts for one showing only.
QComboBox* fixedList(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = attendance_ui::named(new QComboBox(parent), name);
    c->addItems(items);
    // Adding items to an empty combo box selects the first one; -1 takes that back, so a shift or
    // state has to be chosen deliberately.
    c->setCurrentIndex(-1);
    return c;
}
QString title() {
    return QString::fromUtf8(frontdesk::kTitleInfoSystem);
}
// Shows a lookup's refusal, a warning or an error box; true when refused.
bool refused(const OperatorCheck& c, QWidget* parent) {
    // An empty refusal means that the check passed and that the name in the result may be used.
    if (c.refusal.isEmpty())
        return false;
    if (c.warning)
        ui::Messages::warning(QStringLiteral("警告"), c.refusal, parent);
    else
        ui::Messages::error(title(), c.refusal, parent);
    return true;
}
} // namespace

Tkqbt::Tkqbt(frontdesk::Session& session, QWidget* parent)
    : ui::RuledDialog(parent), session_(session) {
    setObjectName("kqbt");
    setWindowTitle(QStringLiteral("考勤补填"));
    records_ = new db::DataSet(session_.db(), QStringLiteral("kqbt"), this);
    edt_empid = attendance_ui::edit(this, "edt_empid");
    Panel_password = attendance_ui::named(new QWidget(this), "Panel_password");
    Edit_password = attendance_ui::edit(Panel_password, "Edit_password");
    Edit_password->setEchoMode(QLineEdit::Password);
    Edit_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    auto* pw = new QHBoxLayout(Panel_password);
    pw->addWidget(new QLabel(QStringLiteral("输入密码 :"), Panel_password));
    pw->addWidget(Edit_password);
    // The panel appears once suitempedt_empidKeyPress has accepted a number, and goes again after
    // the right password or on closing.
    Panel_password->hide();
    Edit1 = attendance_ui::edit(this, "Edit1");
    Edit2 = attendance_ui::edit(this, "Edit2");
    Edit3 = attendance_ui::edit(this, "Edit3");
    ComboBox1 = fixedList(this, "ComboBox1",
                          {QStringLiteral("一班"), QStringLiteral("二班"), QStringLiteral("三班"),
                           QStringLiteral("四班")});
    ComboBox2 = fixedList(this, "ComboBox2",
                          {QStringLiteral("上班"), QStringLiteral("下班"), QStringLiteral("请假"),
                           QStringLiteral("休息")});
    // showResult finds its text among these items by findText. A result that supplementResult can
    // return but that is not listed here would leave the box blank, so the two have to be changed
    // together.
    ComboBox3 =
        fixedList(this, "ComboBox3",
                  {QStringLiteral("正点上班"), QStringLiteral("迟到"), QStringLiteral("旷工"),
                   QStringLiteral("正点下班"), QStringLiteral("提前下班"), QStringLiteral("早退"),
                   QStringLiteral("请假"), QStringLiteral("休息")});
    dtp_date = attendance_ui::datePicker(this, "dtp_date");
    dtp_time = attendance_ui::timePicker(this, "dtp_time");
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("确定"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("关闭"));
    DBGrid1 = attendance_ui::named(new QTableView(this), "DBGrid1");
    ui::bindGrid(DBGrid1, records_,
                 attendance_ui::kqColumns({{"empid", " 员工编号"},
                                           {"empname", " 员工姓名"},
                                           {"bc", "班次"},
                                           {"zt", "状态"},
                                           {"rq", "    考勤日期"},
                                           {"thetime", "考勤时间"},
                                           {"jg", "结果"},
                                           {"bz", "备注"}}));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("请管理员划卡..."), this));
    top->addWidget(edt_empid);
    top->addWidget(Panel_password);
    top->addStretch();
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("员工编号："), Edit1);
    f->addRow(QStringLiteral("员工姓名："), Edit2);
    f->addRow(QStringLiteral("班         次："), ComboBox1);
    f->addRow(QStringLiteral("状         态："), ComboBox2);
    f->addRow(QStringLiteral("考勤日期："), dtp_date);
    f->addRow(QStringLiteral("考勤时间："), dtp_time);
    f->addRow(QStringLiteral("备         注："), Edit3);
    f->addRow(QStringLiteral("考勤结果："), ComboBox3);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(SpeedButton1);
    bar->addWidget(SpeedButton2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(f);
    v->addLayout(bar);
    v->addWidget(DBGrid1, 1);
    // Enter drives the sequence: the number leads to the password, the password to the unlock, and
    // the employee number to the name and the shift box.
    connect(edt_empid, &QLineEdit::returnPressed, this, &Tkqbt::suitempedt_empidKeyPress);
    connect(Edit_password, &QLineEdit::returnPressed, this, &Tkqbt::suitempEdit_passwordKeyDown);
    connect(Edit1, &QLineEdit::returnPressed, this, &Tkqbt::suitempEdit1KeyPress);
    // 考勤结果 is computed, so Enter in 备注 moves on to 确定.
    connect(Edit3, &QLineEdit::returnPressed, SpeedButton1, qOverload<>(&QWidget::setFocus));
    // Shift, state and time are what supplementResult works from besides the parameters. The date
    // is not among its arguments, so dtp_date needs no connection.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &Tkqbt::showResult);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &Tkqbt::showResult);
    connect(dtp_time, &QTimeEdit::timeChanged, this, &Tkqbt::showResult);
    // Combo boxes and date editors have no returnPressed signal as line edits do, so Enter is
    // caught for them by the event filter.
    for (QWidget* w : {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(ComboBox2),
                       static_cast<QWidget*>(dtp_date), static_cast<QWidget*>(dtp_time)})
        w->installEventFilter(this);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tkqbt::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tkqbt::SpeedButton2Click);
    setLocked(true);
}

bool Tkqbt::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Key_Return is the main keyboard's key, Key_Enter the one on the number pad; both have to
        // move on.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // ComboBox1 → ComboBox2 → dtp_date → dtp_time → Edit3.
            QWidget* next = o == ComboBox1   ? static_cast<QWidget*>(ComboBox2)
                            : o == ComboBox2 ? static_cast<QWidget*>(dtp_date)
                            : o == dtp_date  ? static_cast<QWidget*>(dtp_time)
                            : o == dtp_time  ? static_cast<QWidget*>(Edit3)
                                             : nullptr;
            if (next) {
                next->setFocus();
                // True ends the key press here. Otherwise it would go on to the widget and could
                // reach QDialog, which answers Enter by clicking its default button.
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void Tkqbt::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

bool Tkqbt::mayClose() {
    // FormShow does not hide this panel. Without this line a dialog that is closed halfway through
    // the password step and shown again would start with the panel open.
    Panel_password->hide();
    return true;
}

// Sets the flag and the look together. The date, the time and the confirm button stay enabled
// while locked, so SpeedButton1Click has to test locked_ itself.
void Tkqbt::setLocked(bool locked) {
    locked_ = locked;
    // Locked fields in the inactive-border colour, open ones in the
    // info-background colour.
    const QPalette::ColorRole role = locked ? QPalette::Mid : QPalette::ToolTipBase;
    for (QLineEdit* e : {Edit1, Edit2, Edit3})
        e->setReadOnly(locked);
    for (QComboBox* c : {ComboBox1, ComboBox2})
        c->setEnabled(!locked);
    // Disabled in both states, because the result is computed and not entered.
    ComboBox3->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2),
                       static_cast<QWidget*>(Edit3), static_cast<QWidget*>(ComboBox1),
                       static_cast<QWidget*>(ComboBox2), static_cast<QWidget*>(ComboBox3)}) {
        QPalette p = w->palette();
        // The colour comes from the dialog's own palette and not from the field's, which earlier
        // calls have changed. Base and Button are both set because line edits and combo boxes do
        // not fill their background from the same role.
        p.setColor(QPalette::Base, palette().color(role));
        p.setColor(QPalette::Button, palette().color(role));
        w->setPalette(p);
    }
}

void Tkqbt::listDay() {
    // The day listed is the session's today, not the date in dtp_date.
    records_->setSql(QString::fromUtf8(kDayRowsTimeOfDaySql),
                     {{"rq", session_.now().date().toString(QStringLiteral("yyyy-MM-dd"))}});
    records_->tryOpen();
}

void Tkqbt::showResult() {
    // Parameters are loaded at each change, so new settings show without reopening. After a failed
    // load params stays empty and is passed on like that.
    std::optional<KqParams> params;
    try {
        params = loadParams(session_.db());
    } catch (const std::exception&) {
        // Shown empty; the save reports the database's reason.
    }
    // findText gives -1 for a text that is not in the list, and setCurrentIndex(-1) blanks the
    // box. The box is a preview: its text is not part of the form that SpeedButton1Click saves.
    ComboBox3->setCurrentIndex(ComboBox3->findText(supplementResult(
        params, ComboBox1->currentText(), ComboBox2->currentText(), dtp_time->time())));
}

void Tkqbt::FormShow() {
    for (QLineEdit* e : {edt_empid, Edit1, Edit2, Edit3})
        e->clear();
    edt_empid->setFocus();
    const QDateTime now = session_.now();
    dtp_date->setDate(now.date());
    dtp_time->setTime(now.time());
    // operator_ keeps its last value through a new showing; the lock is what demands a fresh
    // number and password before the next save.
    setLocked(true);
    listDay();
}

void Tkqbt::suitempedt_empidKeyPress() {
    OperatorCheck c;
    try {
        c = checkSupplementOperator(session_.db(), edt_empid->text());
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    if (refused(c, this))
        return;
    // Identified, not yet the operator: the stamp changes hands only once
    // this employee's password is checked.
    candidate_ = c.name;
    Panel_password->show();
    Edit_password->clear();
    Edit_password->setFocus();
}

void Tkqbt::suitempEdit_passwordKeyDown() {
    QString refusal;
    try {
        // The candidate and the number are checked together with the password, so edt_empid must
        // keep its text until this step has passed; it is cleared only afterwards. A refusal
        // leaves the panel open for another try.
        refusal = checkSupplementPassword(session_.db(), candidate_, edt_empid->text(),
                                          Edit_password->text());
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    if (!refusal.isEmpty()) {
        ui::Messages::error(title(), refusal, this);
        return;
    }
    // This comes before setLocked(false), the only unlock in the class, so an open form has had
    // its operator assigned.
    operator_ = candidate_;
    edt_empid->clear();
    Edit_password->clear();
    Panel_password->hide();
    setLocked(false);
    Edit1->setFocus();
}

void Tkqbt::suitempEdit1KeyPress() {
    // A read-only line edit still sends returnPressed, so the lock has to be tested here as well.
    if (locked_)
        return;
    OperatorCheck c;
    try {
        c = lookupSupplementEmployee(session_.db(), Edit1->text());
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    if (refused(c, this))
        return;
    // The name comes from the lookup. A refused number leaves Edit2 and the focus unchanged, so
    // the number can be corrected in place.
    Edit2->setText(c.name);
    ComboBox1->setFocus();
}

// The form is gathered first and judged as a whole. supplementRefusal comes before the lock test,
// so an incomplete form is reported even while locked, whereas a complete one is then dropped
// without a message.
void Tkqbt::SpeedButton1Click() {
    const SupplementForm f{
        Edit1->text(), Edit2->text(),    ComboBox1->currentText(), ComboBox2->currentText(),
        Edit3->text(), dtp_date->date(), dtp_time->time()};
    const QString refusal = supplementRefusal(f);
    if (!refusal.isEmpty()) {
        ui::Messages::warning(QStringLiteral("警告"), refusal, this);
        return;
    }
    if (locked_)
        return; // nothing is entered before the unlock
    Outcome o;
    try {
        // Two times go along: f holds the date and time of the attendance, session_.now() the
        // moment of entry that is stamped together with operator_.
        o = saveSupplement(session_.db(), f, operator_, session_.now());
    } catch (const std::exception&) {
        ui::Messages::info(title(), QStringLiteral("添加失败！"), this);
        return;
    }
    // These refusals return before the fields are cleared, so what was entered can be corrected
    // and confirmed again.
    if (o == Outcome::Duplicate || o == Outcome::NoParams) {
        ui::Messages::error(
            title(), QString::fromUtf8(o == Outcome::NoParams ? kNoParams : kSupplementDuplicate),
            this);
        return;
    }
    if (o == Outcome::NoShiftTimes) {
        ui::Messages::error(title(), noShiftTimesText(f.bc.trimmed()), this);
        return;
    }
    listDay();
    // arg with several strings replaces the markers in one pass, so a name that itself contains
    // "%2" is shown as it is. Chained calls would fill that one too.
    ui::statusNote(this, QStringLiteral("考勤补填已保存：%1 %2 %3")
                             .arg(f.empname.trimmed(), f.zt, f.date.toString("yyyy-MM-dd")));
    // Only the text fields are emptied. Shift, state, date and time stay and the form remains
    // unlocked, so the same entry can be made for the next employee by giving just a number.
    for (QLineEdit* e : {Edit1, Edit2, Edit3})
        e->clear();
}

void Tkqbt::SpeedButton2Click() {
    close();
}
