// Window "美容护肤肌肤档案查询": queries the records of the opening list's kind into that list.
#include "frontdesk/records/Tfrm_mrhfjfdacx.h"

#include <QDateEdit>

Tfrm_mrhfjfdacx::Tfrm_mrhfjfdacx(frontdesk::Session& session, const QString& kind,
                                 db::DataSet* listSet, QWidget* parent)
    : RecordQueryForm(session, listSet, true, parent), kind_(kind) {
    setObjectName("frm_mrhfjfdacx");
    setWindowTitle(QStringLiteral("美容护肤肌肤档案查询"));
}

records::Query Tfrm_mrhfjfdacx::query() const {
    return records::recordQuery(kind_, dtp_rq->date(), dtp_z->date(), filters());
}
