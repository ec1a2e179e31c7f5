// Window "费用支出统计": expenses of a date range per item and in total, and the printed list.
#include "frontdesk/reports/TFrmzctj.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/print/grid_print_ui.h"
#include "common/ui/report_read_ui.h"
#include "frontdesk/reports/profit_turnover.h"
#include "frontdesk/reports/report_widgets.h"

using namespace frontdesk::reports;

// Lists the expenses of a range of dates by item, shows their total under the grid and builds the
// printed list. One run reads the total and then the items for the same two dates; the items go
// into the set behind the grid, the total into Label2 once both reads are done. The printout is
// made from the rows of that set without a new query, so it needs a run before it, and
// reportResult_ decides whether printing may start.
TFrmzctj::TFrmzctj(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("Frmzctj");
    setWindowTitle(QStringLiteral("费用支出统计"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    items_ = new db::DataSet(session_.db(), QStringLiteral("ADOQuery1"), this);
    reports_ui::Fields f(this, 2);
    DateTimePicker1 =
        f.add(QStringLiteral("开始日期："), reports_ui::datePicker(this, "DateTimePicker1"));
    DateTimePicker2 =
        f.add(QStringLiteral("结束日期："), reports_ui::datePicker(this, "DateTimePicker2"));
    DBGrid1 = reports_ui::grid(this, "DBGrid1");
    ui::bindGrid(DBGrid1, items_,
                 ui::columns({{"项目名称", "项目名称"}, {"合计金额", "合计金额"}}));
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setAlignment(Qt::AlignCenter);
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
    v->addWidget(DBGrid1, 1);
    v->addWidget(Label2);
    v->addWidget(reportResult_->note());
    v->addLayout(bar);
    connect(SpeedButton4, &QPushButton::clicked, this, &TFrmzctj::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &TFrmzctj::SpeedButton5Click);
    connect(sb_gb, &QPushButton::clicked, this, &TFrmzctj::sb_gbClick);
}

// Sets the dates on the first showing only, so a window that is hidden and shown again keeps its
// range.
void TFrmzctj::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TFrmzctj::FormShow() {
    const QDate today = session_.now().date();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
}

void TFrmzctj::SpeedButton4Click() {
    // The dates are read once, so that the total and the items are asked for the same range.
    const QDate d1 = DateTimePicker1->date(), d2 = DateTimePicker2->date();
    // Held in a local until the run has succeeded: a failed run leaves the earlier total in
    // Label2.
    QString total;
    // The total and the list of one moment.
    if (!reportResult_->runAtOneMoment(session_.db(), [&] {
            total = expenseTotalLine(session_.db(), d1, d2);
            const Query q = expenseItemsQuery(d1, d2);
            // Comes after the total, so a failure to read the total leaves the listed items
            // untouched.
            items_->reopenKeeping(q.sql, q.params);
        }))
        return;
    Label2->setText(total);
}

// Builds the report from the rows now in the set and adds them up itself instead of taking the
// text of Label2, so the last line agrees with the lines printed above it.
print::BandedReport TFrmzctj::printout() const {
    print::BandedReport r;
    r.title = QStringLiteral("费 用 支 出");
    r.titlePoints = 16;
    r.titleX = 300;
    r.titleLeft = QStringLiteral("统计日期:从") +
                  DateTimePicker1->date().toString(QStringLiteral("yyyy-MM-dd")) +
                  QStringLiteral("到") +
                  DateTimePicker2->date().toString(QStringLiteral("yyyy-MM-dd"));
    r.detailPoints = 11;
    r.columns = {{QStringLiteral("费用支出"), 100, 100, 300},
                 {QStringLiteral("合计金额"), 450, 450, 200}};
    // Adds the amounts as read, not their two-decimal texts: two items of 1.005 make 2.01,
    // whatever each shows on its own line. With no items it stays 0 and the summary is the only
    // row.
    Money sum;
    for (int i = 0; i < items_->rowCount(); ++i) {
        const Money m = Money::fromVariant(items_->value(i, QStringLiteral("合计金额")));
        sum += m;
        r.rows << QStringList{items_->value(i, QStringLiteral("项目名称")).toString().trimmed(),
                              m.toString(2)};
    }
    // The summary after the last row.
    r.rows << QStringList{QStringLiteral("合计金额："), sum.toString(2)};
    return r;
}

// Opens a preview of the report, which is built at the moment of the click from the current rows
// and dates.
void TFrmzctj::SpeedButton5Click() {
    if (!reportResult_->mayPrint())
        return;
    print::previewBanded(printout(), this);
}

void TFrmzctj::sb_gbClick() {
    close();
}
