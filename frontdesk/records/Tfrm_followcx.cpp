// Window "跟踪服务查询": loads matching follow-up entries into the follow-up window.
#include "frontdesk/records/Tfrm_followcx.h"

Tfrm_followcx::Tfrm_followcx(frontdesk::Session& session, db::DataSet* entries, QWidget* parent)
    : FollowQueryForm(session, entries, true, parent) {
    setObjectName("frm_followcx");
    setWindowTitle(QStringLiteral("跟踪服务查询"));
}
