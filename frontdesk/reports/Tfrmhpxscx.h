// Window "货品销售查询": what the front desk sold per goods item in a period, with cost and profit.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
namespace db {
class DataSet;
}

namespace ui {
class ReportResult;
}

// 货品销售查询: created per opening, on top, freed when closed. A
// double-click on an item opens its lines in 货品销售明细.
class Tfrmhpxscx : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrmhpxscx(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QLineEdit *procode, *proid;
    QComboBox *ComboBox1, *ComboBox2; // business line, payment
    QTableView *db_hpls, *DBGrid1;
    QLabel* Label_total;
    QPushButton *SpeedButton1, *SpeedButton2;
    db::DataSet* sales() const { return sales_; }

public Q_SLOTS:
    void FormShow();
    void SpeedButton1Click(); // 查询
    void SpeedButton2Click(); // 关闭
    void DBGrid1DblClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString line() const;
    db::DataSet *sales_, *stock_;
    ui::ReportResult* reportResult_ = nullptr;
};
