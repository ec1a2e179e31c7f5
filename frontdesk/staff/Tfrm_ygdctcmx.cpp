// Window "员工提成明细": the commissions earned on single sale lines, listed, printed as a report
// or as an employee's ticket.
#include "frontdesk/staff/Tfrm_ygdctcmx.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/db/like.h"
#include "common/print/grid_print.h"
#include "common/print/grid_print_ui.h"
#include "common/print/printer_ui.h"
#include "common/ui/db_error.h"
#include "common/ui/fit_columns.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/cards/pick_list_ui.h"
#include "frontdesk/staff/employee_pick_ui.h"
#include "frontdesk/staff/key_filters_ui.h"
#include "frontdesk/staff/sale_commissions.h"
#include "frontdesk/staff/staff_widgets.h"

using namespace staff;

// Lists the commissions of single sale lines for a range of days and, if wanted, one employee, and
// prints them. SpeedButton2Click turns the dates and the employee into a query on the shared
// ADOQ_dctc set, which the grid shows. Printing goes one of two ways: the normal print previews
// the rows of that query through report, while the ticket runs its own query from the same fields
// and so does not need the list. The set is closed when the window is closed or destroyed.
Tfrm_ygdctcmx::Tfrm_ygdctcmx(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_ygdctcmx");
    setWindowTitle(QStringLiteral("员工提成明细"));
    dtp_rq = makeDate(this, "dtp_rq");
    dtp_z = makeDate(this, "dtp_z");
    empno = makeEdit(this, "empno");
    // The number comes from picking an employee and cannot be typed, so it matches the picked
    // name.
    empno->setReadOnly(true);
    empname = makeEdit(this, "empname");
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("关 闭"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("查 询"));
    SpeedButton4 = ui::namedButton(this, "SpeedButton4", QStringLiteral("打印"));

    // Both option groups are offered: the ticket is reached through them.
    GroupBox1 = new QGroupBox(QStringLiteral("此选项只对小票打印有效"), this);
    GroupBox1->setObjectName("GroupBox1");
    RadioButton1 = new QRadioButton(QStringLiteral("美容师"), GroupBox1);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton2 = new QRadioButton(QStringLiteral("助理"), GroupBox1);
    RadioButton2->setObjectName("RadioButton2");
    // Selects the beautician's ticket unless the user chooses the assistant's.
    RadioButton1->setChecked(true);
    auto* h1 = new QHBoxLayout(GroupBox1);
    h1->addWidget(RadioButton1);
    h1->addWidget(RadioButton2);
    // Radio buttons exclude each other within one parent, so the two pairs need separate boxes:
    // choosing the kind of print must not undo the choice of employee role.
    GroupBox2 = new QGroupBox(this);
    GroupBox2->setObjectName("GroupBox2");
    RadioButton3 = new QRadioButton(QStringLiteral("小票打印"), GroupBox2);
    RadioButton3->setObjectName("RadioButton3");
    RadioButton4 = new QRadioButton(QStringLiteral("正常打印"), GroupBox2);
    RadioButton4->setObjectName("RadioButton4");
    RadioButton4->setChecked(true);
    auto* h2 = new QHBoxLayout(GroupBox2);
    h2->addWidget(RadioButton3);
    h2->addWidget(RadioButton4);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    ui::fitColumns(DBGrid1); // the bill numbers in full
    // Shows every column of a line, for the beautician (mrs) as well as the assistant (zl). The
    // printed report takes just seven of these.
    ui::bindGrid(
        DBGrid1, session_.dm->ADOQ_dctc,
        ui::columns(
            {{"saleid", "开单号"},       {"memno", "会员编号"},       {"memname", "会员姓名"},
             {"saledate", "开单日期"},   {"operno", "收银员编号"},    {"opername", "收银员姓名"},
             {"salemeno", "备注"},       {"lcid", "档案编号"},        {"prokind", "项目类别"},
             {"proid", "项目编号"},      {"proname", "项目名称"},     {"salemoney", "单价"},
             {"salenum", "数量"},        {"cardid", "卡编号"},        {"cardname", "卡名称"},
             {"kwdiscount", "卡外折扣"}, {"ynsub", "是否从卡中减额"}, {"ynpoint", "是否点客"},
             {"mrsno", "美容师编号"},    {"mrsname", "美容师姓名"},   {"mrstc", "美容师提成"},
             {"zlno", "助理编号"},       {"zlname", "助理姓名"},      {"zltc", "助理提成"}}));

    // The employee set is shared too. The callback reads its current row at the moment of the
    // pick, so it must be standing on the picked employee then.
    db::DataSet* emps = session_.dm->ADOQ_employee;
    // The callback fills the name with setText, which does not raise textEdited, so the number set
    // just before it is not wiped by the connection below.
    staff::employeePick(this, empname, emps, &db_employee, [this, emps] {
        empno->setText(emps->text("empid"));
        empname->setText(emps->text("empname"));
    });
    // A name typed over the pick no longer names the picked employee.
    connect(empname, &QLineEdit::textEdited, empno, &QLineEdit::clear);

    auto* g = new QGridLayout;
    g->addWidget(makeLabel(this, QStringLiteral("日    期：")), 0, 0);
    g->addWidget(dtp_rq, 0, 1);
    g->addWidget(makeLabel(this, QStringLiteral("至")), 0, 2);
    g->addWidget(dtp_z, 0, 3);
    g->addWidget(makeLabel(this, QStringLiteral("员工编号：")), 1, 0);
    g->addWidget(empno, 1, 1);
    g->addWidget(makeLabel(this, QStringLiteral("员工姓名：")), 1, 2);
    g->addWidget(empname, 1, 3);
    auto* bar = new QHBoxLayout;
    // The buttons and both option boxes share one row, with the stretch after them keeping them to
    // the left.
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton4})
        bar->addWidget(b);
    bar->addWidget(GroupBox1);
    bar->addWidget(GroupBox2);
    bar->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(bar);
    v->addWidget(DBGrid1, 1);
    resize(1000, 560);

    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_ygdctcmx::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_ygdctcmx::SpeedButton2Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &Tfrm_ygdctcmx::SpeedButton4Click);
    // Enter moves on as Tab; in the name field it takes the picked employee.
    staff::EnterAsTab::install(this)->except(empname);
}

// The set outlives the window because the data module owns it. Closing it here also covers the
// ways out that bypass SpeedButton1Click, such as the title bar's close button.
Tfrm_ygdctcmx::~Tfrm_ygdctcmx() {
    session_.dm->ADOQ_dctc->close();
}

void Tfrm_ygdctcmx::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The dates are set at the first showing only, so a range the user has chosen survives hiding
    // and showing the window.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void Tfrm_ygdctcmx::FormShow() {
    // Both ends start at today by the session's clock, so the first query covers a single day. The
    // date is read once, so both ends agree even around midnight.
    const QDate today = session_.now().date();
    dtp_rq->setDate(today);
    dtp_z->setDate(today);
    empname->setFocus();
}

void Tfrm_ygdctcmx::SpeedButton1Click() {
    // Empties the list at once, without waiting for the window to be destroyed.
    session_.dm->ADOQ_dctc->close();
    close();
}

// Runs the query for the dates and employee now in the fields. Nothing is listed before this is
// pressed, since FormShow does not query.
void Tfrm_ygdctcmx::SpeedButton2Click() {
    db::Params p;
    // listSql returns the text and fills p with the values for it. The two belong together and are
    // passed on as a pair, so user input such as the employee's name can travel as a parameter.
    const QString sql = salecommissions::listSql(dtp_rq->date(), dtp_z->date(),
                                                 {empno->text(), empname->text()}, &p);
    session_.dm->ADOQ_dctc->setSql(sql, p);
    session_.dm->ADOQ_dctc->tryOpen();
}

// Builds the printed table from the lines of the last query. It is const for the window, yet it
// may read more rows into the shared set, so the grid can grow when a print is made.
print::Grid Tfrm_ygdctcmx::report() const {
    print::Grid g;
    const QString shortDate = QStringLiteral("yyyy-MM-dd");
    g.titleLines = {QStringLiteral("员工单次提成明细"),
                    QStringLiteral("查询日期：从 ") + dtp_rq->date().toString(shortDate) +
                        QStringLiteral(" 到 ") + dtp_z->date().toString(shortDate)};
    // The order of these headings has to match the order of the values in each row below; nothing
    // else ties them together.
    g.headers = {QStringLiteral("开单号"),     QStringLiteral("开单日期"),
                 QStringLiteral("会员姓名"),   QStringLiteral("项目类别"),
                 QStringLiteral("项目名称"),   QStringLiteral("美容师1姓名"),
                 QStringLiteral("美容师1提成")};
    db::DataSet* ds = session_.dm->ADOQ_dctc;
    // The printout takes every line of the query, read into the grid or not
    // (a failed read is shown and leaves the list closed).
    while (ds->canFetchMore() && ds->tryFetchMore()) {
    }
    // If the list was never queried, or a read failed and closed it, the result has its title and
    // headings but no lines.
    if (ds->isOpen())
        for (int r = 0; r < ds->rowCount(); ++r) {
            // ok tells a missing amount from a real zero: a value that cannot be read as money
            // prints as blank, whereas a commission of 0 is still printed as a number.
            bool ok = false;
            const Money tc = Money::fromVariant(ds->value(r, QStringLiteral("mrstc")), &ok);
            g.rows << QStringList{ds->value(r, QStringLiteral("saleid")).toString(),
                                  ds->value(r, QStringLiteral("saledate")).toString(),
                                  ds->value(r, QStringLiteral("memname")).toString(),
                                  ds->value(r, QStringLiteral("prokind")).toString(),
                                  ds->value(r, QStringLiteral("proname")).toString(),
                                  ds->value(r, QStringLiteral("mrsname")).toString(),
                                  ok ? salecommissions::number(tc) : QString()};
        }
    return g;
}

// Prints in the way chosen in GroupBox2. The buttons there exclude each other, so just one of the
// two branches runs.
void Tfrm_ygdctcmx::SpeedButton4Click() {
    if (RadioButton3->isChecked()) {
        // The role matters to the ticket alone: it goes both to the query and to the header, so
        // the lines and the heading speak of the same person.
        const bool assistant = RadioButton2->isChecked();
        salecommissions::Ticket t;
        try {
            // Queries the database afresh for the present dates and employee, whatever the grid
            // shows. An error stops here, before anything reaches the printer.
            t = salecommissions::ticket(session_.db(), dtp_rq->date(), dtp_z->date(),
                                        {empno->text(), empname->text()}, assistant);
        } catch (const db::DbError& e) {
            ui::showDbError(e, this);
            return;
        }
        salecommissions::TicketHeader h;
        // The shop's name, phone, address and remark come from the session's shop settings; the
        // employee's name is taken as it stands in the field.
        h.shopname = session_.shop.company;
        h.empname = empname->text().trimmed();
        h.phone = session_.shop.shopphone;
        h.address = session_.shop.shopaddress;
        h.remark = session_.shop.shopremark;
        h.from = dtp_rq->date();
        h.to = dtp_z->date();
        // The day of printing, apart from the from and to days that bound the query.
        h.printed = session_.now().date();
        h.assistant = assistant;
        // Receives the reason when printing fails, and is then shown to the user as the message.
        QString why;
        if (!print::printOnDefault(
                QStringLiteral("员工提成票据"),
                [&](QPaintDevice& dev) { salecommissions::drawTicket(dev, t, h); }, &why))
            ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem), why, this);
    }
    // report reads any remaining lines first, so the preview covers the whole query and not just
    // the part scrolled into the grid.
    if (RadioButton4->isChecked())
        print::previewGrid(report(), this);
}
