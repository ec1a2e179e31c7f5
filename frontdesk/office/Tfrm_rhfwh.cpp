// Window "入会费设置": the membership entrance fee and the members' discount rate.
#include "frontdesk/office/Tfrm_rhfwh.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/number_keys.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/office/entrance_fee.h"
#include "frontdesk/office/office_widgets.h"

// Edits the fee and the discount rate, with the stored row shown in a grid below. Each showing
// runs FormShow, which queries through a data set owned by the session's data module. Saving goes
// through entranceFeeRefusal, then saveEntranceFee, then FormShow again. The two fields are not
// filled from the table, so the grid is where the current values are seen.
Tfrm_rhfwh::Tfrm_rhfwh(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_rhfwh");
    setWindowTitle(QStringLiteral("入会费设置"));
    auto* form = new QFormLayout;
    rhf = office_ui::row(form, this, "rhf", QStringLiteral("入会费："));
    zkl = office_ui::row(form, this, "zkl", QStringLiteral("折扣率："));
    // The window is the parent of the key watcher, which therefore lives as long as the fields it
    // watches. Whatever text gets into them is still judged by entranceFeeRefusal on saving.
    auto* keys = new ui::NumberKeys(this, QString::fromUtf8(frontdesk::kTitleInfoSystem));
    keys->watch(rhf);
    keys->watch(zkl);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("保存"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("关闭"));
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(DBGrid1, 1);
    v->addLayout(office_ui::buttonRow({SpeedButton1, SpeedButton2}));
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_rhfwh::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_rhfwh::SpeedButton2Click);
}

void Tfrm_rhfwh::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void Tfrm_rhfwh::FormShow() {
    db::DataSet* ds = session_.dm->ADOQ_rhf;
    // The data set is not this window's own, so the query is set anew on each call.
    ds->setSql(QString::fromUtf8(frontdesk::office::kEntranceFeeSql));
    // The grid is bound after the first successful open and only while it has no model. Later
    // calls just reopen the set, and a failed first open leaves the binding to the next call.
    if (ds->tryOpen() && !DBGrid1->model())
        ui::bindGrid(DBGrid1, ds);
}

void Tfrm_rhfwh::SpeedButton1Click() {
    // This check has to come before the save: saveEntranceFee reports no unreadable fee but stores
    // a default amount for it.
    const QString refusal = frontdesk::office::entranceFeeRefusal(rhf->text(), zkl->text());
    if (!refusal.isEmpty()) {
        ui::Messages::info(frontdesk::kTitleInfoSystem, refusal, this);
        (rhf->text().trimmed().isEmpty() ? rhf : zkl)->setFocus();
        return;
    }
    try {
        frontdesk::office::saveEntranceFee(session_.db(), rhf->text(), zkl->text());
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    FormShow();
}

void Tfrm_rhfwh::SpeedButton2Click() {
    close();
}
