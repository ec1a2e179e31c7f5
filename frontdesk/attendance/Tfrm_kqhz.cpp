// Window "考勤汇总": one line per employee with the attendance days and the fault counts, printed
// as a ruled table.
#include "frontdesk/attendance/Tfrm_kqhz.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/platform/clock.h"
#include "common/print/printer_ui.h"
#include "common/ui/db_error.h"
#include "common/ui/messages.h"
#include "common/ui/report_read_ui.h"
#include "common/ui/widgets.h"
#include "frontdesk/attendance/attendance_widgets.h"
#include "frontdesk/attendance/kq_reports.h"

using namespace frontdesk::attendance;

// The attendance summary is read for a span of dates into a plain text grid and printed from
// there. A query goes through reportResult_, which runs the reading and tells whether it
// succeeded; printing first asks the same object for leave. The printed cells are taken back from
// StringGrid1, not read again, so the paper carries the figures on the screen. Row 0 of the grid
// holds the headings, so employees start at row 1 in both directions.
Tfrm_kqhz::Tfrm_kqhz(frontdesk::Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session) {
    setObjectName("frm_kqhz");
    setWindowTitle(QStringLiteral("考勤汇总"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowState(Qt::WindowMaximized);
    dtp_begin = attendance_ui::datePicker(this, "dtp_begin");
    dtp_end = attendance_ui::datePicker(this, "dtp_end");
    btn_query = ui::namedButton(this, "btn_query", QStringLiteral("查    询"));
    btn_print = ui::namedButton(this, "btn_print", QStringLiteral("打    印"));
    btn_close = ui::namedButton(this, "btn_close", QStringLiteral("关   闭"));
    // Seven columns and, at first, the heading row alone; the grid's built-in headers are hidden
    // because row 0 does their work.
    StringGrid1 = attendance_ui::named(new QTableWidget(1, 7, this), "StringGrid1");
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("日期从："), this));
    top->addWidget(dtp_begin);
    top->addWidget(new QLabel(QStringLiteral("到："), this));
    top->addWidget(dtp_end);
    top->addStretch();
    for (QPushButton* b : {btn_query, btn_print, btn_close})
        top->addWidget(b);
    // Made before the layout, which places its note under the grid.
    reportResult_ = new ui::ReportResult(this);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(StringGrid1, 1);
    v->addWidget(reportResult_->note());
    connect(btn_query, &QPushButton::clicked, this, &Tfrm_kqhz::suitempbtn_queryClick);
    connect(btn_print, &QPushButton::clicked, this, &Tfrm_kqhz::suitempbtn_printClick);
    connect(btn_close, &QPushButton::clicked, this, &Tfrm_kqhz::suitempbtn_closeClick);
}

void Tfrm_kqhz::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Show events come again when a hidden window returns. The flag keeps those from resetting the
    // dates and dropping the summary.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void Tfrm_kqhz::FormShow() {
    const QDate today = platform::clock().today();
    dtp_begin->setDate(today);
    dtp_end->setDate(today);
    // Cuts the grid back to its heading row.
    StringGrid1->setRowCount(1);
    const QStringList h = summaryHeadings();
    for (int c = 0; c < h.size(); ++c)
        StringGrid1->setItem(0, c, new QTableWidgetItem(h[c]));
}

void Tfrm_kqhz::suitempbtn_queryClick() {
    // The rows are gathered here first, so the grid is touched only after the reading has
    // succeeded.
    QList<QStringList> rows;
    // A summary that cannot be read leaves the last one, marked as its own dates'.
    if (!reportResult_->run(
            [&] { rows = summaryRows(session_.db(), dtp_begin->date(), dtp_end->date()); }))
        return;
    // One more than the employees, for the headings: 12 employees need 13 rows. A shorter result
    // than the last also drops the surplus rows here.
    StringGrid1->setRowCount(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 7; ++c)
            StringGrid1->setItem(r + 1, c, new QTableWidgetItem(rows[r].value(c)));
}

void Tfrm_kqhz::suitempbtn_printClick() {
    if (!reportResult_->mayPrint())
        return;
    QList<QStringList> rows;
    // Starts at 1 to leave out the headings.
    for (int r = 1; r < StringGrid1->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 7; ++c) {
            const QTableWidgetItem* i = StringGrid1->item(r, c);
            // A cell that was never set has no item; it becomes empty text so that each row still
            // has seven cells.
            cells << (i ? i->text() : QString());
        }
        rows << cells;
    }
    const QDate from = dtp_begin->date(), to = dtp_end->date();
    QString error;
    if (!print::printOnDefault(
            QStringLiteral("员工考勤汇总表"),
            [&](QPaintDevice& dev) { drawSummary(dev, rows, from, to); }, &error))
        ui::Messages::info(QStringLiteral("系统提示"),
                           QStringLiteral("对不起，系统没有添加默认打印机！"), this);
}

void Tfrm_kqhz::suitempbtn_closeClick() {
    // Deletes the window too, through WA_DeleteOnClose.
    close();
}
