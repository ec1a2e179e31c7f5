// Window "疗程效果变化及货品使用情况": the visits of one slimming record with measurements, goods
// and photos.
#pragma once
#include "frontdesk/records/visit_viewer_ui.h"

// 疗程效果变化及货品使用情况: every column of the visits of the slimming
// list's current record.
class Tfrm_resultchangeyy : public records::VisitViewer {
    Q_OBJECT
public:
    Tfrm_resultchangeyy(frontdesk::Session& session, db::DataSet* listSet,
                        QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override; // the focus goes to 疗程次数
};
