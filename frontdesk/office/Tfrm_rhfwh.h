// Window "入会费设置": the membership entrance fee and the members' discount rate.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QLineEdit;
class QPushButton;
class QTableView;

// 入会费设置: 保存 keeps both values as the one row of tbl_rhf, shown in the grid.
class Tfrm_rhfwh : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_rhfwh(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *rhf, *zkl;
    QTableView* DBGrid1;
    QPushButton *SpeedButton1, *SpeedButton2;

public Q_SLOTS:
    void FormShow();
    void SpeedButton1Click(); // 保存
    void SpeedButton2Click(); // 关闭

protected:
    void showEvent(QShowEvent* e) override;
};
