// A chart's point under the mouse, named in a hint as the pointer moves over the plot.
#pragma once
#include <QPointF>
#include <QString>

#include <functional>

class QChartView;

namespace ui {

// While the mouse moves over the plot of view's chart, a hint shows what
// `name` says of the value under it (in the axes of the chart's first
// series); an empty text, the pointer off the plot or a chart without series
// shows none.
void namePointUnderMouse(QChartView* view, std::function<QString(QPointF value)> name);

} // namespace ui
