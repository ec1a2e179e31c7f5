// Window "疗程提成查询": the beauticians' commissions on bill lines drawn from a course.
#include "frontdesk/staff/TForm31.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/base/numbers.h"
#include "common/db/dataset.h"
#include "common/db/like.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/report_read_ui.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/cards/pick_list_ui.h"
#include "frontdesk/staff/course_commissions.h"
#include "frontdesk/staff/employee_pick_ui.h"
#include "frontdesk/staff/staff_widgets.h"

using namespace staff;

// Shows the course commissions of a date range, one row per beautician with a total line, for the
// employee given by name and number. Each show event resets the search fields; the query button
// then passes dates, number and name to courseLineTotals and puts the answer into the label and
// the grid. The two employee fields must agree: a pick fills both, while typing a name clears the
// read-only number.
TForm31::TForm31(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("Form31");
    setWindowTitle(QStringLiteral("疗程提成查询"));
    empno = makeEdit(this, "empno");
    empno1 = makeEdit(this, "empno1");
    empno1->setReadOnly(true);
    DateTimePicker1 = makeDate(this, "DateTimePicker1");
    DateTimePicker2 = makeDate(this, "DateTimePicker2");
    sb_cx = ui::namedButton(this, "sb_cx", QStringLiteral("查询"));
    sb_gb = ui::namedButton(this, "sb_gb", QStringLiteral("关闭"));
    Label4 = new QLabel(this);
    Label4->setObjectName("Label4");
    DBGrid1 = new QTableWidget(0, 2, this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("美容师"), QStringLiteral("提成金额")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();

    db::DataSet* emps = session_.dm->ADOQ_employee;
    // The callback takes number and name from the same dataset, so both fields describe one
    // employee. setText does not emit textEdited, so filling the name here does not set off the
    // clearing connected below.
    staff::employeePick(this, empno, emps, &db_employee, [this, emps] {
        empno1->setText(emps->text("empid"));
        empno->setText(emps->text("empname"));
    });
    // A name typed over the pick no longer names the picked employee.
    connect(empno, &QLineEdit::textEdited, empno1, &QLineEdit::clear);

    auto* g = new QGridLayout;
    g->addWidget(makeLabel(this, QStringLiteral("员工姓名：")), 0, 0);
    g->addWidget(empno, 0, 1);
    g->addWidget(makeLabel(this, QStringLiteral("员工编号：")), 0, 2);
    g->addWidget(empno1, 0, 3);
    g->addWidget(makeLabel(this, QStringLiteral("日    期：")), 1, 0);
    g->addWidget(DateTimePicker1, 1, 1);
    g->addWidget(makeLabel(this, QStringLiteral("到")), 1, 2);
    g->addWidget(DateTimePicker2, 1, 3);
    auto* bar = new QHBoxLayout;
    bar->addWidget(sb_cx);
    bar->addWidget(sb_gb);
    bar->addStretch();
    bar->addWidget(Label4);
    reportResult_ = new ui::ReportResult(this);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(bar);
    v->addWidget(DBGrid1, 1);
    v->addWidget(reportResult_->note());
    resize(520, 420);

    connect(sb_cx, &QPushButton::clicked, this, &TForm31::sb_cxClick);
    connect(sb_gb, &QPushButton::clicked, this, &TForm31::sb_gbClick);
}

void TForm31::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// Clearing by code emits no textEdited, so the number has to be cleared here as well as the name.
// The day is read once, which keeps both dates equal even around midnight.
void TForm31::FormShow() {
    empno->clear();
    empno1->clear();
    empno->setFocus();
    const QDate today = session_.now().date();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
}

// The query runs inside the callback given to run, which fills t; the label and grid are touched
// only after it succeeded. After a typed name empno1 is empty, and the name alone says who is
// meant.
void TForm31::sb_cxClick() {
    courses::CourseLineTotals t;
    // Totals that cannot be read leave the last ones, marked as their own dates'.
    if (!reportResult_->run([&] {
            t = courses::courseLineTotals(session_.db(), DateTimePicker1->date(),
                                          DateTimePicker2->date(), empno1->text(), empno->text());
        }))
        return;
    Label4->setText(courses::courseTotalText(t));
    // The row count follows the result, so a shorter answer removes surplus rows and an empty one
    // clears the grid. setItem deletes the item it replaces, so repeated queries pile nothing up.
    DBGrid1->setRowCount(int(t.rows.size()));
    for (int r = 0; r < t.rows.size(); ++r) {
        DBGrid1->setItem(r, 0, new QTableWidgetItem(t.rows[r].mrsname));
        DBGrid1->setItem(r, 1, new QTableWidgetItem(text::floatToStr(t.rows[r].total.toDouble())));
    }
}

void TForm31::sb_gbClick() {
    close();
}
