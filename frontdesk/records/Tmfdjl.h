// Window "美发顾客档案建立": the hair-care record list and its commands.
#pragma once
#include "frontdesk/records/record_list_ui.h"

// 美发顾客档案建立: lists the hair-care records (its own set) and opens the
// registration, the query, the edit and the follow-up service on them.
class Tmfdjl : public records::RecordList {
    Q_OBJECT
public:
    explicit Tmfdjl(frontdesk::Session& session, QWidget* parent = nullptr);

public Q_SLOTS:
    void sb_xzClick(); // 新增
    void sb_gzClick(); // 跟踪
    void DBGrid1DblClick() override;
};
