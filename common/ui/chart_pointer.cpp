// A chart's point under the mouse, named in a hint as the pointer moves over the plot.
#include "common/ui/chart_pointer.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace ui {
namespace {

class PointHint : public QObject {
public:
    PointHint(QChartView* view, std::function<QString(QPointF)> name)
        : QObject(view), view_(view), name_(std::move(name)) {
        view->setMouseTracking(true);
        view->viewport()->setMouseTracking(true);
        view->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Leave) {
            QToolTip::hideText();
        } else if (e->type() == QEvent::MouseMove) {
            const auto* m = static_cast<QMouseEvent*>(e);
            QChart* chart = view_->chart();
            const QPointF at = chart->mapFromScene(view_->mapToScene(m->position().toPoint()));
            QString text;
            if (!chart->series().isEmpty() && chart->plotArea().contains(at))
                text = name_(chart->mapToValue(at, chart->series().first()));
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(m->globalPosition().toPoint(), text, view_);
        }
        return false;
    }

private:
    QChartView* view_;
    std::function<QString(QPointF)> name_;
};

} // namespace

void namePointUnderMouse(QChartView* view, std::function<QString(QPointF value)> name) {
    new PointHint(view, std::move(name));
}

} // namespace ui
