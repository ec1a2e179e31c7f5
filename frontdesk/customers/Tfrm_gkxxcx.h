// Window "顾客信息查询": the guest query.
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

// The guest query "顾客信息查询": reloads the shared guest list by number and
// name. Created once at start and shown modally each time.
class Tfrm_gkxxcx : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_gkxxcx(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr; // 顾客编号
    QLineEdit* Edit2 = nullptr; // 顾客姓名
    QDateEdit *DateTimePicker1 = nullptr, *DateTimePicker2 = nullptr;
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr;

public Q_SLOTS:
    void SpeedButton1Click(); // 确定
    void SpeedButton2Click(); // 关闭

protected:
    void showEvent(QShowEvent* e) override;
};
