// Window "疗程效果变化及货品使用情况": the visits of one slimming record with measurements, goods
// and photos.
#include "frontdesk/records/Tfrm_resultchangeyy.h"

#include <QLineEdit>

Tfrm_resultchangeyy::Tfrm_resultchangeyy(frontdesk::Session& session, db::DataSet* listSet,
                                         QWidget* parent)
    : VisitViewer(session, listSet, {}, QStringLiteral("货品名称："), parent) {
    setObjectName("frm_resultchangeyy");
    setWindowTitle(QStringLiteral("疗程效果变化及货品使用情况"));
}

void Tfrm_resultchangeyy::showEvent(QShowEvent* e) {
    VisitViewer::showEvent(e);
    servertime->setFocus();
}
