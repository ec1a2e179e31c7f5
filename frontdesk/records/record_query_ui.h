// The frame of the record and course query dialogs: the date range, the ten
// condition fields and the reload of the opener's set.
#pragma once
#include <QDialog>
#include <QList>

#include "frontdesk/app/session.h"
#include "frontdesk/records/record_queries.h"
#include "frontdesk/records/record_slots.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
namespace db {
class DataSet;
}

namespace records {

// Query dialog over the opener's set: 初诊日期 from / 至 to (opening on
// 1950-01-01 and 3000-01-01), 档案编号, 会员编号, 会员姓名, 会员代号 (prefix),
// 员工编号, 员工姓名, 服务编号, 服务名称, 服务代号 (prefix), 是否有效. Enter
// moves on as Tab does. "确定" reloads the opener's set with query().
class RecordQueryForm : public QDialog {
    Q_OBJECT
public:
    RecordQueryForm(frontdesk::Session& s, db::DataSet* target, bool closeAfter, QWidget* parent);
    void setTarget(db::DataSet* target) { target_ = target; }
    db::DataSet* target() const { return target_; }

    QDateEdit *dtp_rq = nullptr, *dtp_z = nullptr;
    QLineEdit *edt_dabh = nullptr, *edt_hybh = nullptr, *edt_hyxm = nullptr, *edt_hydh = nullptr,
              *edt_ygbh = nullptr, *edt_ygxm = nullptr, *edt_fwbh = nullptr, *edt_fwmc = nullptr,
              *edt_fwdh = nullptr;
    QComboBox* cb_sfyx = nullptr;
    QPushButton *sb_qd = nullptr, *sb_gb = nullptr;

public Q_SLOTS:
    void sb_qdClick(); // 确定

protected:
    // The filled fields as filters.
    QList<Filter> filters() const;
    virtual Query query() const = 0;
    frontdesk::Session& session_;

private:
    db::DataSet* target_;
    bool closeAfter_;
};

} // namespace records
