// Window "院装货品使用情况": the salon packs the back store pre-sold and the bill lines that used
// each, with counts.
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

// 院装货品使用情况: created per opening, on top, freed when closed; Enter acts as Tab.
class Tfrm_yzhpsyqk : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_yzhpsyqk(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QLineEdit *ysid, *goodsid, *goodsname, *goodscode;
    QComboBox* ynvolid;
    QTableView *DBGrid1, *DBGrid2;
    QLabel *Label_count, *Label_service, *Label_servicecount;
    QPushButton *SpeedButton1, *SpeedButton2;
    db::DataSet* presales() const { return presales_; }
    db::DataSet* usage() const { return usage_; }

public Q_SLOTS:
    void SpeedButton1Click(); // 查询
    void SpeedButton2Click(); // 关闭
    void DBGrid1CellClick();  // a pre-sale
    void DBGrid2CellClick();  // a usage row

private:
    bool loadUsage(const QString* proid);
    db::DataSet *presales_, *usage_;
    QString current_; // the pre-sale clicked
    ui::ReportResult* reportResult_ = nullptr;
};
