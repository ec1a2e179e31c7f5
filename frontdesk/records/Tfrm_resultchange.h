// Window "疗程效果变化信息": the counted visits of one skin-care record with their photos.
#pragma once
#include "frontdesk/records/visit_viewer_ui.h"

// 疗程效果变化信息: the visits of the skin-care list's current record.
class Tfrm_resultchange : public records::VisitViewer {
    Q_OBJECT
public:
    Tfrm_resultchange(frontdesk::Session& session, db::DataSet* listSet, QWidget* parent = nullptr);
};
