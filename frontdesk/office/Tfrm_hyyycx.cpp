// Window "会员预约查询": filters the appointment list by booking time and fields.
#include "frontdesk/office/Tfrm_hyyycx.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/office/appointments.h"
#include "frontdesk/office/office_widgets.h"

// Narrows the appointment list by a booking period, member, service, employee and state. The
// constructor builds the form with a very wide default period; confirming gathers the inputs into
// one filter, has it turned into SQL with parameters, and loads the result into the shared set
// ADOQ_bespeak. The dialog shows no rows itself: the result stays in that set after it closes.
Tfrm_hyyycx::Tfrm_hyyycx(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_hyyycx");
    setWindowTitle(QStringLiteral("会员预约查询"));
    DateTimePicker1 = office_ui::datePicker(this, "DateTimePicker1");
    DateTimePicker2 = office_ui::timePicker(this, "DateTimePicker2");
    DateTimePicker3 = office_ui::datePicker(this, "DateTimePicker3");
    DateTimePicker4 = office_ui::timePicker(this, "DateTimePicker4");
    DateTimePicker1->setMinimumDate(QDate(1900, 1, 1));
    // With the defaults below, an untouched form spans 1950-01-01 09:25:54 to 3000-01-01 09:28:05.
    DateTimePicker1->setDate(QDate(1950, 1, 1));
    DateTimePicker2->setTime(QTime(9, 25, 54));
    DateTimePicker3->setMaximumDate(QDate(3000, 12, 31));
    DateTimePicker3->setDate(QDate(3000, 1, 1));
    DateTimePicker4->setTime(QTime(9, 28, 5));
    auto* when = new QHBoxLayout;
    when->addWidget(DateTimePicker1);
    when->addWidget(new QLabel(QStringLiteral("+"), this));
    when->addWidget(DateTimePicker2);
    when->addWidget(new QLabel(QStringLiteral("至"), this));
    when->addWidget(DateTimePicker3);
    when->addWidget(new QLabel(QStringLiteral("+"), this));
    when->addWidget(DateTimePicker4);
    auto* form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("预约时间："), this), when);
    memname = office_ui::row(form, this, "memname", QStringLiteral("会员姓名："));
    memcode = office_ui::row(form, this, "memcode", QStringLiteral("会员代号："));
    proid = office_ui::row(form, this, "proid", QStringLiteral("项目编号："));
    proname = office_ui::row(form, this, "proname", QStringLiteral("项目名称："));
    zt = new QComboBox(this);
    zt->setObjectName("zt");
    // The empty first entry is the initial choice, so an untouched box hands the filter an empty
    // string. The captions themselves are passed on as the value, so rewording one changes the
    // query.
    zt->addItems({QString(), QStringLiteral("等待"), QStringLiteral("完毕")});
    form->addRow(new QLabel(QStringLiteral("状    态："), this), zt);
    mrscode = office_ui::row(form, this, "mrscode", QStringLiteral("员工代号："));
    mrsname = office_ui::row(form, this, "mrsname", QStringLiteral("员工姓名："));
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("确定"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("关闭"));
    office_ui::fieldsAndButtons(this, form, {SpeedButton1, SpeedButton2});
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_hyyycx::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_hyyycx::SpeedButton2Click);
}

void Tfrm_hyyycx::SpeedButton1Click() {
    frontdesk::office::AppointmentFilter f;
    // The times belong to the two end days, not to each day between: the same date in both pickers
    // with the default times spans only 09:25:54 to 09:28:05.
    f.from = QDateTime(DateTimePicker1->date(), DateTimePicker2->time());
    f.to = QDateTime(DateTimePicker3->date(), DateTimePicker4->time());
    f.memname = memname->text();
    f.memcode = memcode->text();
    f.proid = proid->text();
    f.proname = proname->text();
    f.zt = zt->currentText();
    f.mrsname = mrsname->text();
    f.mrscode = mrscode->text();
    db::Params p;
    // Fills p along with the SQL text, so both must go to the data set together.
    const QString sql = frontdesk::office::appointmentFilterSql(f, &p);
    db::DataSet* ds = session_.dm->ADOQ_bespeak;
    ds->setSql(sql, p);
    // If the query can't be opened the dialog stays up with its inputs, though the shared set has
    // already been given the new SQL.
    if (ds->tryOpen())
        accept();
}

// Leaves the shared set's query as it was.
void Tfrm_hyyycx::SpeedButton2Click() {
    reject();
}
