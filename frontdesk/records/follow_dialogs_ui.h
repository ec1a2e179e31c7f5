// The frame of the follow-up query and change dialogs of the hair-care and
// slimming follow-ups: they work on the follow-up window's own entry set.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"
#include "frontdesk/records/record_queries.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
namespace db {
class DataSet;
}

namespace records {

// Follow-up query: a date range (opening on 1950-01-01 to 3000-01-01),
// 档案编号 and the staff number and name; "确定" reloads the entry set and the
// dialog stays open.
class FollowQueryForm : public QDialog {
    Q_OBJECT
public:
    FollowQueryForm(frontdesk::Session& s, db::DataSet* entries, bool slimming, QWidget* parent);
    QDateEdit *dtp_rq = nullptr, *dtp_z = nullptr;
    QLineEdit *edt_dabh = nullptr, *edt_ygbh = nullptr, *edt_ygxm = nullptr;
    QPushButton *sb_qd = nullptr, *sb_gb = nullptr;

public Q_SLOTS:
    void sb_qdClick();

private:
    db::DataSet* entries_;
    bool slimming_;
};

// Follow-up change: the current entry's date and staff, opening with the
// stored ones, so confirming without a pick keeps them; "确定" writes the
// three into the current entry and the dialog stays open.
class FollowChangeForm : public QDialog {
    Q_OBJECT
public:
    FollowChangeForm(frontdesk::Session& s, db::DataSet* entries, bool slimming, QWidget* parent);
    QDateEdit* dtp_rq = nullptr;
    QLineEdit *empno = nullptr, *empname = nullptr;
    QPushButton *sb_emp = nullptr, *sb_qd = nullptr, *sb_gb = nullptr;
    QTableView* grid_employee = nullptr;

public Q_SLOTS:
    void sb_qdClick();

private:
    db::DataSet* entries_;
    db::DataSet* employees_;
    QString dateColumn_;
};

} // namespace records
