// Analysis charts (the caption of the command that opens it): purchases, wholesale and requisitions
// as a line over dates or a pie over partners.
#pragma once
#include <QDialog>
#include <QPointF>

#include "stockroom/reports/analysis.h"

class TDataFrm;
class QAbstractSeries;
class QDateEdit;
class QListWidget;
class QStackedWidget;
class QToolButton;
class QWidget;
class QChartView;

namespace ui {
class ReportResult;
}

// The main window sets the caption, the property "analysisNumber" (1..9)
// and, for the pies, "chartTitle" before it shows the window. Every window
// whose pick lists the analyses used to fill fills its own from the
// database, so this window fills none.
class TFrmzzbd : public QDialog {
    Q_OBJECT
    TDataFrm& data_;

public:
    explicit TFrmzzbd(TDataFrm& data, QWidget* parent = nullptr);

    QStackedWidget* panels = nullptr;
    QWidget *Panel5 = nullptr, *Panel6 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QChartView *Chart2 = nullptr, *Chart1 = nullptr; // line, pie
    QDateEdit *DateTimePicker1 = nullptr, *DateTimePicker2 = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;

    int analysisno() const;
    // The points last drawn, in order.
    const QList<stockroom::AnalysisPoint>& points() const { return points_; }
    // True while the line chart shows the area under the line (3D效果).
    bool filled() const { return filled_; }

public Q_SLOTS:
    void FormShow();
    void ListBox1Click();
    void SpeedButton1Click(); // 分析
    void SpeedButton3Click(); // 3D效果

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Reads the analysis and draws it; false, the chart as it was, when the
    // read failed.
    bool analyse();
    void drawLine();
    // The date axis' ticks on whole days, as many as stand whole across the
    // plot's width.
    void fitDateTicks();
    // The day under the mouse and its amounts; empty off every point.
    QString pointName(QPointF value) const;
    QList<stockroom::AnalysisPoint> points_;
    bool filled_ = false;
    ui::ReportResult* reportResult_ = nullptr;
};
