// The frame of the record and course query dialogs: the date range, the ten
// condition fields and the reload of the opener's set.
#include "frontdesk/records/record_query_ui.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/shell/enter_chain.h"
#include "frontdesk/records/records_ui.h"

namespace records {

// The target may be null, or be set later by setTarget; until there is one, confirming does
// nothing.
RecordQueryForm::RecordQueryForm(frontdesk::Session& s, db::DataSet* target, bool closeAfter,
                                 QWidget* parent)
    : QDialog(parent), session_(s), target_(target), closeAfter_(closeAfter) {
    auto* lay = new QVBoxLayout(this);
    auto* panel = new QWidget(this);
    Form f(panel, 2);
    dtp_rq = f.date("dtp_rq", QStringLiteral("初诊日期："));
    dtp_z = f.date("dtp_z", QStringLiteral("至"));
    // Both ends open valid, so an untouched dialog still sends a date condition, from 1950-01-01
    // to before 3000-01-02. A record with no date stays outside it.
    dtp_rq->setDate(QDate(1950, 1, 1));
    dtp_z->setDate(QDate(3000, 1, 1));
    edt_dabh = f.edit("edt_dabh", QStringLiteral("档案编号："));
    edt_hybh = f.edit("edt_hybh", QStringLiteral("会员编号："));
    edt_hyxm = f.edit("edt_hyxm", QStringLiteral("会员姓名："));
    edt_hydh = f.edit("edt_hydh", QStringLiteral("会员代号："));
    edt_ygbh = f.edit("edt_ygbh", QStringLiteral("员工编号："));
    edt_ygxm = f.edit("edt_ygxm", QStringLiteral("员工姓名："));
    edt_fwbh = f.edit("edt_fwbh", QStringLiteral("服务编号："));
    edt_fwmc = f.edit("edt_fwmc", QStringLiteral("服务名称："));
    edt_fwdh = f.edit("edt_fwdh", QStringLiteral("服务代号："));
    // The blank entry means no condition: filled() drops it, and records of either state are
    // found.
    cb_sfyx = f.combo("cb_sfyx", QStringLiteral("是否有效："),
                      {QString(), QStringLiteral("是"), QStringLiteral("否")});
    lay->addWidget(panel);
    auto* bar = new QHBoxLayout;
    sb_qd = ui::namedButton(this, "sb_qd", QStringLiteral("确定"));
    sb_gb = ui::namedButton(this, "sb_gb", QStringLiteral("关闭"));
    bar->addStretch();
    bar->addWidget(sb_qd);
    bar->addWidget(sb_gb);
    lay->addLayout(bar);
    auto* enter = new frontdesk::EnterChain(this);
    // The order here is the order in which Enter walks the fields, ending on the confirm button. A
    // field added to the panel has to be added here as well.
    enter->chain({dtp_rq, dtp_z, edt_dabh, edt_hybh, edt_hyxm, edt_hydh, edt_ygbh, edt_ygxm,
                  edt_fwbh, edt_fwmc, edt_fwdh, cb_sfyx, sb_qd});
    connect(sb_qd, &QPushButton::clicked, this, &RecordQueryForm::sb_qdClick);
    connect(sb_gb, &QPushButton::clicked, this, &QDialog::reject);
}

// Hands over the raw text of all ten fields; trimming and dropping the blank ones happens in
// narrowed(). The two codes match by prefix, so "AB" finds "AB01", while the other fields must
// match in full.
QList<Filter> RecordQueryForm::filters() const {
    return {{"lsid", edt_dabh->text()},
            {"memno", edt_hybh->text()},
            {"memname", edt_hyxm->text()},
            {"memcode", edt_hydh->text(), true},
            {"empno", edt_ygbh->text()},
            {"empname", edt_ygxm->text()},
            {"serverid", edt_fwbh->text()},
            {"servername", edt_fwmc->text()},
            {"servercode", edt_fwdh->text(), true},
            {"ynvolid", cb_sfyx->currentText()}};
}

void RecordQueryForm::sb_qdClick() {
    if (!target_)
        return;
    // The reload comes first and acceptance hangs on its result, so a failed load leaves the
    // dialog open with the typed conditions still in place.
    if (load(target_, query(), this) && closeAfter_)
        accept();
}

} // namespace records
