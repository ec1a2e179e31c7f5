// Window "跟踪服务查询": loads matching follow-up entries into the follow-up window.
#pragma once
#include "frontdesk/records/follow_dialogs_ui.h"

// 跟踪服务查询: the slimming follow-up query dialog over the follow-up window's entry set.
class Tfrm_followcx : public records::FollowQueryForm {
    Q_OBJECT
public:
    Tfrm_followcx(frontdesk::Session& session, db::DataSet* entries, QWidget* parent = nullptr);
};
