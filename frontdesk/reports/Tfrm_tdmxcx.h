// Window "退单明细查询": the bill lines voided in a period, with filters and service and goods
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
namespace reports_ui {
class TypeAhead;
}

namespace ui {
class ReportResult;
}

// 退单明细查询: created per opening, on top, freed when closed; Enter acts as
// Tab. The item number and the employee name that the lookups set are held
// unseen; clearing 项目名称 or 员工姓名 clears them.
class Tfrm_tdmxcx : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_tdmxcx(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QLineEdit *saleid, *memno, *memname, *memcode, *proname, *procode, *cardid, *cardname, *mrsno;
    QComboBox* prokind;
    QTableView *DBGrid1, *db_member, *db_servername, *db_hpls, *db_card, *db_mrs;
    QLineEdit *fwze, *hpze;
    QPushButton *SpeedButton1, *SpeedButton2;
    QString heldProid, heldMrsname;
    db::DataSet* lines() const { return lines_; }

public Q_SLOTS:
    void FormShow();
    void SpeedButton1Click(); // 查 询
    void SpeedButton2Click(); // 关 闭

protected:
    void showEvent(QShowEvent* e) override;

private:
    db::DataSet *lines_, *members_, *services_, *stock_, *cards_, *staff_;
    reports_ui::TypeAhead* itemPick_;
    ui::ReportResult* reportResult_ = nullptr;
};
