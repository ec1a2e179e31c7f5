// Window "美发跟踪服务修改": changes the date and staff of the current follow-up entry.
#include "frontdesk/records/Tmfzxg.h"

Tmfzxg::Tmfzxg(frontdesk::Session& session, db::DataSet* entries, QWidget* parent)
    : FollowChangeForm(session, entries, false, parent) {
    setObjectName("mfzxg");
    setWindowTitle(QStringLiteral("美发跟踪服务修改"));
}
