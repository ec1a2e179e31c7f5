// Window "纤体档案查询": queries the slimming records into the slimming list.
#pragma once
#include "frontdesk/records/record_query_ui.h"

// 纤体档案查询: the slimming records matching the filled fields and the
// first-visit range; stays open for the next query.
class Tfrm_mtjfdacx : public records::RecordQueryForm {
    Q_OBJECT
public:
    Tfrm_mtjfdacx(frontdesk::Session& session, db::DataSet* listSet, QWidget* parent = nullptr);

protected:
    records::Query query() const override;
};
