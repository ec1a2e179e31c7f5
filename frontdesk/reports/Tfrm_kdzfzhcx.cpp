// Window "开单作废综合查询": the voided bills of a period by bill date, and the lines of the bill
// clicked.
#include "frontdesk/reports/Tfrm_kdzfzhcx.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/reports/report_picks_ui.h"
#include "frontdesk/reports/report_widgets.h"

using namespace frontdesk::reports;

// Lists voided bills in the upper grid and the lines of one of them in the lower.
// SpeedButton1Click fills bills_ from the dates and filter fields; a click on a row then takes
// that bill's saleid and fills lines_ with it, so the second query depends on a row of the first.
// The member pick list only helps to fill the filter fields and starts no search.
Tfrm_kdzfzhcx::Tfrm_kdzfzhcx(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_kdzfzhcx");
    setWindowTitle(QStringLiteral("开单作废综合查询"));
    bills_ = new db::DataSet(session_.db(), QStringLiteral("voidbills"), this);
    // The voided bills of a long range: a batch at a time.
    bills_->setBatches(200);
    // Holds the lines of a single bill, so it is read without batches.
    lines_ = new db::DataSet(session_.db(), QStringLiteral("voidlines"), this);
    members_ = new db::DataSet(session_.db(), QStringLiteral("members"), this);
    auto* heading = new QLabel(QStringLiteral("开单作废综合查询"), this);
    reports_ui::Fields f(this, 3);
    DateTimePicker1 =
        f.add(QStringLiteral("开单日期"), reports_ui::datePicker(this, "DateTimePicker1"));
    DateTimePicker2 = f.add(QStringLiteral("至"), reports_ui::datePicker(this, "DateTimePicker2"));
    // Preset once to a span that holds every bill: the query selects by bill
    // date, so last month's bill voided today is found as it opens.
    DateTimePicker1->setDate(QDate(1950, 1, 1));
    DateTimePicker2->setDate(QDate(3000, 1, 1));
    saleid = f.add(QStringLiteral("开 单 号"), reports_ui::edit(this, "saleid"));
    memno = f.add(QStringLiteral("会员编号"), reports_ui::edit(this, "memno"));
    memname = f.add(QStringLiteral("会员姓名"), reports_ui::edit(this, "memname"));
    memcode = f.add(QStringLiteral("会员代号"), reports_ui::edit(this, "memcode"));
    db_member = ui::pickList(this, "db_member");
    ui::bindGrid(
        db_member, members_,
        ui::columns({{"memno", "会员编号"}, {"memname", "会员姓名"}, {"memcode", "会员代号"}}));
    DBGrid1 = reports_ui::grid(this, "DBGrid1");
    // DBGrid1CellClick reads saleid from this data set to find the lines, so the query has to go
    // on delivering that field whatever columns are shown.
    ui::bindGrid(DBGrid1, bills_,
                 ui::columns({{"saleid", "开 单 号"},
                              {"memno", "会员编号"},
                              {"memname", "会员姓名"},
                              {"memcode", "会员代号"},
                              {"saledate", "开单日期"},
                              {"operno", "收银员编号"},
                              {"opername", "收银员姓名"},
                              {"ynback", "是否退货"},
                              {"ynprint", "是否打印"},
                              {"ssje", "实收金额"},
                              {"mrormf", "美容美发"}}));
    DBGrid2 = reports_ui::grid(this, "DBGrid2");
    ui::bindGrid(DBGrid2, lines_);
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("查询"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("关闭"));
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(SpeedButton1);
    bar->addWidget(SpeedButton2);
    auto* g1 = new QGroupBox(QStringLiteral("开单综合信息"), this);
    (new QVBoxLayout(g1))->addWidget(DBGrid1);
    auto* g2 = new QGroupBox(QStringLiteral("开单明细信息"), this);
    (new QVBoxLayout(g2))->addWidget(DBGrid2);
    reportResult_ = new ui::ReportResult(this);
    auto* v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addLayout(f.layout());
    v->addWidget(db_member);
    v->addLayout(bar);
    v->addWidget(g1, 1);
    v->addWidget(reportResult_->note());
    v->addWidget(g2, 1);
    // The code field is both where the user types and one of the three fields a pick fills, so
    // number, name and code come from the same member. All three go into the query as filters.
    memberLookup(memcode, members_, db_member, memno, memname, memcode);
    reports_ui::enterAsTab(this);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_kdzfzhcx::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_kdzfzhcx::SpeedButton2Click);
    // The signal carries the clicked cell, but the slot takes no argument and asks the data set
    // for its current row. A click on any column of a bill therefore has the same effect.
    connect(DBGrid1, &QTableView::clicked, this, &Tfrm_kdzfzhcx::DBGrid1CellClick);
}

void Tfrm_kdzfzhcx::SpeedButton1Click() {
    // The outcome of this search goes to reportResult_, whose note stands directly below the bill
    // list.
    reports_ui::run(bills_,
                    voidBillQuery(DateTimePicker1->date(), DateTimePicker2->date(), saleid->text(),
                                  memno->text(), memname->text(), memcode->text()),
                    *reportResult_);
}

void Tfrm_kdzfzhcx::DBGrid1CellClick() {
    // Before the first search there is no open result, and an empty one has no current row, shown
    // by a negative number. In both cases there is no bill number to read.
    if (!bills_->isOpen() || bills_->currentRow() < 0)
        return;
    // Given the window and not reportResult_, so the note under the bill list keeps speaking of
    // the bills alone.
    reports_ui::run(lines_, billLinesQuery(bills_->text(QStringLiteral("saleid"))), this);
}

void Tfrm_kdzfzhcx::SpeedButton2Click() {
    close();
}
