// A chart's point under the mouse, named in a hint that stays while the pointer rests on it.
#include "common/ui/chart_pointer.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// What is under a place of the chart (in the chart's own coordinates) as a
// text; empty for nothing.
using Naming = std::function<QString(QChart*, QPointF inChart)>;

// The hint lives in the view's viewport as a child label: a tool tip is a
// window of its own, which its timers, any Leave event and the window
// manager hide, and which is made anew at a move while the last one fades.
class PointHint : public QObject {
public:
    PointHint(QChartView* view, Naming name)
        : QObject(view), view_(view), name_(std::move(name)), hint_(new QLabel(view->viewport())) {
        hint_->setObjectName(QStringLiteral("pointName"));
        // Never under the pointer as far as the mouse goes: the viewport keeps
        // the moves and gets no Leave when the hint shows where it points.
        hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
        hint_->setForegroundRole(QPalette::ToolTipText);
        hint_->setBackgroundRole(QPalette::ToolTipBase);
        hint_->setAutoFillBackground(true);
        hint_->setFrameShape(QFrame::Box);
        hint_->setMargin(3);
        hint_->hide();
        // Moves without a button come only to a widget that tracks the mouse.
        view->viewport()->setMouseTracking(true);
        view->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseMove:
            pointAt(static_cast<QMouseEvent*>(e)->position().toPoint());
            break;
        case QEvent::Enter:
            pointAt(static_cast<QEnterEvent*>(e)->position().toPoint());
            break;
        case QEvent::Leave:
        case QEvent::Hide:
            hint_->hide();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void pointAt(QPoint at) {
        QChart* chart = view_->chart();
        const QPointF inChart = chart->mapFromScene(view_->mapToScene(at));
        QString text;
        if (!chart->series().isEmpty() && chart->plotArea().contains(inChart))
            text = name_(chart, inChart);
        if (text.isEmpty()) {
            hint_->hide();
            return;
        }
        // The same name stays where it stands while the pointer rests on it.
        if (hint_->isVisible() && hint_->text() == text)
            return;
        hint_->setText(text);
        hint_->adjustSize();
        // Below and to the right of the pointer, turned to the other side
        // where the viewport ends.
        const QRect room = view_->viewport()->rect();
        QPoint place = at + QPoint(14, 18);
        if (place.x() + hint_->width() > room.right())
            place.setX(at.x() - 6 - hint_->width());
        if (place.y() + hint_->height() > room.bottom())
            place.setY(at.y() - 6 - hint_->height());
        place.setX(std::max(place.x(), 0));
        place.setY(std::max(place.y(), 0));
        hint_->move(place);
        hint_->show();
        hint_->raise();
    }

    QChartView* view_;
    Naming name_;
    QLabel* hint_;
};

// The slice of the chart's pie under a place of the chart: Qt Charts draws
// the pie round the plot's point at the series' position, its radius the
// plot's shorter half times the pie's size, its angles clockwise from twelve
// o'clock.
const QPieSlice* sliceAt(QChart* chart, QPointF inChart) {
    const auto* pie = qobject_cast<const QPieSeries*>(chart->series().value(0));
    if (!pie)
        return nullptr;
    const QRectF area = chart->plotArea();
    const QPointF centre(area.left() + area.width() * pie->horizontalPosition(),
                         area.top() + area.height() * pie->verticalPosition());
    const qreal radius = std::min(area.width(), area.height()) / 2;
    const QPointF d = inChart - centre;
    const qreal distance = std::hypot(d.x(), d.y());
    if (distance > radius * pie->pieSize() || distance < radius * pie->holeSize())
        return nullptr;
    qreal angle = qRadiansToDegrees(std::atan2(d.x(), -d.y()));
    if (angle < 0)
        angle += 360;
    for (const QPieSlice* s : pie->slices())
        if (angle >= s->startAngle() && angle < s->startAngle() + s->angleSpan())
            return s;
    return nullptr;
}

} // namespace

void namePointUnderMouse(QChartView* view, std::function<QString(QPointF value)> name) {
    new PointHint(view, [name = std::move(name)](QChart* chart, QPointF inChart) {
        return name(chart->mapToValue(inChart, chart->series().first()));
    });
}

void nameSliceUnderMouse(QChartView* view) {
    new PointHint(view, [](QChart* chart, QPointF inChart) {
        const QPieSlice* s = sliceAt(chart, inChart);
        return s ? s->label() : QString();
    });
}

} // namespace ui
