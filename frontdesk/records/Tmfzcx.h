// Window "美发跟踪服务查询": loads matching follow-up entries into the follow-up window.
#pragma once
#include "frontdesk/records/follow_dialogs_ui.h"

// 美发跟踪服务查询: the hair-care follow-up query dialog over the follow-up window's entry set.
class Tmfzcx : public records::FollowQueryForm {
    Q_OBJECT
public:
    Tmfzcx(frontdesk::Session& session, db::DataSet* entries, QWidget* parent = nullptr);
};
