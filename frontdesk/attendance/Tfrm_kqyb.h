// Window "员工出勤明细": the attendance records of the shop, a department or an employee, listed
// and printed.
#pragma once
#include <QWidget>

#include "frontdesk/app/session.h"

class QAbstractItemModel;
class QDateEdit;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace frontdesk::attendance {
class DetailModel;
}

// 员工出勤明细: the tree 公司全体 → departments → employees chooses the rows
// within the dates; 打印 previews the B5 list report qrt_kqmx.
class Tfrm_kqyb : public QWidget {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_kqyb(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *dtp_begin, *dtp_end;
    QTreeWidget* TreeView1;
    QTableView* DBGrid1;
    QPushButton *SpeedButton4, *sb_gb;
    QAbstractItemModel* list() const; // the grid's rows

public Q_SLOTS:
    void FormShow();
    void suitempTreeView1Change(QTreeWidgetItem* node);
    void SpeedButton4Click(); // 打印
    void sb_gbClick();        // 关闭

private:
    frontdesk::attendance::DetailModel* model_;
    bool shownOnce_ = false;

protected:
    void showEvent(QShowEvent* e) override;
};
