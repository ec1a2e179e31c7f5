// Window "会员服务统计": how often each service was sold per sale date in a range.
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

// 会员服务统计: created per opening, on top, freed when closed; Enter acts as Tab.
class Tfrm_hyfwtj : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_hyfwtj(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QLineEdit *proid, *proname;
    QTableView *db_servername, *DBGrid1;
    QPushButton *SpeedButton1, *SpeedButton2;
    db::DataSet* counts() const { return counts_; }

public Q_SLOTS:
    void FormShow();
    void SpeedButton1Click(); // 查询
    void SpeedButton2Click(); // 关闭

protected:
    void showEvent(QShowEvent* e) override;

private:
    db::DataSet *counts_, *services_;
    bool shownOnce_ = false;
    ui::ReportResult* reportResult_ = nullptr;
};
