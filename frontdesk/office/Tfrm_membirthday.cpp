// Window "当天会员生日提醒": the members whose birthday falls on a chosen day.
#include "frontdesk/office/Tfrm_membirthday.h"

#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/grid.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/reminders.h"
#include "frontdesk/office/appointments.h"
#include "frontdesk/office/office_widgets.h"

// Lists the members whose birthday matches the day picked, which starts as the session's current
// date. The grid has no model at first; each press of the show button puts a new query on the
// shared set ado_member, and the first one that opens also binds the grid to that set. The dialog
// deletes itself when closed, so it must be created with new and not used afterwards.
Tfrm_membirthday::Tfrm_membirthday(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_membirthday");
    setWindowTitle(QStringLiteral("当天会员生日提醒"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    DateTimePicker1 = office_ui::datePicker(this, "DateTimePicker1");
    DateTimePicker1->setDate(session_.now().date());
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("显示"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("关闭"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("生    日"), this));
    top->addWidget(DateTimePicker1);
    top->addWidget(SpeedButton1);
    top->addWidget(SpeedButton2);
    top->addStretch();
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    // The list shows nothing before the first 显示.
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(DBGrid1, 1);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_membirthday::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_membirthday::SpeedButton2Click);
}

// Replaces the query of the shared set, so whatever else reads ado_member gets the birthday rows
// too.
void Tfrm_membirthday::SpeedButton1Click() {
    db::DataSet* ds = session_.dm->ado_member;
    ds->setSql(QString::fromUtf8(frontdesk::office::kBirthdayMembersSql),
               {{"md", frontdesk::birthdayKey(DateTimePicker1->date())}});
    // After a failed open the grid isn't bound, so a later press can still do it.
    if (!ds->tryOpen())
        return;
    // A missing model marks the first successful press. Later presses only reopen the set the grid
    // is already bound to, and the columns stay as set up here.
    if (!DBGrid1->model()) {
        ui::bindGrid(DBGrid1, ds,
                     {{"memno", QStringLiteral("会员编号")},
                      {"memname", {}},
                      {"birthday", {}},
                      {"comdate", {}},
                      {"sex", QStringLiteral("性别")},
                      {"contel", {}},
                      {"rhhzby", {}},
                      {"memage", QStringLiteral("年龄")},
                      {"peopleid", {}},
                      {"address", {}},
                      {"mail", {}},
                      {"email", {}},
                      {"sg", QStringLiteral("身高")},
                      {"weight", {}},
                      {"blood", {}},
                      {"workunit", {}},
                      {"workkind", QStringLiteral("职 业")},
                      {"ynmarry", QStringLiteral("婚否")}});
        // Hidden columns: 邮编, 体重, 血型.
        DBGrid1->setColumnHidden(10, true);
        // Positions count the bound list from 0: mail is 10, weight 13, blood 14. Inserting or
        // moving a column before them means changing these numbers. Hiding has to follow the
        // binding, since a view without a model has no columns to hide.
        DBGrid1->setColumnHidden(13, true);
        DBGrid1->setColumnHidden(14, true);
    }
}

// Closing also deletes the dialog, but Qt defers that to the event loop, so this slot can still
// return normally.
void Tfrm_membirthday::SpeedButton2Click() {
    close();
}
