// Window "员工考勤": staff clock in and out by typing or swiping their number, and leave is
// recorded.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
namespace db {
class DataSet;
}

// 员工考勤: Enter in edt_empid (a card reader types the digits and Enter)
// records a clock event of the chosen kind and shift; 请假 records leave.
class Tfrm_hkkq : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_hkkq(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit* edt_empid;
    QRadioButton *RadioButton5, *RadioButton6;                               // 上班, 下班
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4; // 一班 .. 四班
    QLineEdit* LabeledEdit1;                                                 // 备注
    QPushButton* sb_xg;                                                      // 请假
    QTableView* DBGrid1;
    db::DataSet* records() const { return records_; }

public Q_SLOTS:
    void FormShow();
    void suitempedt_empidKeyPress(); // Enter
    void sb_xgClick();

private:
    int shift() const;
    void listToday();
    db::DataSet* records_;

protected:
    void showEvent(QShowEvent* e) override;
};
