// A chart's point under the mouse, named in a hint that stays while the pointer rests on it.
#pragma once
#include <QPointF>
#include <QString>

#include <functional>

class QChartView;

namespace ui {

// While the pointer is over the plot of view's chart, with a button held or
// not, a hint beside it shows what `name` says of the value under it (in the
// axes of the chart's first series). The hint is part of the view, not a
// window of its own that a timer or the window manager takes away: it stays
// as long as the pointer rests where the name is the same and changes with
// the name; an empty text, the pointer off the plot or out of the view, or a
// chart without series shows none.
void namePointUnderMouse(QChartView* view, std::function<QString(QPointF value)> name);

// The same for a chart whose first series is a pie: the slice under the
// pointer is named by its label.
void nameSliceUnderMouse(QChartView* view);

} // namespace ui
