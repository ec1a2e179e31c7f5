// Window "会员肌肤检测治疗查询": the query dialog of the skin check board; its fields query
// nothing.
#include "frontdesk/records/Tfrm_hyjfjczlcx.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/widgets.h"
#include "frontdesk/records/records_ui.h"

// Lays out a date range, seven text fields and two buttons, of which only the closing one is
// connected here. No value is read back or handed to the caller, so the dialog leaves its opener
// unchanged.
Tfrm_hyjfjczlcx::Tfrm_hyjfjczlcx(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_hyjfjczlcx");
    setWindowTitle(QStringLiteral("会员肌肤检测治疗查询"));
    auto* lay = new QVBoxLayout(this);
    auto* panel = new QWidget(this);
    records::Form f(panel, 2);
    dtp_rq = f.date("dtp_rq", QStringLiteral("检测日期："));
    dtp_z = f.date("dtp_z", QStringLiteral("至"));
    // The preset range runs from 1950-01-01 to 3000-01-01, wide enough to leave out no ordinary
    // check date.
    dtp_rq->setDate(QDate(1950, 1, 1));
    dtp_z->setDate(QDate(3000, 1, 1));
    // The pointers to the text fields are not kept, unlike those of the two date fields; code that
    // needs one has to find it in the panel.
    f.edit("edt_bh", QStringLiteral("编    号："));
    f.edit("edt_hybh", QStringLiteral("会员编号："));
    f.edit("edt_hyxm", QStringLiteral("会员姓名："));
    f.edit("edt_hydh", QStringLiteral("会员代号："));
    f.edit("edt_jcbw", QStringLiteral("检测部位："));
    f.edit("edt_mrsbh", QStringLiteral("美容师编号："));
    f.edit("edt_mrsxm", QStringLiteral("美容师姓名："));
    lay->addWidget(panel);
    const auto bar = records::commandBar(
        this, lay, {{"sb_qd", QStringLiteral("确 定")}, {"sb_gb", QStringLiteral("关 闭")}});
    // The indexes follow the order of the list above: 0 is "确 定", 1 is "关 闭".
    sb_qd = bar[0];
    sb_gb = bar[1];
    connect(sb_gb, &QPushButton::clicked, this, &QDialog::reject);
}
