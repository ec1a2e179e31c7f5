// Window "跟踪服务修改": changes the date and staff of the current follow-up entry.
#include "frontdesk/records/Tfrm_followxg.h"

Tfrm_followxg::Tfrm_followxg(frontdesk::Session& session, db::DataSet* entries, QWidget* parent)
    : FollowChangeForm(session, entries, true, parent) {
    setObjectName("frm_followxg");
    setWindowTitle(QStringLiteral("跟踪服务修改"));
}
