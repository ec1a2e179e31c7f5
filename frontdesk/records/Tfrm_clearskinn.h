// Window "美容护肤咨询档案建立": the skin-care record list and its commands.
#pragma once
#include "frontdesk/records/record_list_ui.h"

// 美容护肤咨询档案建立: lists the skin-care records (its own set) and opens
// the registration, the effect history, the query, the edit and the date
// dialog on them.
class Tfrm_clearskinn : public records::RecordList {
    Q_OBJECT
public:
    explicit Tfrm_clearskinn(frontdesk::Session& session, QWidget* parent = nullptr);

public Q_SLOTS:
    void sb_xzClick(); // 新增
    void sb_jcClick(); // 计次
    void DBGrid1DblClick() override;
};
