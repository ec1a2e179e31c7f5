// The chart panel of the peak windows: a line series a page at a time, page buttons and PageUp /
// PageDown.
#pragma once
#include <QDialog>
#include <QWidget>

#include "frontdesk/reports/peak_charts.h"

class QPushButton;
class QLabel;
class QChart;
class QChartView;
class QLineSeries;
class QCategoryAxis;
class QValueAxis;

namespace frontdesk::reports {

// One line series of counts under a title, `perPage` points a page, the left
// axis from 1 to `fixedTop` (higher only when a point exceeds it). The date
// axis labels each day whole: across while they fit, turned upright where
// they do not, every n-th day where even that is too narrow; the mouse over
// a day names it and its count.
class PeakChartPanel : public QWidget {
    Q_OBJECT
public:
    PeakChartPanel(const QString& title, int fixedTop, int perPage, QColor color, QWidget* parent);
    // Replaces the points (the series is emptied first) and shows page 1.
    void setPoints(const QList<PeakPoint>& points);
    void showPage(int page);
    int page() const { return page_; }
    int pageCount() const;
    QLineSeries* series() const { return series_; }
    QValueAxis* axisY() const { return axisY_; }
    QCategoryAxis* axisX() const { return axisX_; }
    // The labels of the page's points ("11-19", "08"), labelled or thinned out.
    QStringList dayLabels() const;
    QPushButton *btnPrior, *btnNext;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Labels the page's days as the plot's width lets them be read whole.
    void fitDayLabels();
    QString pointName(QPointF value) const;
    QList<PeakPoint> points_;
    int fixedTop_, perPage_, page_ = 0;
    int labelAngle_ = 0, labelStep_ = 0; // as the axis is labelled now
    QChart* chart_;
    QChartView* view_;
    QLineSeries* series_;
    QCategoryAxis* axisX_;
    QValueAxis* axisY_;
    QLabel* pageLabel_;
};

} // namespace frontdesk::reports

class QDateEdit;
namespace frontdesk {
class Session;
}
namespace ui {
class ReportResult;
}

namespace frontdesk::reports {

// The frame the three peak windows share: the two dates (today on show),
// the draw and close buttons and the chart panel. A window gives its
// captions, its axis range, its page size and its selection.
struct PeakLayout {
    QString caption, dateLabel, chartTitle, drawText, closeText;
    int fixedTop, perPage;
    QColor color;
};
class PeakDialog : public QDialog {
    Q_OBJECT
public:
    PeakDialog(Session& session, const PeakLayout& layout, QWidget* parent);
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QPushButton *SpeedButton1, *SpeedButton2;
    PeakChartPanel* chart;

public Q_SLOTS:
    void FormShow();
    void SpeedButton1Click(); // draws
    void SpeedButton2Click(); // closes

protected:
    void showEvent(QShowEvent* e) override;
    virtual Query selection(QDate d1, QDate d2) const = 0;
    Session& session_;

private:
    ui::ReportResult* reportResult_ = nullptr;
};

} // namespace frontdesk::reports
