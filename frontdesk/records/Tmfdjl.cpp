// Window "美发顾客档案建立": the hair-care record list and its commands.
#include "frontdesk/records/Tmfdjl.h"

#include <QPushButton>

#include "common/ui/dialogs.h"
#include "frontdesk/records/Tmfdan.h"
#include "frontdesk/records/Tmfz.h"

Tmfdjl::Tmfdjl(frontdesk::Session& session, QWidget* parent)
    : RecordList(session, records::kHair, parent) {
    setObjectName("mfdjl");
    setWindowTitle(QStringLiteral("美发顾客档案建立"));
    connect(addButton("sb_xz", QStringLiteral("新增")), &QPushButton::clicked, this,
            &Tmfdjl::sb_xzClick);
    connect(addButton("sb_sx", QStringLiteral("刷新")), &QPushButton::clicked, this,
            &RecordList::sb_sxClick);
    connect(addButton("sb_qy", QStringLiteral("启用")), &QPushButton::clicked, this,
            &RecordList::sb_qyClick);
    connect(addButton("sb_ty", QStringLiteral("停用")), &QPushButton::clicked, this,
            &RecordList::sb_tyClick);
    connect(addButton("sb_cx", QStringLiteral("查询")), &QPushButton::clicked, this,
            [this] { openRecordQuery(QStringLiteral("美发咨询档案建立")); });
    connect(addButton("sb_sc", QStringLiteral("删除")), &QPushButton::clicked, this,
            &RecordList::sb_scClick);
    connect(addButton("sb_xg", QStringLiteral("修改")), &QPushButton::clicked, this,
            &Tmfdjl::DBGrid1DblClick);
    connect(addButton("sb_gz", QStringLiteral("跟踪")), &QPushButton::clicked, this,
            &Tmfdjl::sb_gzClick);
    connect(addButton("sb_gb", QStringLiteral("关闭")), &QPushButton::clicked, this,
            &QWidget::close);
}

void Tmfdjl::sb_xzClick() {
    Tmfdan d(session_, this);
    d.setRecordSet(jfda_);
    ui::execModal(d);
}

void Tmfdjl::sb_gzClick() {
    if (!hasRecord())
        return;
    Tmfz d(session_, jfda_, this);
    ui::execModal(d);
}

void Tmfdjl::DBGrid1DblClick() {
    openRecordEdit();
}
