// Window "员工排班": puts every employee on the early or the late shift and dates the plan.
#include "frontdesk/attendance/Tfrm_pb.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/platform/clock.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/widgets.h"
#include "frontdesk/attendance/attendance_widgets.h"
#include "frontdesk/attendance/shift_plan.h"

using namespace frontdesk::attendance;

namespace {
// Keeps two employee lists, one for each shift, beside the date of the plan. Both lists read
// tbl_ygpb through the same query and differ only in the bound bc value. A showing first plans the
// employees who are missing, then reads the date and the lists, so the added ones appear at once.
// An arrow button changes one employee's shift and reads everything again. The date picker is both
// filled from the database and written back to it, and dbError_ is shared by openings and
// activations so that one failure does not raise box after box.
const char* const kPlanSql = "SELECT empid, empname FROM tbl_ygpb WHERE bc = :bc ORDER BY empid";
}

Tfrm_pb::Tfrm_pb(frontdesk::Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session) {
    setObjectName("frm_pb");
    setWindowTitle(QStringLiteral("员工排班"));
    // Closing destroys the window, so a pointer to it must not be kept across a close.
    setAttribute(Qt::WA_DeleteOnClose, true);
    early_ = new db::DataSet(session_.db(), QStringLiteral("pb_zb"), this);
    late_ = new db::DataSet(session_.db(), QStringLiteral("pb_wb"), this);
    early_->setSql(QString::fromUtf8(kPlanSql), {{"bc", QStringLiteral("早班")}});
    late_->setSql(QString::fromUtf8(kPlanSql), {{"bc", QStringLiteral("晚班")}});
    dtp_rq = attendance_ui::datePicker(this, "dtp_rq");
    auto* box = new QGroupBox(QStringLiteral("员工排班"), this);
    tbl_zb = attendance_ui::named(new QTableView(box), "tbl_zb");
    tbl_wb = attendance_ui::named(new QTableView(box), "tbl_wb");
    const QList<db::Field> cols =
        attendance_ui::kqColumns({{"empid", "员工编号"}, {"empname", "员工姓名"}});
    ui::bindGrid(tbl_zb, early_, cols);
    ui::bindGrid(tbl_wb, late_, cols);
    SpeedButton1 = ui::namedButton(box, "SpeedButton1", QStringLiteral(">>"));
    SpeedButton2 = ui::namedButton(box, "SpeedButton2", QStringLiteral("<<"));
    auto* mid = new QVBoxLayout;
    mid->addStretch();
    mid->addWidget(SpeedButton1);
    mid->addWidget(SpeedButton2);
    mid->addStretch();
    auto* lists = new QHBoxLayout(box);
    auto* zb = new QVBoxLayout;
    zb->addWidget(new QLabel(QStringLiteral("早班"), box));
    zb->addWidget(tbl_zb);
    auto* wb = new QVBoxLayout;
    wb->addWidget(new QLabel(QStringLiteral("晚班"), box));
    wb->addWidget(tbl_wb);
    lists->addLayout(zb, 1);
    lists->addLayout(mid);
    lists->addLayout(wb, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("排班日期："), this));
    top->addWidget(dtp_rq);
    top->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(box, 1);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_pb::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_pb::SpeedButton2Click);
    connect(dtp_rq, &QDateEdit::dateChanged, this, &Tfrm_pb::dtp_rqChange);
}

void Tfrm_pb::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    FormShow();
}

// ActivationChange arrives when the window loses the front as well as when it gains it; the
// isActiveWindow test lets only the gain start a take-in.
void Tfrm_pb::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // The menu raises a window already open: the hires since then join it.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        takeInNewHires();
}

void Tfrm_pb::FormShow() {
    // A database that refuses the opening says so once, not for each of the
    // take-in, the plan date and the two lists.
    tryTakeIn();
    showPlanDate(&dbError_);
    listBoth(&dbError_);
}

// The lists are read again only when somebody was added, so an ordinary activation costs no
// reload. A failed take-in counts as 0 and leaves the lists as they are.
void Tfrm_pb::takeInNewHires() {
    if (tryTakeIn() > 0)
        listBoth();
}

int Tfrm_pb::tryTakeIn() {
    // Closing the error box activates the window again, which takes in
    // again: a failure is shown once, until a take-in gets through.
    try {
        const int added = planMissingEmployees(session_.db());
        dbError_.succeeded();
        return added;
    } catch (const std::exception& e) {
        dbError_.failed(e, this);
        return 0;
    }
}

void Tfrm_pb::showPlanDate(ui::DbErrorOnce* once) {
    try {
        const QDate d = planDate(session_.db());
        // setDate sends dateChanged. Unblocked, it would run dtp_rqChange and store the date just
        // read; for a plan without a date, merely opening the window would save today's.
        const QSignalBlocker block(dtp_rq);
        dtp_rq->setDate(d.isValid() ? d : platform::clock().today());
    } catch (const std::exception& e) {
        if (once)
            once->failed(e, this);
        else
            ui::showDbError(e, this);
    }
}

void Tfrm_pb::listBoth(ui::DbErrorOnce* once) {
    for (db::DataSet* list : {early_, late_}) {
        if (!once) {
            list->tryOpen();
            continue;
        }
        // The catch sits inside the loop, so a refused early list does not keep the late one from
        // being tried.
        try {
            list->open();
        } catch (const db::DbError& e) {
            once->failed(e, this);
        }
    }
}

// Acts on the current row of the given list and does nothing when there is none. This overload
// hides QWidget::move, so positioning the window from inside the class needs the qualified name.
void Tfrm_pb::move(db::DataSet* from, const char* to) {
    if (from->isEmpty() || from->currentRow() < 0)
        return;
    try {
        moveToShift(session_.db(), from->text(QStringLiteral("empid")).trimmed(),
                    QString::fromUtf8(to), platform::clock().today());
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
    }
    // Date and lists are read again after a failure too, so the window shows what the database
    // holds.
    showPlanDate();
    listBoth();
}

void Tfrm_pb::SpeedButton1Click() {
    move(early_, "晚班");
}

void Tfrm_pb::SpeedButton2Click() {
    move(late_, "早班");
}

void Tfrm_pb::dtp_rqChange() {
    try {
        setPlanDate(session_.db(), dtp_rq->date());
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
    }
    early_->tryOpen();
}
