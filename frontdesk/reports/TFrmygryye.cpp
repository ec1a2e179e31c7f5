// Window "员工日营业额汇总": each employee's turnover per business line and kind, printed one page
// per employee.
#include "frontdesk/reports/TFrmygryye.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/print/canvas.h"
#include "common/print/printer_ui.h"
#include "common/ui/messages.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/reports/profit_turnover.h"
#include "frontdesk/reports/report_picks_ui.h"
#include "frontdesk/reports/report_widgets.h"

using namespace frontdesk::reports;

namespace {
// A 72-per-inch canvas: 15-unit lines from y 30 leave room for 50 on an A4 page.
constexpr int kLinesPerPage = 50;
} // namespace

// Sums up each employee's turnover by business line and kind for a range of dates, shows the rows
// in a grid and prints them as pages. staffTurnoverRows works out the rows, which go into the
// result set as finished data; the grid and the printout both read that set, so printing needs a
// run before it. An employee picked through the lookup fills the name field, whose text is handed
// to the next run. The static paintPages lays out the pages from plain rows and dates.
TFrmygryye::TFrmygryye(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("Frmygryye");
    setWindowTitle(QStringLiteral("员工日营业额汇总"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    result_ = new db::DataSet(session_.db(), QStringLiteral("ADOQuery1"), this);
    staff_ = new db::DataSet(session_.db(), QStringLiteral("staff"), this);
    reports_ui::Fields f(this, 2);
    DateTimePicker1 =
        f.add(QStringLiteral("统计日期："), reports_ui::datePicker(this, "DateTimePicker1"));
    DateTimePicker2 = f.add(QStringLiteral("到"), reports_ui::datePicker(this, "DateTimePicker2"));
    mrsno = f.add(QStringLiteral("员工编号："), reports_ui::edit(this, "mrsno"));
    mrsname = f.add(QStringLiteral("员工姓名："), reports_ui::edit(this, "mrsname"));
    db_mrs = employeePickList(this, "db_mrs", staff_);
    DBGrid1 = reports_ui::grid(this, "DBGrid1");
    ui::bindGrid(DBGrid1, result_,
                 ui::columns({{"mrsname", "员工姓名"},
                              {"mrormf", "项目类别"},
                              {"prokind", "项目种类"},
                              {"zje", "金  额"}}));
    SpeedButton4 = ui::namedButton(this, "SpeedButton4", QStringLiteral("统计"));
    SpeedButton5 = ui::namedButton(this, "SpeedButton5", QStringLiteral("打印"));
    sb_gb = ui::namedButton(this, "sb_gb", QStringLiteral("关闭"));
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    for (QPushButton* b : {SpeedButton4, SpeedButton5, sb_gb})
        bar->addWidget(b);
    reportResult_ = new ui::ReportResult(this);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f.layout());
    v->addWidget(db_mrs);
    v->addWidget(DBGrid1, 1);
    v->addWidget(reportResult_->note());
    v->addLayout(bar);
    // A pick writes both the number and the name; the statistics then read the text of mrsname.
    employeeLookup(mrsname, staff_, db_mrs, [this](const QString& id, const QString& name) {
        mrsno->setText(id);
        mrsname->setText(name);
    });
    connect(SpeedButton4, &QPushButton::clicked, this, &TFrmygryye::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &TFrmygryye::SpeedButton5Click);
    connect(sb_gb, &QPushButton::clicked, this, &TFrmygryye::sb_gbClick);
}

// Only the first showing sets the dates, so hiding the window and showing it again keeps the range
// that staff chose.
void TFrmygryye::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TFrmygryye::FormShow() {
    const QDate today = session_.now().date();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
}

void TFrmygryye::SpeedButton4Click() {
    // The result shown before stays when this run fails, marked as its own dates'.
    reportResult_->run([&] {
        // The rows are worked out before openOn is entered, so an exception there leaves the old
        // rows in the set. The field names must agree with the columns bound in the constructor
        // and with the names the printout looks up.
        result_->openOn({QStringLiteral("mrsname"), QStringLiteral("mrormf"),
                         QStringLiteral("prokind"), QStringLiteral("zje")},
                        staffTurnoverRows(session_.db(), DateTimePicker1->date(),
                                          DateTimePicker2->date(), mrsname->text()));
    });
}

void TFrmygryye::drawPages(QPaintDevice& dev) const {
    paintPages(dev, reports_ui::rowsOf(result_), DateTimePicker1->date(), DateTimePicker2->date());
}

void TFrmygryye::paintPages(QPaintDevice& dev, const QList<QVariantMap>& rows, const QDate& d1,
                            const QDate& d2) {
    // One unit per point; lines are cut at the page's width of 500 (176 mm).
    constexpr double kWidth = 500;
    print::Canvas c(dev, print::Layout{72.0, 1, kWidth, true});
    if (!c.isActive())
        return;
    // Lines 15 apart from 30, the range under the last: fewer lines on a
    // page shorter than the fifty need.
    const int perPage = std::clamp(int((c.pageHeight() - 15 - 11) / 15) - 2, 1, kLinesPerPage);
    // A page height of 595 gives int(569 / 15) - 2 = 35 lines: the 2 stands for the slots above
    // the first line, and 26 units stay free for the range and the margin. A height of 842 gives
    // 52, which is held to 50, and a very low page still gets one line, so the split can go on.
    const QList<TurnoverPage> pages = turnoverPages(rows, d1, d2, perPage);
    for (int p = 0; p < pages.size(); ++p) {
        // The canvas already stands on its first page, so a new one is begun only between pages;
        // otherwise the printout would open with a blank sheet.
        if (p > 0)
            c.newPage();
        c.setFont(QStringLiteral("黑体"), 13);
        // The heading starts at x 50 and so has 450 of the 500 units before it is cut.
        c.textCut(50, 0, pages[p].heading, kWidth - 50);
        c.setFont(QStringLiteral("黑体"), 11);
        // Counts in steps of 15 units, so the first line stands at y 30, clear of the heading at
        // 0. With fifty lines the last is at 765 and the counter ends at 52, which puts the range
        // at 780.
        int counter = 2;
        for (const QString& l : pages[p].lines)
            c.figure(0, 15 * counter++, l, kWidth); // its amount is never cut
        c.text(0, 15 * counter, pages[p].range);
    }
    c.end();
}

void TFrmygryye::SpeedButton5Click() {
    // The set stays closed until a first run has succeeded, so this catches printing before any
    // statistics. It tests for an open set and not for rows.
    if (!result_->isOpen()) {
        ui::Messages::error(frontdesk::kTitleInfoSystem, QStringLiteral("单据为空,无需打印!"),
                            this);
        return;
    }
    if (!reportResult_->mayPrint())
        return;
    // Filled by printOnDefault when it fails, and then shown to staff as it is.
    QString error;
    if (!print::printOnDefault(
            windowTitle(), [this](QPaintDevice& d) { drawPages(d); }, &error))
        ui::Messages::error(frontdesk::kTitleInfoSystem, error, this);
}

void TFrmygryye::sb_gbClick() {
    close();
}
