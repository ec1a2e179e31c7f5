// A chart's axis labels as Qt Charts draws them: their texts and where they stand.
#pragma once
#include <QList>
#include <QRectF>
#include <QString>

class QChartView;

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

} // namespace testing_support
