// Window "纤体顾客档案建立": the slimming record list and its commands.
#include "frontdesk/records/Tfrm_reduceweightt.h"

#include <QPushButton>

#include "common/db/dataset.h"
#include "common/ui/dialogs.h"
#include "common/ui/messages.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/records/Tfrm_follow.h"
#include "frontdesk/records/Tfrm_jfhq.h"
#include "frontdesk/records/Tfrm_mtjfdacx.h"
#include "frontdesk/records/Tfrm_reduceqtxg.h"
#include "frontdesk/records/Tfrm_reduceweight.h"
#include "frontdesk/records/Tfrm_resultchangeyy.h"

Tfrm_reduceweightt::Tfrm_reduceweightt(frontdesk::Session& session, QWidget* parent)
    : RecordList(session, records::kSlim, parent) {
    setObjectName("frm_reduceweightt");
    setWindowTitle(QStringLiteral("纤体顾客档案建立"));
    connect(addButton("sb_xz", QStringLiteral("新增")), &QPushButton::clicked, this,
            &Tfrm_reduceweightt::sb_xzClick);
    connect(addButton("sb_sx", QStringLiteral("刷新")), &QPushButton::clicked, this,
            &RecordList::sb_sxClick);
    connect(addButton("sb_qy", QStringLiteral("启用")), &QPushButton::clicked, this,
            &RecordList::sb_qyClick);
    connect(addButton("sb_ty", QStringLiteral("停用")), &QPushButton::clicked, this,
            &RecordList::sb_tyClick);
    connect(addButton("sb_jc", QStringLiteral("计次")), &QPushButton::clicked, this,
            &Tfrm_reduceweightt::sb_jcClick);
    connect(addButton("sb_cx", QStringLiteral("查询")), &QPushButton::clicked, this,
            &Tfrm_reduceweightt::sb_cxClick);
    connect(addButton("sb_sc", QStringLiteral("删除")), &QPushButton::clicked, this,
            &RecordList::sb_scClick);
    connect(addButton("sb_xg", QStringLiteral("修改")), &QPushButton::clicked, this,
            &Tfrm_reduceweightt::DBGrid1DblClick);
    connect(addButton("sb_gb", QStringLiteral("关闭")), &QPushButton::clicked, this,
            &QWidget::close);
    connect(addButton("sb_hq", QStringLiteral("后期")), &QPushButton::clicked, this,
            &Tfrm_reduceweightt::sb_hqClick);
    connect(addButton("sb_gz", QStringLiteral("跟踪")), &QPushButton::clicked, this,
            &Tfrm_reduceweightt::sb_gzClick);
}

void Tfrm_reduceweightt::sb_xzClick() {
    Tfrm_reduceweight d(session_, this);
    d.setRecordSet(jfda_);
    ui::execModal(d);
}

void Tfrm_reduceweightt::sb_jcClick() {
    if (!hasRecord())
        return;
    Tfrm_resultchangeyy d(session_, jfda_, this);
    ui::execModal(d);
}

void Tfrm_reduceweightt::sb_cxClick() {
    Tfrm_mtjfdacx d(session_, jfda_, this);
    ui::execModal(d);
}

void Tfrm_reduceweightt::sb_hqClick() {
    if (!hasRecord())
        return;
    Tfrm_jfhq d(session_, jfda_->text("lsid"), this);
    ui::execModal(d);
}

void Tfrm_reduceweightt::sb_gzClick() {
    if (!hasRecord())
        return;
    Tfrm_follow d(session_, jfda_->text("lsid"), this);
    ui::execModal(d);
}

void Tfrm_reduceweightt::DBGrid1DblClick() {
    if (!hasRecord()) {
        ui::Messages::info(QString::fromUtf8(frontdesk::kTitleMgmtInfo),
                           QStringLiteral("没有记录可以修改"), this);
        return;
    }
    auto* w = qobject_cast<Tfrm_reduceqtxg*>(frontdesk::startWindow("Tfrm_reduceqtxg"));
    if (!w) {
        w = new Tfrm_reduceqtxg(session_, nullptr);
        frontdesk::setStartWindow("Tfrm_reduceqtxg", w);
    }
    w->openOn(jfda_);
    ui::execModal(*w);
}
