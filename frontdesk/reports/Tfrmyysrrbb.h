// Window "营业收入日报表": the shop's takings of a date range by business line, kind and staff, and
// its landscape printout.
#pragma once
#include <QDialog>
#include <QList>

#include "frontdesk/app/session.h"
#include "frontdesk/reports/revenue_report.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace print {
struct BandedReport;
}

namespace ui {
class ReportResult;
}

// 营业收入日报表: created once at start and shown modally; the grid and the
// totals line stay between openings, the dates go back to today.
class Tfrmyysrrbb : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrmyysrrbb(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QTableWidget* stringgrid1;
    QLabel* Label25;
    QPushButton *SpeedButton2, *SpeedButton4, *SpeedButton5;
    const frontdesk::reports::RevenueGrid& result() const { return grid_; }
    // The printout of the given print lines.
    print::BandedReport printout(const QList<QStringList>& rows) const;
    // A heading over the grid and the columns it heads.
    struct Heading {
        QLabel* label;
        int first, last;
    };

public Q_SLOTS:
    void FormShow();
    void SpeedButton2Click(); // 统    计
    void SpeedButton4Click(); // 打    印
    void SpeedButton5Click(); // 关    闭
    void suitempstringgrid1MouseMove(QTableWidgetItem* item);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void showGrid();
    // The columns as wide as their contents need, the headings over them.
    void fitSheet();
    frontdesk::reports::RevenueGrid grid_;
    QList<Heading> headings_;
    ui::ReportResult* reportResult_ = nullptr;
};
