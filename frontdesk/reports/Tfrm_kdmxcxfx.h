// Window "开单明细查询分析": saved, unvoided bill lines of a range by many filters, with totals and
// a list report.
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

// 开单明细查询分析: created per opening, on top of the other windows except
// while its print preview is open, freed when closed. Its lists and pick
// lists live in data sets of its own.
class Tfrm_kdmxcxfx : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_kdmxcxfx(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QLineEdit *saleid, *memno, *memname, *lsid, *proid, *proname, *procode, *cardid, *cardname;
    QLineEdit *mrsno, *mrsname, *mrsno1, *suiEdit2;
    QComboBox* prokind;
    QTableView *DBGrid1, *suiDBGrid1, *db_servername, *db_hpls, *dbgrid8, *db_mrs, *db_mrs01;
    QLineEdit *hpze, *fwze, *suiEdit1;
    QPushButton *SpeedButton1, *SpeedButton4, *SpeedButton2;
    db::DataSet* lines() const { return lines_; }

public Q_SLOTS:
    void FormShow();
    void SpeedButton1Click(); // 查询
    void SpeedButton4Click(); // 打印
    void SpeedButton2Click(); // 关闭
    void prokindChange();

protected:
    void showEvent(QShowEvent* e) override;

private:
    db::DataSet *lines_, *members_, *services_, *stock_, *cards_, *staff_, *cashiers_;
    reports_ui::TypeAhead* itemPick_ = nullptr;
    bool shownOnce_ = false;
    ui::ReportResult* reportResult_ = nullptr;
};
