// Window "员工项目提成查询": the course query dialog; fills the course grid of the window that
// opened it.
#include "frontdesk/records/Tfrm_ygxmtccx.h"

#include <QDateEdit>

#include "frontdesk/app/Tdm.h"

Tfrm_ygxmtccx::Tfrm_ygxmtccx(frontdesk::Session& session, QWidget* parent)
    : RecordQueryForm(session, session.dm ? session.dm->ADOQ_empdraw : nullptr, false, parent) {
    setObjectName("frm_ygxmtccx");
    setWindowTitle(QStringLiteral("员工项目提成查询"));
}

records::Query Tfrm_ygxmtccx::query() const {
    return records::courseQuery(dtp_rq->date(), dtp_z->date(), filters());
}
