// Window "服务信息查询": the service query.
#include "frontdesk/staff/Tfrm_fwxxcx.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/staff/service_rules.h"
#include "frontdesk/staff/staff_widgets.h"

using namespace staff;

// Sends three search terms and a validity choice to loadServiceQuery, which works on the shared
// dataset ADOQ_servername of the session's data module. The constructor lays out the inputs and
// connects both slots. Confirming neither closes the window nor clears the inputs, so a query can
// be narrowed step by step.
Tfrm_fwxxcx::Tfrm_fwxxcx(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_fwxxcx");
    setWindowTitle(QStringLiteral("服务信息查询"));
    auto* g = new QGridLayout;
    edt_fwbh = makeEdit(this, "edt_fwbh");
    edt_fwmc = makeEdit(this, "edt_fwmc");
    edt_fwdh = makeEdit(this, "edt_fwdh");
    cb_sfyx = makeCombo(this, "cb_sfyx", {QStringLiteral("是"), QStringLiteral("否")});
    g->addWidget(makeLabel(this, QStringLiteral("服务编号：")), 0, 0);
    g->addWidget(edt_fwbh, 0, 1);
    g->addWidget(makeLabel(this, QStringLiteral("服务名称：")), 1, 0);
    g->addWidget(edt_fwmc, 1, 1);
    g->addWidget(makeLabel(this, QStringLiteral("服务代号：")), 2, 0);
    g->addWidget(edt_fwdh, 2, 1);
    g->addWidget(makeLabel(this, QStringLiteral("是否有效：")), 3, 0);
    g->addWidget(cb_sfyx, 3, 1);
    sb_qd = ui::namedButton(this, "sb_qd", QStringLiteral("确定"));
    sb_gb = ui::namedButton(this, "sb_gb", QStringLiteral("关闭"));
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(sb_qd);
    bar->addWidget(sb_gb);
    // Built on the window itself, this layout takes over the parentless grid and button bar, so
    // they need no delete of their own.
    auto* v = new QVBoxLayout(this);
    v->addWidget(makeLabel(this, QStringLiteral("服务信息查询")));
    v->addLayout(g);
    v->addLayout(bar);
    connect(sb_qd, &QPushButton::clicked, this, &Tfrm_fwxxcx::sb_qdClick);
    connect(sb_gb, &QPushButton::clicked, this, &Tfrm_fwxxcx::sb_gbClick);
}

// The texts go out as typed, without trimming, in the order number, name, code, validity. A
// DbError ends in a message box and must not leave the slot, since Qt cannot carry exceptions
// through its event loop.
void Tfrm_fwxxcx::sb_qdClick() {
    try {
        loadServiceQuery(session_.dm->ADOQ_servername, {edt_fwbh->text(), edt_fwmc->text(), edt_fwdh->text(),
                                               cb_sfyx->currentText()});
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

// Leaves the dataset alone, so the last query's outcome outlives the window.
void Tfrm_fwxxcx::sb_gbClick() {
    reject();
}
