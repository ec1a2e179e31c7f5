// Window "光子治疗咨询档案建立": the photon therapy record list and its commands.
#include "frontdesk/records/Tfrm_photon.h"

#include <QPushButton>

#include "common/ui/dialogs.h"
#include "frontdesk/records/Tfrm_photonn.h"

Tfrm_photon::Tfrm_photon(frontdesk::Session& session, QWidget* parent)
    : RecordList(session, records::kPhoton, parent) {
    setObjectName("frm_photon");
    setWindowTitle(QStringLiteral("光子治疗咨询档案建立"));
    connect(addButton("sb_xz", QStringLiteral("新增")), &QPushButton::clicked, this,
            &Tfrm_photon::sb_xzClick);
    connect(addButton("sb_sx", QStringLiteral("刷新")), &QPushButton::clicked, this,
            &RecordList::sb_sxClick);
    connect(addButton("sb_qy", QStringLiteral("启用")), &QPushButton::clicked, this,
            &RecordList::sb_qyClick);
    connect(addButton("sb_ty", QStringLiteral("停用")), &QPushButton::clicked, this,
            &RecordList::sb_tyClick);
    connect(addButton("sb_cx", QStringLiteral("查询")), &QPushButton::clicked, this,
            [this] { openRecordQuery(QStringLiteral("光子治疗档案查询")); });
    connect(addButton("sb_sc", QStringLiteral("删除")), &QPushButton::clicked, this,
            &RecordList::sb_scClick);
    connect(addButton("sb_xg", QStringLiteral("修改")), &QPushButton::clicked, this, [this] {
        if (hasRecord())
            openRecordDate();
    });
    connect(addButton("sb_gb", QStringLiteral("关闭")), &QPushButton::clicked, this,
            &QWidget::close);
}

void Tfrm_photon::sb_xzClick() {
    Tfrm_photonn d(session_, this);
    d.setRecordSet(jfda_);
    ui::execModal(d);
}

void Tfrm_photon::DBGrid1DblClick() {
    openRecordEdit();
}
