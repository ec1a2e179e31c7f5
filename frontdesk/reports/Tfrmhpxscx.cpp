// Window "货品销售查询": what the front desk sold per goods item in a period, with cost and profit.
#include "frontdesk/reports/Tfrmhpxscx.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWindow>

#include "frontdesk/app/shell/shell.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/reports/Tfrmhpxsmx.h"
#include "frontdesk/reports/report_widgets.h"

using namespace frontdesk::reports;

// Searches goods sales for a period and opens the detail behind a row. 查询 turns the fields into a
// GoodsSalesFilter, loads sales_ and writes a totals line computed from the loaded rows.
// Double-clicking a row hands its goods number, the dates and the business line to a Tfrmhpxsmx
// window, which is registered by name and reused for later rows. line() serves both paths, so
// search and detail read the 美容美发 choice in the same way.
Tfrmhpxscx::Tfrmhpxscx(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("Frmhpxscx");
    setWindowTitle(QStringLiteral("货品销售查询"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    sales_ = new db::DataSet(session_.db(), QStringLiteral("hpxscx"), this);
    stock_ = new db::DataSet(session_.db(), QStringLiteral("stock"), this);
    reports_ui::Fields f(this, 4);
    DateTimePicker1 =
        f.add(QStringLiteral("销售日期"), reports_ui::datePicker(this, "DateTimePicker1"));
    DateTimePicker2 = f.add(QStringLiteral("到"), reports_ui::datePicker(this, "DateTimePicker2"));
    procode = f.add(QStringLiteral("货品名称"), reports_ui::edit(this, "procode"));
    proid = f.add(QStringLiteral("货品编号"), reports_ui::edit(this, "proid"));
    // The order of the entries matters: line() treats index 2 as no restriction and otherwise uses
    // the caption itself as the value.
    ComboBox1 = f.add(QStringLiteral("美容美发"),
                      reports_ui::choice(this, "ComboBox1",
                                         {QStringLiteral("美发"), QStringLiteral("美容"),
                                          QStringLiteral("全部")}));
    // SpeedButton1Click maps these entries by position, 0 to card and 1 to cash, so a reordered
    // list needs the mapping changed with it.
    ComboBox2 = f.add(QStringLiteral("付款方式"),
                      reports_ui::choice(this, "ComboBox2",
                                         {QStringLiteral("卡消费"), QStringLiteral("现金"),
                                          QStringLiteral("全部")}));
    ComboBox1->setCurrentIndex(2);
    ComboBox2->setCurrentIndex(2);
    db_hpls = ui::pickList(this, "db_hpls");
    ui::bindGrid(db_hpls, stock_,
                 ui::columns({{"store_id", "货品编号"},
                              {"store_name", "货品名称"},
                              {"store_code", "货品代号"},
                              {"store_kind", "货品种类"},
                              {"store_brand", "货品品牌"},
                              {"store_num", "货品数量"},
                              {"store_sale", "货品金额"},
                              {"store_yxdate", "有效日期"}}));
    DBGrid1 = reports_ui::grid(this, "DBGrid1");
    // The grid is bound without a column list, but the double-click reads the column 货品编号 from
    // sales_, so the query has to keep that name.
    ui::bindGrid(DBGrid1, sales_);
    Label_total = new QLabel(this);
    Label_total->setObjectName("Label_total");
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("查询"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("关闭"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(Label_total, 1);
    bar->addWidget(SpeedButton1);
    bar->addWidget(SpeedButton2);
    reportResult_ = new ui::ReportResult(this);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f.layout());
    v->addWidget(db_hpls);
    v->addWidget(DBGrid1, 1);
    v->addWidget(reportResult_->note());
    v->addLayout(bar);
    // A pick fills both the name and the visible number field, and the search uses both. Clearing
    // the name afterwards leaves the number in proid as a filter.
    new reports_ui::TypeAhead(
        procode, stock_, db_hpls,
        [](db::DataSet* ds, const QString& s) { billing::loadStockList(ds, s, {}, {}); },
        [this](const QVariantMap& r) {
            procode->setText(r.value("store_name").toString().trimmed());
            proid->setText(r.value("store_id").toString().trimmed());
        });
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrmhpxscx::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrmhpxscx::SpeedButton2Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, &Tfrmhpxscx::DBGrid1DblClick);
    // Called last because it writes to the date fields and procode, which must exist by then. It
    // gives the dates a value before the first show, and showEvent runs it again.
    FormShow();
}

void Tfrmhpxscx::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void Tfrmhpxscx::FormShow() {
    const QDate today = session_.now().date();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
    procode->setFocus();
}

// Index 2, 全部, gives a null string; index 1 gives 美容.
QString Tfrmhpxscx::line() const {
    return ComboBox1->currentIndex() == 2 ? QString() : ComboBox1->currentText();
}

void Tfrmhpxscx::SpeedButton1Click() {
    GoodsSalesFilter f;
    f.d1 = DateTimePicker1->date();
    f.d2 = DateTimePicker2->date();
    f.name = procode->text();
    f.number = proid->text();
    f.line = line();
    // Any index other than 0 or 1, including -1 for no selection, ends as Payment::All.
    f.payment = ComboBox2->currentIndex() == 0   ? Payment::Card
                : ComboBox2->currentIndex() == 1 ? Payment::Cash
                                                 : Payment::All;
    // The totals are built from the rows just loaded, so a failed run leaves the previous line in
    // place.
    if (reports_ui::run(sales_, goodsSalesQuery(f), *reportResult_))
        Label_total->setText(goodsSalesTotals(reports_ui::rowsOf(sales_)));
}

void Tfrmhpxscx::DBGrid1DblClick() {
    // Without a current row there is no goods number to read for the detail.
    if (sales_->isEmpty() || sales_->currentRow() < 0)
        return;
    // The cast gives null both when nothing is registered under the name and when the window is of
    // another type; either way a new one is made and registered.
    auto* w = qobject_cast<Tfrmhpxsmx*>(frontdesk::startWindow(QStringLiteral("Tfrmhpxsmx")));
    if (!w) {
        // Without a parent the detail outlives this dialog. Turning WA_DeleteOnClose off makes
        // closing merely hide it, so the registered pointer stays usable for the next
        // double-click.
        w = new Tfrmhpxsmx(session_, nullptr);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        frontdesk::setStartWindow(QStringLiteral("Tfrmhpxsmx"), w);
    }
    // Dates and line are read from the fields as they stand now. Loading comes before showing, so
    // a failed load returns without bringing the window up.
    if (!w->load(DateTimePicker1->date(), DateTimePicker2->date(),
                 sales_->text(QStringLiteral("货品编号")), line()))
        return;
    // This window stays on top: the detail goes above it, on top as well and
    // held over it as its transient, else it would open beneath.
    if (!w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Changing a window flag hides a visible window, so show has to follow it. It also creates the
    // native window, without which windowHandle() below would be null.
    w->show();
    if (QWindow* own = windowHandle(); own && w->windowHandle())
        w->windowHandle()->setTransientParent(own);
    // For a detail that was already open, show changes nothing, so it is raised and activated
    // explicitly.
    w->raise();
    w->activateWindow();
}

void Tfrmhpxscx::SpeedButton2Click() {
    close();
}
