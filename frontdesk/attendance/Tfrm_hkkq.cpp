// Window "员工考勤": staff clock in and out by typing or swiping their number, and leave is
// recorded.
#include "frontdesk/attendance/Tfrm_hkkq.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/platform/clock.h"
#include "common/ui/db_error.h"
#include "common/ui/fit_columns.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/attendance/attendance_widgets.h"
#include "frontdesk/attendance/kq_records.h"

using namespace frontdesk::attendance;

// Staff attendance is recorded here in two ways, and the day's records are listed below. Enter in
// the number box passes the text, the chosen kind and the shift to swipe; the leave button passes
// the number, shift and remark to recordLeave. Both take their time from the platform clock, and
// once a write stands, listToday reads the day again into records_, the data set the grid is bound
// to. Showing the window runs the same reading, so the grid is filled before the first swipe.
Tfrm_hkkq::Tfrm_hkkq(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_hkkq");
    setWindowTitle(QStringLiteral("员工考勤"));
    // Closing destroys the window together with records_, its child, so no pointer to either may
    // be used after a close.
    setAttribute(Qt::WA_DeleteOnClose, true);
    records_ = new db::DataSet(session_.db(), QStringLiteral("hkkq"), this);
    using attendance_ui::radio;
    edt_empid = attendance_ui::edit(this, "edt_empid");
    RadioButton5 = radio(this, "RadioButton5", QStringLiteral("上班"));
    RadioButton6 = radio(this, "RadioButton6", QStringLiteral("下班"));
    // The shift buttons get a parent of their own because Qt makes radio buttons exclusive among
    // siblings: in one parent with 上班 and 下班, picking a shift would clear the kind.
    auto* shiftBox = new QGroupBox(this);
    RadioButton1 = radio(shiftBox, "RadioButton1", QStringLiteral("一班"));
    RadioButton2 = radio(shiftBox, "RadioButton2", QStringLiteral("二班"));
    RadioButton3 = radio(shiftBox, "RadioButton3", QStringLiteral("三班"));
    RadioButton4 = radio(shiftBox, "RadioButton4", QStringLiteral("四班"));
    auto* sh = new QHBoxLayout(shiftBox);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        sh->addWidget(r);
    // The buttons at their own width: a click beside a name picks nothing.
    sh->addStretch();
    // One button of each group starts checked, so a first swipe has a definite kind and shift.
    RadioButton5->setChecked(true);
    RadioButton1->setChecked(true);
    LabeledEdit1 = attendance_ui::edit(this, "LabeledEdit1");
    sb_xg = ui::namedButton(this, "sb_xg", QStringLiteral("请假"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("请划卡..."), this));
    top->addWidget(edt_empid, 1);
    top->addWidget(RadioButton5);
    top->addWidget(RadioButton6);
    auto* leave = new QHBoxLayout;
    leave->addWidget(new QLabel(QStringLiteral("备注"), this));
    leave->addWidget(LabeledEdit1, 1);
    leave->addWidget(sb_xg);
    auto* list = new QGroupBox(QStringLiteral("考勤信息"), this);
    DBGrid1 = attendance_ui::named(new QTableView(list), "DBGrid1");
    ui::bindGrid(DBGrid1, records_,
                 attendance_ui::kqColumns({{"empid", "员工编号"},
                                           {"empname", "员工姓名"},
                                           {"bc", "班次"},
                                           {"zt", "状态"},
                                           {"thetime", "考勤时间"},
                                           {"jg", "结果"},
                                           {"bz", "备注"}}));
    (new QVBoxLayout(list))->addWidget(DBGrid1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(shiftBox);
    v->addLayout(leave);
    v->addWidget(list, 1);
    connect(edt_empid, &QLineEdit::returnPressed, this, &Tfrm_hkkq::suitempedt_empidKeyPress);
    connect(sb_xg, &QPushButton::clicked, this, &Tfrm_hkkq::sb_xgClick);
    // Wide enough for the whole day's list, 结果 and 备注 included.
    ui::widenToShowColumns(this, DBGrid1);
}

void Tfrm_hkkq::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // This runs at every show event, not just the first, so a window shown again lists the current
    // day and is ready for a card.
    FormShow();
}

void Tfrm_hkkq::FormShow() {
    edt_empid->setFocus();
    listToday();
}

void Tfrm_hkkq::listToday() {
    // The list is of one day: its time of day is the swipe time to show.
    records_->setSql(QString::fromUtf8(kDayRowsTimeOfDaySql),
                     {{"rq", platform::clock().today().toString(QStringLiteral("yyyy-MM-dd"))}});
    records_->tryOpen();
}

int Tfrm_hkkq::shift() const {
    // The result counts from 0: 二班 gives 1 and 三班 gives 2. 四班 is not tested; it is what remains,
    // 3.
    if (RadioButton1->isChecked())
        return 0;
    if (RadioButton2->isChecked())
        return 1;
    return RadioButton3->isChecked() ? 2 : 3;
}

void Tfrm_hkkq::suitempedt_empidKeyPress() {
    Outcome o;
    try {
        // The flag is true for 上班 and false for 下班.
        o = swipe(session_.db(), edt_empid->text(), RadioButton5->isChecked(), shift(),
                  platform::clock().now());
    } catch (const std::exception& e) {
        // The number stays, so the employee swipes again once the database answers.
        ui::showDbError(e, this);
        return;
    }
    // Each of these outcomes is told in a box and leaves the list as it was; only the last branch
    // reads it again.
    if (o == Outcome::UnknownNumber)
        ui::Messages::info(QString(), QString::fromUtf8(kUnknownNumber), this);
    else if (o == Outcome::Duplicate)
        ui::Messages::info(QString(), QString::fromUtf8(kSwipeDuplicate), this);
    else if (o == Outcome::NoParams)
        ui::Messages::info(QString(), QString::fromUtf8(kNoParams), this);
    else if (o == Outcome::NoShiftTimes)
        ui::Messages::info(QString(), noShiftTimesText(shiftName(shift())), this);
    else
        listToday();
    // Reached after a refusal as well as a success. Without it the next card's digits would join
    // the old ones: 1001 followed by 1002 would be looked up as 10011002.
    edt_empid->clear();
    edt_empid->setFocus();
}

void Tfrm_hkkq::sb_xgClick() {
    // Only a wholly empty box is stopped here; whether the number exists is answered by
    // recordLeave.
    if (edt_empid->text().isEmpty()) {
        ui::Messages::warning(QStringLiteral("警告"), QStringLiteral("工号不能为空！"), this);
        return;
    }
    try {
        if (recordLeave(session_.db(), edt_empid->text(), shift(), LabeledEdit1->text(),
                        platform::clock().now()) == Outcome::UnknownNumber) {
            ui::Messages::info(QString(), QString::fromUtf8(kUnknownNumber), this);
            return;
        }
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    // Unlike a swipe, a recorded leave keeps the number and the remark in their boxes.
    listToday();
}
