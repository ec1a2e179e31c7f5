// Window "员工项目提成查询": the course query dialog; fills the course grid of the window that
// opened it.
#pragma once
#include "frontdesk/records/record_query_ui.h"

// 员工项目提成查询: the courses of tbl_empdraw dated in the range and matching
// the filled fields. The result goes into the opener's course set (the
// effect comparison's own; by default the data module's course set, which
// the course window shows). Stays open for the next query.
class Tfrm_ygxmtccx : public records::RecordQueryForm {
    Q_OBJECT
public:
    explicit Tfrm_ygxmtccx(frontdesk::Session& session, QWidget* parent = nullptr);
    // The course set the query fills.
    void setCourseSet(db::DataSet* ds) { setTarget(ds); }

protected:
    records::Query query() const override;
};
