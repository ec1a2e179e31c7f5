// Window "开单作废综合查询": the voided bills of a period by bill date, and the lines of the bill
// clicked.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
namespace db {
class DataSet;
}

namespace ui {
class ReportResult;
}

// 开单作废综合查询: created per opening, freed when closed; Enter acts as Tab.
// Headers and lines are in data sets of its own, so billing's line set is
// never reloaded under it.
class Tfrm_kdzfzhcx : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_kdzfzhcx(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QLineEdit *saleid, *memno, *memname, *memcode;
    QTableView *db_member, *DBGrid1, *DBGrid2;
    QPushButton *SpeedButton1, *SpeedButton2;
    db::DataSet* bills() const { return bills_; }
    db::DataSet* lines() const { return lines_; }

public Q_SLOTS:
    void SpeedButton1Click(); // 查询
    void SpeedButton2Click(); // 关闭
    void DBGrid1CellClick();

private:
    db::DataSet *bills_, *lines_, *members_;
    ui::ReportResult* reportResult_ = nullptr;
};
