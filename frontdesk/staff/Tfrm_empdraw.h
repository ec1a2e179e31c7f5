// Window "会员项目提成": registers members' courses with the commission they earn an employee.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

// 会员项目提成: courses (tbl_empdraw) with their commission, entered directly;
// change the commission, enable, disable, delete and query them.
class Tfrm_empdraw : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_empdraw(frontdesk::Session& session, QWidget* parent = nullptr);

    QWidget* p_empdraw;
    QLineEdit *memno, *memname, *memcode, *serverid, *servername, *servercode, *empno, *empname,
        *drawmoney, *lsid, *servertime, *exectime;
    QDateEdit* drawdate;
    QComboBox* ynvolid;
    QPushButton *SpeedButton1, *sb_gb, *sb_xg, *sb_sc, *SpeedButton2, *sb_ty, *sb_cx, *sb_xz;
    QTableView *db_empdraw, *db_member, *db_servername, *db_employee;

public Q_SLOTS:
    void FormShow();
    void SpeedButton1Click(); // the employee pick
    void sb_xzClick();        // 新增
    void sb_xgClick();        // 修改
    void sb_scClick();        // 删除
    void sb_tyClick();        // 停用
    void SpeedButton2Click(); // 启用
    void sb_cxClick();        // 查询
    void sb_gbClick();        // 关闭

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setValid(bool valid);
    void reload();
    bool shownOnce_ = false;
};
