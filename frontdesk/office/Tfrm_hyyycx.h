// Window "会员预约查询": filters the appointment list by booking time and fields.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimeEdit;

// 会员预约查询: 确定 reloads dm.ADOQ_bespeak with the matching appointments
// and closes.
class Tfrm_hyyycx : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_hyyycx(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *DateTimePicker1, *DateTimePicker3;
    QTimeEdit *DateTimePicker2, *DateTimePicker4;
    QLineEdit *memname, *memcode, *proid, *proname, *mrscode, *mrsname;
    QComboBox* zt;
    QPushButton *SpeedButton1, *SpeedButton2;

public Q_SLOTS:
    void SpeedButton1Click(); // 确定
    void SpeedButton2Click(); // 关闭
};
