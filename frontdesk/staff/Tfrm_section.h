// Window "部门信息设置": the departments.
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

// 部门信息设置: the salon's departments.
class Tfrm_section : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_section(frontdesk::Session& session, QWidget* parent = nullptr);

    QPushButton *SpeedButton5, *SpeedButton6, *SpeedButton8, *SpeedButton9, *SpeedButton3,
        *SpeedButton1;
    QTableView* db_section;
    QWidget* p_section;
    QLineEdit *secid, *name, *secper, *mph, *sectel;
    QComboBox* ynvolid;

public Q_SLOTS:
    void FormShow();
    void SpeedButton5Click(); // 新增
    void SpeedButton6Click(); // 刷新
    void SpeedButton8Click(); // 启用
    void SpeedButton9Click(); // 停用
    void SpeedButton3Click(); // 删除
    void SpeedButton1Click(); // 关闭

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool shownOnce_ = false;
};
