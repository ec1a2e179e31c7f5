// Window "美容护肤肌肤档案查询": queries the records of the opening list's kind into that list.
#pragma once
#include "frontdesk/records/record_query_ui.h"

// 美容护肤肌肤档案查询: the records of one kind matching the filled fields and
// the first-visit range; the result goes into the opening list and the
// dialog closes.
class Tfrm_mrhfjfdacx : public records::RecordQueryForm {
    Q_OBJECT
public:
    Tfrm_mrhfjfdacx(frontdesk::Session& session, const QString& kind, db::DataSet* listSet,
                    QWidget* parent = nullptr);

protected:
    records::Query query() const override;

private:
    QString kind_;
};
