// Window "员工考勤" (手工考勤): an employee's coming in, going out or leave against the planned
// shift.
#pragma once
#include <QDate>
#include <QWidget>

#include "frontdesk/app/session.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;
namespace db {
class DataSet;
}

// 手工考勤: the name box carries each employee's number, the plan row gives
// the shift; 确 定 records 进, 出 or 请假. On a Monday the first showing runs
// the weekly rotation of the plan.
class Tfrm_ygkq : public QWidget {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_ygkq(frontdesk::Session& session, QWidget* parent = nullptr);

    QComboBox* ComboBox1; // 员工姓名, each item's data the employee's number
    QLineEdit *edt_bc, *edt_rq, *edt_time, *edt_empid;
    QRadioButton *rb_j, *rb_c, *rb_qj;
    QPushButton *SpeedButton1, *SpeedButton2;
    QTableView* DBGrid1;
    QTimer* Timer1;
    db::DataSet* records() const { return records_; }

    // The program-wide date the rotation last ran (empty at start).
    static QDate& lastRotation();

public Q_SLOTS:
    void FormShow();
    void ComboBox1Change();
    void SpeedButton1Click(); // 确 定
    void SpeedButton2Click(); // 退 出
    void Timer1Timer();

private:
    void listToday();
    db::DataSet* records_;
    QDate shownOn_;

protected:
    void showEvent(QShowEvent* e) override;
};
