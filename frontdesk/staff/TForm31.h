// Window "疗程提成查询": the beauticians' commissions on bill lines drawn from a course.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace ui {
class ReportResult;
}

// 疗程提成查询: made once at start; every show resets its fields.
class TForm31 : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit TForm31(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *empno, *empno1; // the employee's name, his number (filled by the pick)
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QPushButton *sb_cx, *sb_gb;
    QLabel* Label4;
    QTableWidget* DBGrid1;
    QTableView* db_employee;

public Q_SLOTS:
    void FormShow();
    void sb_cxClick(); // 查询
    void sb_gbClick(); // 关闭

protected:
    void showEvent(QShowEvent* e) override;

private:
    ui::ReportResult* reportResult_ = nullptr;
};
