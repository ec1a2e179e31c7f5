// Window "退单明细查询": the bill lines voided in a period, with filters and service and goods
// totals.
#include "frontdesk/reports/Tfrm_tdmxcx.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/reports/report_picks_ui.h"
#include "frontdesk/reports/report_widgets.h"

using namespace frontdesk::reports;

// Searches voided bill lines and shows them with two money totals. The constructor builds the
// filter fields, the lookups and the grid. Showing the window puts today into both dates, and 查 询
// copies the fields into a VoidLineFilter, loads lines_ through voidLineQuery and fills the
// totals. The lookups work on data sets of their own and write back into the fields. heldProid and
// heldMrsname carry picked values that no field shows, so a search depends on them as well as on
// the visible text.
Tfrm_tdmxcx::Tfrm_tdmxcx(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_tdmxcx");
    setWindowTitle(QStringLiteral("退单明细查询"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    lines_ = new db::DataSet(session_.db(), QStringLiteral("voided"), this);
    // Years of lines: the grid reads them a batch at a time, the totals come
    // from SQL over the whole result.
    lines_->setBatches(200);
    // Every pick list gets its own data set, so filling one while the user types leaves the rows
    // found in lines_ alone.
    members_ = new db::DataSet(session_.db(), QStringLiteral("members"), this);
    services_ = new db::DataSet(session_.db(), QStringLiteral("services"), this);
    stock_ = new db::DataSet(session_.db(), QStringLiteral("stock"), this);
    cards_ = new db::DataSet(session_.db(), QStringLiteral("cards"), this);
    staff_ = new db::DataSet(session_.db(), QStringLiteral("staff"), this);
    reports_ui::Fields f(this, 4);
    DateTimePicker1 =
        f.add(QStringLiteral("作废日期"), reports_ui::datePicker(this, "DateTimePicker1"));
    DateTimePicker2 = f.add(QStringLiteral("至"), reports_ui::datePicker(this, "DateTimePicker2"));
    saleid = f.add(QStringLiteral("开 单 号"), reports_ui::edit(this, "saleid"));
    memno = f.add(QStringLiteral("会员编号"), reports_ui::edit(this, "memno"));
    memname = f.add(QStringLiteral("会员姓名"), reports_ui::edit(this, "memname"));
    memcode = f.add(QStringLiteral("会员代号"), reports_ui::edit(this, "memcode"));
    // With the blank first entry selected, the filter's prokind is an empty string. The entry's
    // text itself goes into the filter, so these captions are data: renaming one changes what is
    // searched for.
    prokind = f.add(QStringLiteral("项目类别"),
                    reports_ui::choice(this, "prokind",
                                       {QString(), QStringLiteral("服务"), QStringLiteral("货品"),
                                        QStringLiteral("售卡"), QStringLiteral("手工疗程")}));
    proname = f.add(QStringLiteral("项目名称"), reports_ui::edit(this, "proname"));
    procode = f.add(QStringLiteral("项目代号"), reports_ui::edit(this, "procode"));
    cardid = f.add(QStringLiteral("卡 编 号"), reports_ui::edit(this, "cardid"));
    cardname = f.add(QStringLiteral("卡 名 称"), reports_ui::edit(this, "cardname"));
    mrsno = f.add(QStringLiteral("员工姓名"), reports_ui::edit(this, "mrsno"));
    db_member = ui::pickList(this, "db_member");
    ui::bindGrid(
        db_member, members_,
        ui::columns({{"memno", "会员编号"}, {"memname", "会员姓名"}, {"memcode", "会员代号"}}));
    db_servername = ui::pickList(this, "db_servername");
    ui::bindGrid(
        db_servername, services_,
        ui::columns(
            {{"serverid", "服务编号"}, {"servername", "服务名称"}, {"servercode", "服务代号"}}));
    db_hpls = ui::pickList(this, "db_hpls");
    ui::bindGrid(db_hpls, stock_,
                 ui::columns({{"store_id", "货品编号"},
                              {"store_name", "货品名称"},
                              {"store_code", "货品代号"},
                              {"store_num", "货品数量"}}));
    db_card = ui::pickList(this, "db_card");
    ui::bindGrid(db_card, cards_);
    db_mrs = employeePickList(this, "db_mrs", staff_);
    DBGrid1 = reports_ui::grid(this, "DBGrid1");
    ui::bindGrid(DBGrid1, lines_);
    reports_ui::Fields t(this, 2);
    fwze = t.add(QStringLiteral("服务总额"), reports_ui::edit(this, "fwze", true));
    hpze = t.add(QStringLiteral("货品总额"), reports_ui::edit(this, "hpze", true));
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
    // The pick lists are added without a stretch factor; DBGrid1 has the only one in this layout,
    // so spare height goes to the results.
    for (QTableView* p : {db_member, db_servername, db_hpls, db_card, db_mrs})
        v->addWidget(p);
    v->addWidget(DBGrid1, 1);
    v->addWidget(reportResult_->note());
    v->addLayout(bar);

    auto* m = memberLookup(memcode, members_, db_member, memno, memname, memcode);
    m->next = prokind;
    // The callback sets heldProid before the name. Setting proname fires the textChanged handler
    // below, which drops heldProid again if the picked name is blank, so no number is held behind
    // an empty field.
    itemPick_ = itemLookup(procode, prokind, services_, db_servername, stock_, db_hpls,
                           [this](const QString& id, const QString& name, const QString& code) {
                               heldProid = id;
                               proname->setText(name);
                               procode->setText(code);
                           });
    itemPick_->next = cardid;
    // The loader ignores the typed text and calls loadCardKinds the same way for any input. A pick
    // fills the name alone; cardid stays as the user left it.
    new reports_ui::TypeAhead(
        cardname, cards_, db_card, [](db::DataSet* ds, const QString&) { loadCardKinds(ds); },
        [this](const QVariantMap& r) {
            cardname->setText(r.value(QStringLiteral("卡名称")).toString().trimmed());
        });
    // A pick puts the employee's number into mrsno, although the field is labelled 员工姓名, and keeps
    // the name in heldMrsname. The search passes both on.
    auto* staff =
        employeeLookup(mrsno, staff_, db_mrs, [this](const QString& id, const QString& name) {
            mrsno->setText(id);
            heldMrsname = name;
        });
    staff->loadEmpty = true; // an emptied field lists every employee as well
    // A cleared name leaves no hidden filter behind.
    connect(proname, &QLineEdit::textChanged, this, [this](const QString& s) {
        // The trimmed text is tested, so a field holding only spaces counts as cleared.
        if (s.trimmed().isEmpty())
            heldProid.clear();
    });
    connect(mrsno, &QLineEdit::textChanged, this, [this](const QString& s) {
        if (s.trimmed().isEmpty())
            heldMrsname.clear();
    });
    reports_ui::enterAsTab(this);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_tdmxcx::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_tdmxcx::SpeedButton2Click);
}

// Runs on every show event, so a window that is hidden and shown again has its dates put back to
// today while the other filters keep their text.
void Tfrm_tdmxcx::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// The day comes from the session's clock and is read once, so both dates agree even if midnight
// passes between the two calls.
void Tfrm_tdmxcx::FormShow() {
    const QDate today = session_.now().date();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
}

void Tfrm_tdmxcx::SpeedButton1Click() {
    VoidLineFilter f;
    f.d1 = DateTimePicker1->date();
    f.d2 = DateTimePicker2->date();
    f.saleid = saleid->text();
    f.memno = memno->text();
    f.memname = memname->text();
    f.memcode = memcode->text();
    f.prokind = prokind->currentText();
    f.proid = heldProid;
    f.proname = proname->text();
    f.procode = procode->text();
    f.cardid = cardid->text();
    f.cardname = cardname->text();
    f.mrsno = mrsno->text();
    f.mrsname = heldMrsname;
    // The sums are taken over the column worth. A false result leaves the method before either
    // total is written here, so figures are set only from a completed run.
    const auto t = reports_ui::runWithKindTotals(lines_, voidLineQuery(f), QStringLiteral("worth"),
                                                 {fwze, hpze}, *reportResult_, this);
    if (!t)
        return;
    fwze->setText(t->services.toString(2));
    // The box labelled 货品总额 holds card sales as well as the others sum. With services 80, card
    // sales 300 and others 120, fwze gets 80 and hpze gets 420.
    hpze->setText((t->cardSales + t->others).toString(2));
}

void Tfrm_tdmxcx::SpeedButton2Click() {
    close();
}
