// Window "员工奖励扣罚": enters, lists, queries and deletes the rewards and penalties of employees.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
namespace cards {
class PickList;
}

// 员工奖励扣罚: the rewards and penalties (tbl_empin) the wage sheet adds
// and takes off.
class Tfrm_ygjf : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_ygjf(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *id, *empno, *empname, *proname, *promoney;
    QComboBox* prokind;
    QDateEdit *dtp_rq, *dtp_jlrq, *dtp_z;
    QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5;
    QTableView *suiDBGrid1, *db_employee;

public Q_SLOTS:
    void FormShow();
    void SpeedButton1Click(); // 新增
    void SpeedButton2Click(); // 刷新
    void SpeedButton3Click(); // 查询
    void SpeedButton4Click(); // 删除
    void SpeedButton5Click(); // 关闭

protected:
    void showEvent(QShowEvent* e) override;

private:
    void fillNextId();
    bool shownOnce_ = false;
    cards::PickList* pick_ = nullptr;
};
