// Window "使用单位设置": the shop's details and the start-up reminder thresholds.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QLineEdit;
class QPushButton;

// 使用单位设置: name, telephone, address, remark and the reminder thresholds
// of tbl_srmm. What is saved shows from the next start.
class Tfrm_sydwzd : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_sydwzd(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *company, *telephone, *address, *day_num1, *surmoney, *day_num2, *remark;
    QPushButton *SpeedButton1, *SpeedButton2;

public Q_SLOTS:
    void FormShow();
    void SpeedButton1Click(); // 保存
    void SpeedButton2Click(); // 关闭

protected:
    void showEvent(QShowEvent* e) override;
};
