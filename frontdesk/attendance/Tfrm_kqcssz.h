// Window "考勤参数设置": the shift times, tolerances and fines of attendance.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QLineEdit;
class QPushButton;
class QTimeEdit;

// 考勤参数设置: edits the one row of tbl_kqcssz. dtp_wsbsj / dtp_wxbsj are
// shift 3's times, whatever their names say.
class Tfrm_kqcssz : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_kqcssz(frontdesk::Session& session, QWidget* parent = nullptr);

    QTimeEdit *dtp_zsbsj, *dtp_zxbsj, *DateTimePicker1, *DateTimePicker2, *dtp_wsbsj, *dtp_wxbsj,
        *DateTimePicker3, *DateTimePicker4;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7;
    QPushButton *SpeedButton1, *SpeedButton2;

public Q_SLOTS:
    void FormShow();
    void SpeedButton1Click(); // 确定
    void SpeedButton2Click(); // 关闭

protected:
    void showEvent(QShowEvent* e) override;
};
