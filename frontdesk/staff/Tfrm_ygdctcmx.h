// Window "员工提成明细": the commissions earned on single sale lines, listed, printed as a report
// or as an employee's ticket.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace print {
struct Grid;
}

// 员工提成明细: counted bill lines with their commissions over a date range,
// for all staff or one employee.
class Tfrm_ygdctcmx : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_ygdctcmx(frontdesk::Session& session, QWidget* parent = nullptr);
    ~Tfrm_ygdctcmx() override;

    QDateEdit *dtp_rq, *dtp_z;
    QLineEdit *empno, *empname;
    QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton4;
    QGroupBox *GroupBox1, *GroupBox2;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
    QTableView *DBGrid1, *db_employee;

    // The list report of the listed rows.
    print::Grid report() const;

public Q_SLOTS:
    void FormShow();
    void SpeedButton1Click(); // 关 闭
    void SpeedButton2Click(); // 查 询
    void SpeedButton4Click(); // 打印

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool shownOnce_ = false;
};
