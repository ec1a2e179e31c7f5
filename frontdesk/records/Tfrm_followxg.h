// Window "跟踪服务修改": changes the date and staff of the current follow-up entry.
#pragma once
#include "frontdesk/records/follow_dialogs_ui.h"

// 跟踪服务修改: the slimming follow-up change dialog over the follow-up window's entry set.
class Tfrm_followxg : public records::FollowChangeForm {
    Q_OBJECT
public:
    Tfrm_followxg(frontdesk::Session& session, db::DataSet* entries, QWidget* parent = nullptr);
};
