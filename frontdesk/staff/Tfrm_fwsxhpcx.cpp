// Window "服务所需货品查询": the query of the goods a service uses.
#include "frontdesk/staff/Tfrm_fwsxhpcx.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/staff/service_rules.h"
#include "frontdesk/staff/staff_widgets.h"

using namespace staff;

// Sends three search terms to loadServiceGoodsQuery, which works on the shared dataset
// ADOQ_servergoods of the session's data module. The constructor builds the fields and buttons and
// connects both slots. Each confirmation reads the fields afresh, so the terms can be refined and
// sent again while the window is open. No result is handed to a caller; the outcome is in the
// dataset.
Tfrm_fwsxhpcx::Tfrm_fwsxhpcx(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_fwsxhpcx");
    setWindowTitle(QStringLiteral("服务所需货品查询"));
    auto* g = new QGridLayout;
    edt_fwbh = makeEdit(this, "edt_fwbh");
    edt_fwmc = makeEdit(this, "edt_fwmc");
    edt_fwdh = makeEdit(this, "edt_fwdh");
    g->addWidget(makeLabel(this, QStringLiteral("服务编号：")), 0, 0);
    g->addWidget(edt_fwbh, 0, 1);
    g->addWidget(makeLabel(this, QStringLiteral("服务名称：")), 1, 0);
    g->addWidget(edt_fwmc, 1, 1);
    g->addWidget(makeLabel(this, QStringLiteral("服务代号：")), 2, 0);
    g->addWidget(edt_fwdh, 2, 1);
    sb_qd = ui::namedButton(this, "sb_qd", QStringLiteral("确定"));
    sb_gb = ui::namedButton(this, "sb_gb", QStringLiteral("关闭"));
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(sb_qd);
    bar->addWidget(sb_gb);
    // The grid and the button bar were created without a parent; adding them to this layout gives
    // them to the window, which deletes them with itself.
    auto* v = new QVBoxLayout(this);
    v->addWidget(makeLabel(this, QStringLiteral("货品查询")));
    v->addLayout(g);
    v->addLayout(bar);
    connect(sb_qd, &QPushButton::clicked, this, &Tfrm_fwsxhpcx::sb_qdClick);
    connect(sb_gb, &QPushButton::clicked, this, &Tfrm_fwsxhpcx::sb_gbClick);
}

// A database error must be caught here, because Qt does not let exceptions pass through its event
// loop. The window and its terms stay for another try.
void Tfrm_fwsxhpcx::sb_qdClick() {
    try {
        loadServiceGoodsQuery(session_.dm->ADOQ_servergoods,
                              {edt_fwbh->text(), edt_fwmc->text(), edt_fwdh->text(), QString()});
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

void Tfrm_fwsxhpcx::sb_gbClick() {
    reject();
}
