// Window "美发跟踪服务修改": changes the date and staff of the current follow-up entry.
#pragma once
#include "frontdesk/records/follow_dialogs_ui.h"

// 美发跟踪服务修改: the hair-care follow-up change dialog over the follow-up window's entry set.
class Tmfzxg : public records::FollowChangeForm {
    Q_OBJECT
public:
    Tmfzxg(frontdesk::Session& session, db::DataSet* entries, QWidget* parent = nullptr);
};
