// Window "当天会员生日提醒": the members whose birthday falls on a chosen day.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QDateEdit;
class QPushButton;
class QTableView;

// 当天会员生日提醒: 显示 lists the members born on the chosen month and day.
class Tfrm_membirthday : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_membirthday(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit* DateTimePicker1;
    QPushButton *SpeedButton1, *SpeedButton2;
    QTableView* DBGrid1;

public Q_SLOTS:
    void SpeedButton1Click(); // 显示
    void SpeedButton2Click(); // 关闭
};
