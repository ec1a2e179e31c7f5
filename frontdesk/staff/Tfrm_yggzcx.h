// Window "员工月工资查询": lists the saved wage sheets and prints them on A4 landscape.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace print {
struct Grid;
}

// 员工月工资查询: the saved sheets of tbl_gz by month, employee number and
// name, in month and number order; prints what it lists.
class Tfrm_yggzcx : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_yggzcx(frontdesk::Session& session, QWidget* parent = nullptr);

    QComboBox* monthgz;
    QLineEdit *empno, *empname;
    QPushButton *sb_cx, *SpeedButton2, *SpeedButton1, *sb_gb;
    QTableView* DBGrid1;

    // The printout of the listed rows.
    print::Grid report() const;

public Q_SLOTS:
    void FormCreate();
    void sb_cxClick();        // 查询
    void SpeedButton2Click(); // 刷新
    void SpeedButton1Click(); // 打印
    void sb_gbClick();        // 关闭

private:
    QString monthShown_; // the month filter in effect
};
