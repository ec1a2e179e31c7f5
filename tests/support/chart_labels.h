// A chart's axis labels as Qt Charts draws them: their texts and where they stand; the names shown
// over a chart.
#pragma once
#include <QList>
#include <QRectF>
#include <QString>

class QChartView;
class QWidget;

namespace testing_support {

struct DrawnLabel {
    QString text;
    QRectF at; // in the chart's scene
};

// The labels drawn under view's plot (its bottom axis'), left to right: each
// shown text item of the scene below the plot area, the axes' titles left
// out. A label Qt Charts cut reads as it is drawn ("11-…").
QList<DrawnLabel> bottomAxisLabels(QChartView* view);

// What makes the labels hard to read, one line each: a label cut ("…" or
// "..."), one over the label before it, one outside the chart.
QStringList unreadableLabels(QChartView* view);

// The texts shown over view: every visible label of the program that stands
// over it, of the view or a window of its own (a tool tip), so that a name
// of the point under the mouse is met however it is shown.
QStringList namesShownOver(const QWidget* view);

} // namespace testing_support
