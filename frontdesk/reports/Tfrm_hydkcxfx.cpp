// Window "会员点客查询分析": the lines sold to the employee the client asked for, with filters and
// totals.
#include "frontdesk/reports/Tfrm_hydkcxfx.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/reports/report_picks_ui.h"
#include "frontdesk/reports/report_widgets.h"

using namespace frontdesk::reports;

// Searches the sale lines sold to employees whom the client asked for, by dates, bill, member,
// item, card and employee, and shows them with one total for goods and one for services. The
// search button copies the fields into a filter, and runWithKindTotals runs the query built from
// it and returns the sums by kind. Only a finished run writes the two totals. The employee fields
// are filled by a lookup that shares the staff set with the pick list.
Tfrm_hydkcxfx::Tfrm_hydkcxfx(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_hydkcxfx");
    setWindowTitle(QStringLiteral("会员点客查询分析"));
    lines_ = new db::DataSet(session_.db(), QStringLiteral("designated"), this);
    // Years of lines: the grid reads them a batch at a time, the totals come
    // from SQL over the whole result.
    lines_->setBatches(200);
    staff_ = new db::DataSet(session_.db(), QStringLiteral("staff"), this);
    reports_ui::Fields f(this, 4);
    DateTimePicker1 =
        f.add(QStringLiteral("开单日期"), reports_ui::datePicker(this, "DateTimePicker1"));
    DateTimePicker2 = f.add(QStringLiteral("至"), reports_ui::datePicker(this, "DateTimePicker2"));
    // The range opens wide enough to leave dates practically out of the search, so a bill or
    // member number alone is enough to find old lines. Nothing here resets it to today.
    DateTimePicker1->setDate(QDate(1950, 1, 1));
    DateTimePicker2->setDate(QDate(3000, 1, 1));
    saleid = f.add(QStringLiteral("开 单 号"), reports_ui::edit(this, "saleid"));
    memno = f.add(QStringLiteral("会员编号"), reports_ui::edit(this, "memno"));
    memname = f.add(QStringLiteral("会员姓名"), reports_ui::edit(this, "memname"));
    memcode = f.add(QStringLiteral("会员代号"), reports_ui::edit(this, "memcode"));
    // The choice begins with an empty entry, and its entries are themselves the filter values: the
    // search passes on the shown text, so rewording one changes what the query is asked for.
    prokind =
        f.add(QStringLiteral("项目类别"),
              reports_ui::choice(this, "prokind",
                                 {QString(), QStringLiteral("服务"), QStringLiteral("货品")}));
    proid = f.add(QStringLiteral("项目编号"), reports_ui::edit(this, "proid"));
    proname = f.add(QStringLiteral("项目名称"), reports_ui::edit(this, "proname"));
    procode = f.add(QStringLiteral("项目代号"), reports_ui::edit(this, "procode"));
    cardid = f.add(QStringLiteral("卡 编 号"), reports_ui::edit(this, "cardid"));
    cardname = f.add(QStringLiteral("卡 名 称"), reports_ui::edit(this, "cardname"));
    mrsno = f.add(QStringLiteral("会籍顾问编号"), reports_ui::edit(this, "mrsno"));
    mrsname = f.add(QStringLiteral("会籍顾问姓名"), reports_ui::edit(this, "mrsname"));
    db_mrs = employeePickList(this, "db_mrs", staff_);
    DBGrid1 = reports_ui::grid(this, "DBGrid1");
    ui::bindGrid(DBGrid1, lines_);
    reports_ui::Fields t(this, 2);
    hpze = t.add(QStringLiteral("货品总额"), reports_ui::edit(this, "hpze", true));
    fwze = t.add(QStringLiteral("服务总额"), reports_ui::edit(this, "fwze", true));
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("查 询"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("关 闭"));
    auto* bar = new QHBoxLayout;
    bar->addLayout(t.layout());
    bar->addStretch();
    bar->addWidget(SpeedButton1);
    bar->addWidget(SpeedButton2);
    reportResult_ = new ui::ReportResult(this);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f.layout());
    v->addWidget(db_mrs);
    v->addWidget(DBGrid1, 1);
    v->addWidget(reportResult_->note());
    v->addLayout(bar);
    // The lookup hangs on the number field, and a pick writes number and name together, so that
    // both conditions of the next search mean the same employee.
    auto* staff =
        employeeLookup(mrsno, staff_, db_mrs, [this](const QString& id, const QString& name) {
            mrsno->setText(id);
            mrsname->setText(name);
        });
    staff->loadEmpty = true;
    // A single click on the list takes the employee as well. The lookup is the context of the
    // connection, so Qt drops the connection when the lookup is destroyed and the captured pointer
    // is not used after that.
    connect(db_mrs, &QTableView::clicked, staff, [staff] { staff->take(); });
    reports_ui::enterAsTab(this);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_hydkcxfx::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_hydkcxfx::SpeedButton2Click);
}

// Passes the fields on as typed, neither trimmed nor checked; what an empty one means for the
// search is left to designatedQuery. A new condition needs its field in the constructor, a line
// here and its part in that query.
void Tfrm_hydkcxfx::SpeedButton1Click() {
    DesignatedFilter f;
    f.d1 = DateTimePicker1->date();
    f.d2 = DateTimePicker2->date();
    f.saleid = saleid->text();
    f.memno = memno->text();
    f.memname = memname->text();
    f.memcode = memcode->text();
    f.prokind = prokind->currentText();
    f.proid = proid->text();
    f.proname = proname->text();
    f.procode = procode->text();
    f.cardid = cardid->text();
    f.cardname = cardname->text();
    f.mrsno = mrsno->text();
    f.mrsname = mrsname->text();
    // The worth column is summed by kind over the whole result, not over the rows the grid has
    // read so far, so the totals do not grow while staff scroll.
    const auto t = reports_ui::runWithKindTotals(
        lines_, designatedQuery(f), QStringLiteral("worth"), {fwze, hpze}, *reportResult_, this);
    // Without totals the run did not finish, and the code below, which reads them, must not be
    // reached.
    if (!t)
        return;
    fwze->setText(t->services.toString(2));
    // The goods total takes in whatever is not a service: with services 300, card sales 500 and
    // others 120, fwze shows 300.00 and hpze 620.00. The two parts are added before they are
    // formatted, so the sum is brought to two decimals once.
    hpze->setText((t->cardSales + t->others).toString(2));
}

void Tfrm_hydkcxfx::SpeedButton2Click() {
    close();
}
