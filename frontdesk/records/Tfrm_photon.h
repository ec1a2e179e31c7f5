// Window "光子治疗咨询档案建立": the photon therapy record list and its commands.
#pragma once
#include "frontdesk/records/record_list_ui.h"

// 光子治疗咨询档案建立: lists the photon therapy records (its own set) with
// every column; "修改" changes the date, a double-click opens the edit.
class Tfrm_photon : public records::RecordList {
    Q_OBJECT
public:
    explicit Tfrm_photon(frontdesk::Session& session, QWidget* parent = nullptr);

public Q_SLOTS:
    void sb_xzClick(); // 新增
    void DBGrid1DblClick() override;
};
