// Window "员工排班": puts every employee on the early or the late shift and dates the plan.
#pragma once
#include <QWidget>

#include "common/ui/db_error.h"
#include "frontdesk/app/session.h"

class QDateEdit;
class QPushButton;
class QTableView;
namespace db {
class DataSet;
}

// 员工排班: the early list tbl_zb and the late list tbl_wb; ">>" and "<<"
// move the current employee across, dtp_rq dates the whole plan.
class Tfrm_pb : public QWidget {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_pb(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit* dtp_rq;
    QTableView *tbl_zb, *tbl_wb;
    QPushButton *SpeedButton1, *SpeedButton2;
    db::DataSet* early() const { return early_; }
    db::DataSet* late() const { return late_; }

public Q_SLOTS:
    void FormShow();
    // Puts the employees missing from the plan on the early shift and lists
    // them: at each showing, whenever the window comes to the front (from
    // the menu or a click), and when 手工考勤 refuses an employee without a plan.
    void takeInNewHires();
    void SpeedButton1Click(); // >>
    void SpeedButton2Click(); // <<
    void dtp_rqChange();

private:
    // The plan date in dtp_rq, today when the plan has none. A failure is
    // shown through once when given, else in a box of its own.
    void showPlanDate(ui::DbErrorOnce* once = nullptr);
    void move(db::DataSet* from, const char* to);
    // Both lists read again; a list the database refuses stays empty.
    void listBoth(ui::DbErrorOnce* once = nullptr);
    // The missing employees planned early; the number added, 0 on a failure
    // (shown through dbError_).
    int tryTakeIn();
    db::DataSet *early_, *late_;
    // The take-in's failures and the opening's: one box until a take-in gets
    // through, for each opening as for each activation.
    ui::DbErrorOnce dbError_;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
};
