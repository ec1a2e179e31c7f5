// Window "纤体顾客档案建立": the slimming record list and its commands.
#pragma once
#include "frontdesk/records/record_list_ui.h"

// 纤体顾客档案建立: lists the slimming records (its own set) and opens the
// registration, the effect viewer, the archive query, the modify window,
// the after-slimming values and the follow-ups on them.
class Tfrm_reduceweightt : public records::RecordList {
    Q_OBJECT
public:
    explicit Tfrm_reduceweightt(frontdesk::Session& session, QWidget* parent = nullptr);

public Q_SLOTS:
    void sb_xzClick();               // 新增
    void sb_jcClick();               // 计次
    void sb_cxClick();               // 查询
    void sb_hqClick();               // 后期
    void sb_gzClick();               // 跟踪
    void DBGrid1DblClick() override; // 修改
};
