// Date-range document reports ("〓〓〓『…』〓〓〓"): one kind's documents over a period, by goods,
// partner or both, printed through the grid printer.
#pragma once
#include <QDialog>

#include "stockroom/reports/date_reports.h"

class TDataFrm;
class QDateEdit;
class QLabel;
class QStandardItemModel;
class QTableView;
class QToolButton;
namespace ui {
class ReportResult;
}

// Runs the report of DataFrm's reportkind for its curkind over the two
// dates; 打印 previews the rows as a grid titled by the caption without
// its accelerator, once per 统计.
class TQ_dategoods : public QDialog {
    Q_OBJECT
    TDataFrm& data_;

public:
    explicit TQ_dategoods(TDataFrm& data, QWidget* parent = nullptr);

    QLabel* Panel1 = nullptr; // the header panel
    QDateEdit *DateTimePicker1 = nullptr, *DateTimePicker2 = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* qdategoods = nullptr;
    QLabel* t_tj = nullptr;

    const stockroom::DateReport& report() const { return report_; }

public Q_SLOTS:
    void FormShow();
    void SpeedButton1Click(); // 统计
    void SpeedButton2Click(); // 打印

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void fill(const stockroom::DateReport& r);
    stockroom::DateReport report_;
    ui::ReportResult* result_ = nullptr;
};
