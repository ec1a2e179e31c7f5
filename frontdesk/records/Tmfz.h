// Window "美发顾客后期跟踪服务": lists and adds the follow-up entries of one hair-care record.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimeEdit;
namespace db {
class DataSet;
}

// 美发顾客后期跟踪服务: the follow-up entries (tbl_mfz) of the hair-care list's
// current record; opens the follow-up query and the follow-up edit on its
// own entry set.
class Tmfz : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    Tmfz(frontdesk::Session& session, db::DataSet* listSet, QWidget* parent = nullptr);
    db::DataSet* entrySet() const { return mfz_; }

    QWidget* p_entry = nullptr;
    QLineEdit *lsid = nullptr, *servercode = nullptr, *servername = nullptr, *name = nullptr,
              *empno = nullptr, *empname = nullptr, *money = nullptr, *jieguo = nullptr,
              *zuiz = nullptr;
    QDateEdit* comdate = nullptr;
    QTimeEdit* comtime = nullptr;
    QComboBox* pinp = nullptr;
    QPushButton* sb_emp = nullptr;
    QTableView *DBGrid1 = nullptr, *grid_server = nullptr, *grid_employee = nullptr;
    QPushButton *bt_new = nullptr, *bt_cx = nullptr, *bt_sc = nullptr, *bt_xg = nullptr,
                *bt_gb = nullptr;

public Q_SLOTS:
    void bt_newClick(); // 新 增
    void bt_cxClick();  // 查 询
    void bt_scClick();  // 删 除
    void bt_xgClick();  // 修 改

private:
    void reloadEntries();
    db::DataSet *mfz_ = nullptr, *services_ = nullptr, *employees_ = nullptr;
    QString record_, memno_, memname_, memcode_;
};
