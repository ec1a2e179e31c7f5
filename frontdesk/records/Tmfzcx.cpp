// Window "美发跟踪服务查询": loads matching follow-up entries into the follow-up window.
#include "frontdesk/records/Tmfzcx.h"

Tmfzcx::Tmfzcx(frontdesk::Session& session, db::DataSet* entries, QWidget* parent)
    : FollowQueryForm(session, entries, false, parent) {
    setObjectName("mfzcx");
    setWindowTitle(QStringLiteral("美发跟踪服务查询"));
}
