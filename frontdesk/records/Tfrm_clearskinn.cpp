// Window "美容护肤咨询档案建立": the skin-care record list and its commands.
#include "frontdesk/records/Tfrm_clearskinn.h"

#include <QLabel>
#include <QPushButton>

#include "common/ui/dialogs.h"
#include "frontdesk/records/Tfrm_clearskin.h"
#include "frontdesk/records/Tfrm_resultchange.h"

Tfrm_clearskinn::Tfrm_clearskinn(frontdesk::Session& session, QWidget* parent)
    : RecordList(session, records::kSkin, parent) {
    setObjectName("frm_clearskinn");
    setWindowTitle(QStringLiteral("美容护肤咨询档案建立"));
    connect(addButton("sb_xz", QStringLiteral("新增")), &QPushButton::clicked, this,
            &Tfrm_clearskinn::sb_xzClick);
    connect(addButton("sb_jc", QStringLiteral("计次")), &QPushButton::clicked, this,
            &Tfrm_clearskinn::sb_jcClick);
    connect(addButton("sb_cx", QStringLiteral("查询")), &QPushButton::clicked, this,
            [this] { openRecordQuery({}); });
    connect(addButton("sb_sc", QStringLiteral("删除")), &QPushButton::clicked, this,
            &RecordList::sb_scClick);
    connect(addButton("sb_gb", QStringLiteral("关闭")), &QPushButton::clicked, this,
            &QWidget::close);
    connect(addButton("sb_sx", QStringLiteral("刷新")), &QPushButton::clicked, this,
            &RecordList::sb_sxClick);
    connect(addButton("sb_ty", QStringLiteral("停用")), &QPushButton::clicked, this,
            &RecordList::sb_tyClick);
    connect(addButton("sb_qy", QStringLiteral("启用")), &QPushButton::clicked, this,
            &RecordList::sb_qyClick);
    connect(addButton("sb_xg", QStringLiteral("修改")), &QPushButton::clicked, this,
            &Tfrm_clearskinn::DBGrid1DblClick);
    connect(addButton("sb_rq", QStringLiteral("日期修改")), &QPushButton::clicked, this, [this] {
        if (hasRecord())
            openRecordDate();
    });
}

void Tfrm_clearskinn::sb_xzClick() {
    Tfrm_clearskin d(session_, this);
    d.setRecordSet(jfda_);
    ui::execModal(d);
}

void Tfrm_clearskinn::sb_jcClick() {
    if (!hasRecord())
        return;
    Tfrm_resultchange d(session_, jfda_, this);
    ui::execModal(d);
}

void Tfrm_clearskinn::DBGrid1DblClick() {
    openRecordEdit();
}
