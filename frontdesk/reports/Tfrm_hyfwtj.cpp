// Window "会员服务统计": how often each service was sold per sale date in a range.
#include "frontdesk/reports/Tfrm_hyfwtj.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/reports/report_widgets.h"

using namespace frontdesk::reports;

// Shows how often services were sold, for a date range and an optional service. SpeedButton1Click
// reads the dates, name and number at the moment of the click and lets serviceCountQuery fill
// counts_, which DBGrid1 displays. A second data set, services_, feeds the pick list of the name
// field; a pick only rewrites the two service fields, and the counts change with the next click on
// 查询.
Tfrm_hyfwtj::Tfrm_hyfwtj(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_hyfwtj");
    setWindowTitle(QStringLiteral("会员服务统计"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    counts_ = new db::DataSet(session_.db(), QStringLiteral("counts"), this);
    services_ = new db::DataSet(session_.db(), QStringLiteral("services"), this);
    reports_ui::Fields f(this, 2);
    DateTimePicker1 =
        f.add(QStringLiteral("开始日期："), reports_ui::datePicker(this, "DateTimePicker1"));
    DateTimePicker2 =
        f.add(QStringLiteral("结束日期："), reports_ui::datePicker(this, "DateTimePicker2"));
    // The dates start at today, as in the other report windows; the user's
    // dates stay while the window is open.
    DateTimePicker1->setDate(session_.now().date());
    DateTimePicker2->setDate(session_.now().date());
    proid = f.add(QStringLiteral("服务编号："), reports_ui::edit(this, "proid"));
    proname = f.add(QStringLiteral("服务名称："), reports_ui::edit(this, "proname"));
    db_servername = ui::pickList(this, "db_servername");
    ui::bindGrid(db_servername, services_,
                 ui::columns({{"serverid", "服务编号"},
                              {"servername", "服务名称"},
                              {"servercode", "服务代号"},
                              {"servershow", "服务说明"},
                              {"servermoney", "金额"}}));
    DBGrid1 = reports_ui::grid(this, "DBGrid1");
    // Bound without a column list, unlike the pick list above, so no captions are fixed in this
    // window.
    ui::bindGrid(DBGrid1, counts_);
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("查询"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("关闭"));
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(SpeedButton1);
    bar->addWidget(SpeedButton2);
    reportResult_ = new ui::ReportResult(this);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f.layout());
    v->addWidget(db_servername);
    v->addWidget(DBGrid1, 1);
    v->addWidget(reportResult_->note());
    v->addLayout(bar);
    // The typed text goes straight to loadServiceList. A pick writes number and name from the same
    // row, so both filters mean one service until the user edits either field.
    new reports_ui::TypeAhead(
        proname, services_, db_servername,
        [](db::DataSet* ds, const QString& t) { billing::loadServiceList(ds, t); },
        [this](const QVariantMap& r) {
            proid->setText(r.value("serverid").toString().trimmed());
            proname->setText(r.value("servername").toString().trimmed());
        });
    reports_ui::enterAsTab(this);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_hyfwtj::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_hyfwtj::SpeedButton2Click);
}

void Tfrm_hyfwtj::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Qt sends a show event at each showing, also after minimizing, so the flag keeps the focus
    // and the results from being reset then.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void Tfrm_hyfwtj::FormShow() {
    proname->setFocus();
    // The grid stays empty until the user asks for a count.
    counts_->close();
}

void Tfrm_hyfwtj::SpeedButton1Click() {
    reports_ui::run(counts_,
                    serviceCountQuery(DateTimePicker1->date(), DateTimePicker2->date(),
                                      proname->text(), proid->text()),
                    *reportResult_);
}

void Tfrm_hyfwtj::SpeedButton2Click() {
    close();
}
