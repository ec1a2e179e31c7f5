// Window "考勤补填": an authorised employee adds an attendance record by hand, stamped with their
// name and the program clock.
#pragma once
#include "common/ui/close_rule.h"
#include "frontdesk/app/session.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimeEdit;
namespace db {
class DataSet;
}

// 考勤补填: locked until an employee in service with kqqx "是" gives their
// number and password; then supplements may be entered one after another.
// Made once and kept: closing only hides the password panel.
class Tkqbt : public ui::RuledDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tkqbt(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit* edt_empid;
    QWidget* Panel_password;
    QLineEdit* Edit_password;
    QLineEdit *Edit1, *Edit2, *Edit3;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3;
    QDateEdit* dtp_date;
    QTimeEdit* dtp_time;
    QPushButton *SpeedButton1, *SpeedButton2;
    QTableView* DBGrid1;
    db::DataSet* records() const { return records_; }
    bool locked() const { return locked_; }
    QString operatorName() const { return operator_; }

public Q_SLOTS:
    void FormShow();
    void suitempedt_empidKeyPress();    // Enter: identifies the operator
    void suitempEdit_passwordKeyDown(); // Enter: checks the password
    void suitempEdit1KeyPress();        // Enter: the employee to supplement
    void SpeedButton1Click();           // 确定
    void SpeedButton2Click();           // 关闭

private:
    void setLocked(bool locked);
    void listDay();
    // 考勤结果 follows the shift, the state and the time: classified from the
    // attendance parameters, never picked.
    void showResult();
    db::DataSet* records_;
    QString operator_;  // who last unlocked, kept for the run
    QString candidate_; // identified by number, awaiting the password check
    bool locked_ = true;

protected:
    void showEvent(QShowEvent* e) override;
    // Every road out hides the password panel.
    bool mayClose() override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
