// Window "会员点客查询分析": the lines sold to the employee the client asked for, with filters and
// totals.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QComboBox;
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

// 会员点客查询分析: created per opening as an ordinary window, freed when
// closed; Enter acts as Tab.
class Tfrm_hydkcxfx : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_hydkcxfx(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QLineEdit *saleid, *memno, *memname, *memcode, *proid, *proname, *procode, *cardid, *cardname;
    QLineEdit *mrsno, *mrsname;
    QComboBox* prokind;
    QTableView *db_mrs, *DBGrid1;
    QLineEdit *hpze, *fwze;
    QPushButton *SpeedButton1, *SpeedButton2;
    db::DataSet* lines() const { return lines_; }

public Q_SLOTS:
    void SpeedButton1Click(); // 查 询
    void SpeedButton2Click(); // 关 闭

private:
    db::DataSet *lines_, *staff_;
    ui::ReportResult* reportResult_ = nullptr;
};
