// Window "院装货品使用情况": the salon packs the back store pre-sold and the bill lines that used
// each, with counts.
#include "frontdesk/reports/Tfrm_yzhpsyqk.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "frontdesk/reports/report_widgets.h"

using namespace frontdesk::reports;

// Lists pre-sold packs and, for the one clicked, the bill lines that used it. 查询 loads presales_;
// a click in the upper grid stores that row's ysid in current_ and loads usage_, and a click in
// the lower grid loads usage_ again for the clicked line's item within the same pre-sale. Both
// clicks go through loadUsage and share the one data set, so current_ has to be set before the
// lower grid's query means anything. Each handler writes its own count label from the rows it got.
Tfrm_yzhpsyqk::Tfrm_yzhpsyqk(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_yzhpsyqk");
    setWindowTitle(QStringLiteral("院装货品使用情况"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    presales_ = new db::DataSet(session_.db(), QStringLiteral("goodsys"), this);
    // Years of pre-sales: a batch at a time.
    presales_->setBatches(200);
    usage_ = new db::DataSet(session_.db(), QStringLiteral("yzhpsyqk"), this);
    auto* heading = new QLabel(QStringLiteral("院装货品使用情况"), this);
    reports_ui::Fields f(this, 4);
    DateTimePicker1 =
        f.add(QStringLiteral("预售日期"), reports_ui::datePicker(this, "DateTimePicker1"));
    DateTimePicker2 = f.add(QStringLiteral("至"), reports_ui::datePicker(this, "DateTimePicker2"));
    // The dates are set once, here. There is no show handler in this class, so hiding and showing
    // the window keeps the period the user chose.
    const QDate today = session_.now().date();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
    ysid = f.add(QStringLiteral("预售编号"), reports_ui::edit(this, "ysid"));
    goodsid = f.add(QStringLiteral("货品编号"), reports_ui::edit(this, "goodsid"));
    goodsname = f.add(QStringLiteral("货品名称"), reports_ui::edit(this, "goodsname"));
    goodscode = f.add(QStringLiteral("货品代号"), reports_ui::edit(this, "goodscode"));
    // The selected text goes into the filter as it stands, with the blank entry giving an empty
    // string, so the captions 是 and 否 are search values too.
    ynvolid = f.add(QStringLiteral("是否正在使用"),
                    reports_ui::choice(this, "ynvolid",
                                       {QString(), QStringLiteral("是"), QStringLiteral("否")}));
    DBGrid1 = reports_ui::grid(this, "DBGrid1");
    ui::bindGrid(DBGrid1, presales_,
                 ui::columns({{"ysid", "预售编号"},
                              {"goodsid", "货品编号"},
                              {"goodsname", "货品名称"},
                              {"goodscode", "货品代号"},
                              {"goodsnum", "数    量"},
                              {"ysdate", "预售日期"},
                              {"ynvolid", "是否正在使用"}}));
    DBGrid2 = reports_ui::grid(this, "DBGrid2");
    ui::bindGrid(
        DBGrid2, usage_,
        ui::columns(
            {{"ysid", "预售编号"},       {"saleid", "开 单 号"},    {"saledate", "开单日期"},
             {"memno", "会员编号"},      {"memname", "会员姓名"},   {"operno", "收银员编号"},
             {"opername", "收银员姓名"}, {"lsid", "流 水 号"},      {"lcid", "疗程编号"},
             {"proid", "项目编号"},      {"proname", "项目名称"},   {"salenum", "次    数"},
             {"mrsno", "美容师编号"},    {"mrsname", "美容师姓名"}, {"zlno", "助理编号"},
             {"zlname", "助理姓名"},     {"zgno", "中工编号"},      {"zgname", "中工姓名"},
             {"xgno", "小工编号"},       {"xgname", "小工姓名"}}));
    // The starting captions are the same texts the click handlers fall back to when there is no
    // row to read.
    Label_count = new QLabel(QStringLiteral("货品使用次数：0次"), this);
    Label_count->setObjectName("Label_count");
    Label_service = new QLabel(QStringLiteral("单项服务："), this);
    Label_service->setObjectName("Label_service");
    Label_servicecount = new QLabel(QStringLiteral("0次"), this);
    Label_servicecount->setObjectName("Label_servicecount");
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("查询"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("关闭"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(Label_count);
    bar->addWidget(Label_service);
    bar->addWidget(Label_servicecount);
    bar->addStretch();
    bar->addWidget(SpeedButton1);
    bar->addWidget(SpeedButton2);
    auto* g1 = new QGroupBox(QStringLiteral("货品预售情况"), this);
    (new QVBoxLayout(g1))->addWidget(DBGrid1);
    auto* g2 = new QGroupBox(QStringLiteral("货品使用情况"), this);
    (new QVBoxLayout(g2))->addWidget(DBGrid2);
    reportResult_ = new ui::ReportResult(this);
    auto* v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addLayout(f.layout());
    v->addWidget(g1, 1);
    // The note belongs to the pre-sale search, which is the run that receives reportResult_, so it
    // sits directly under that grid's group.
    v->addWidget(reportResult_->note());
    v->addWidget(g2, 1);
    v->addLayout(bar);
    reports_ui::enterAsTab(this);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_yzhpsyqk::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_yzhpsyqk::SpeedButton2Click);
    // The clicked signal comes from the mouse on a valid cell. Moving through the rows with the
    // arrow keys does not load any usage.
    connect(DBGrid1, &QTableView::clicked, this, &Tfrm_yzhpsyqk::DBGrid1CellClick);
    connect(DBGrid2, &QTableView::clicked, this, &Tfrm_yzhpsyqk::DBGrid2CellClick);
}

// Reloads the upper grid only; the usage grid and its labels change when a row is clicked.
void Tfrm_yzhpsyqk::SpeedButton1Click() {
    PresaleFilter f;
    f.d1 = DateTimePicker1->date();
    f.d2 = DateTimePicker2->date();
    f.ysid = ysid->text();
    f.goodsid = goodsid->text();
    f.goodsname = goodsname->text();
    f.goodscode = goodscode->text();
    f.ynvolid = ynvolid->currentText();
    reports_ui::run(presales_, presaleQuery(f), *reportResult_);
}

// Loads usage_ for the pre-sale in current_ and returns whether that worked. proid is a pointer so
// that two cases stay apart: null passes no item at all, while a pointer to an empty string passes
// an item number that is empty.
bool Tfrm_yzhpsyqk::loadUsage(const QString* proid) {
    // A failed load is shown; the grids and counts stay as they were.
    return reports_ui::run(usage_, usageQuery(current_, proid), this);
}

void Tfrm_yzhpsyqk::DBGrid1CellClick() {
    if (presales_->isEmpty()) {
        Label_count->setText(QStringLiteral("货品使用次数：0次"));
        return;
    }
    // Stored before the load because loadUsage takes the pre-sale from current_, and kept
    // afterwards for the clicks in the lower grid.
    current_ = presales_->text(QStringLiteral("ysid"));
    // The count is the number of lines, not the sum of their 次数: two lines with 3 and 1 show as
    // 2次.
    if (loadUsage(nullptr))
        Label_count->setText(QStringLiteral("货品使用次数：%1次").arg(usage_->rowCount()));
}

// The item number is copied into a local string first, since the load replaces the rows of usage_
// it was read from. Clicking the pre-sale again runs the query without an item.
void Tfrm_yzhpsyqk::DBGrid2CellClick() {
    QString service;
    if (!usage_->isEmpty() && usage_->currentRow() >= 0) {
        service = usage_->text(QStringLiteral("proid"));
        Label_service->setText(usage_->text(QStringLiteral("proname")));
    } else {
        // With no current row, service stays empty and the query still runs, with an empty item
        // number rather than a null one.
        Label_service->setText(QStringLiteral("单项服务："));
    }
    // Only the single-item count changes. If a pre-sale has 5 lines and the query for the clicked
    // item returns 2, this label shows 2次 while Label_count keeps 5次.
    if (loadUsage(&service))
        Label_servicecount->setText(QStringLiteral("%1次").arg(usage_->rowCount()));
}

void Tfrm_yzhpsyqk::SpeedButton2Click() {
    close();
}
