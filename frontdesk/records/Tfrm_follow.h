// Window "美体顾客后期跟踪服务": lists and adds the follow-ups of one slimming record.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
namespace db {
class DataSet;
}

// 美体顾客后期跟踪服务: the follow-ups (tbl_follow) of the slimming list's
// current record, in a set of its own that its query and change dialogs
// reload and change. An add takes its "gz" number in its own transaction.
class Tfrm_follow : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    Tfrm_follow(frontdesk::Session& session, const QString& cardid, QWidget* parent = nullptr);
    db::DataSet* followSet() const { return follow_; }

    QWidget* p_entry = nullptr;
    QLineEdit *cardid = nullptr, *beginweight = nullptr, *followweight = nullptr,
              *strongplan = nullptr, *food = nullptr, *endweight = nullptr, *fat = nullptr,
              *empno = nullptr, *empname = nullptr, *lsid = nullptr;
    QDateEdit* followdate = nullptr;
    QPushButton* sb_emp = nullptr;
    QTableView *DBGrid1 = nullptr, *grid_employee = nullptr;
    QPushButton *bt_new = nullptr, *bt_cx = nullptr, *bt_sc = nullptr, *bt_xg = nullptr,
                *bt_gb = nullptr;

public Q_SLOTS:
    void bt_newClick(); // 新 增
    void bt_cxClick();  // 查 询
    void bt_scClick();  // 删 除
    void bt_xgClick();  // 修 改

protected:
    void showEvent(QShowEvent* e) override;

private:
    db::DataSet *follow_ = nullptr, *employees_ = nullptr;
    QString record_;
};
