// Window "纤体档案查询": queries the slimming records into the slimming list.
#include "frontdesk/records/Tfrm_mtjfdacx.h"

#include <QDateEdit>

Tfrm_mtjfdacx::Tfrm_mtjfdacx(frontdesk::Session& session, db::DataSet* listSet, QWidget* parent)
    : RecordQueryForm(session, listSet, false, parent) {
    setObjectName("frm_mtjfdacx");
    setWindowTitle(QStringLiteral("纤体档案查询"));
}

records::Query Tfrm_mtjfdacx::query() const {
    return records::recordQuery(records::kSlim, dtp_rq->date(), dtp_z->date(), filters());
}
