// Window "费用支出统计": expenses of a date range per item and in total, and the printed list.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;
namespace db {
class DataSet;
}
namespace print {
struct BandedReport;
}

namespace ui {
class ReportResult;
}

// 费用支出统计: created per opening, on top, freed when closed.
class TFrmzctj : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit TFrmzctj(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QTableView* DBGrid1;
    QLabel* Label2;
    QPushButton *SpeedButton4, *SpeedButton5, *sb_gb;
    db::DataSet* items() const { return items_; }
    print::BandedReport printout() const;

public Q_SLOTS:
    void FormShow();
    void SpeedButton4Click(); // 统计
    void SpeedButton5Click(); // 打印
    void sb_gbClick();        // 关闭

protected:
    void showEvent(QShowEvent* e) override;

private:
    db::DataSet* items_;
    bool shownOnce_ = false;
    ui::ReportResult* reportResult_ = nullptr;
};
