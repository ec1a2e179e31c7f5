// The name of a chart's point under the mouse: shown on a move without a button, kept while the
// pointer rests on the point's day, changed at another, gone off the plot; a pie's slices too.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QtMath>

#include <gtest/gtest.h>

#include "common/ui/chart_pointer.h"
#include "support/chart_labels.h"

namespace {

// A move of the mouse over view's viewport, no button held.
void moveOver(QChartView* view, QPointF at) {
    QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
}

QPointF inViewport(QChartView* view, QPointF inChart) {
    return view->mapFromScene(view->chart()->mapToScene(inChart));
}

// The one label shown over view, null for none.
QLabel* shownLabel(QChartView* view) {
    const QStringList names = testing_support::namesShownOver(view);
    if (names.size() != 1)
        return nullptr;
    for (QLabel* l : view->findChildren<QLabel*>())
        if (l->isVisible())
            return l;
    return nullptr;
}

TEST(ChartPointer, APointsDayIsNamedWhileThePointerRestsOnIt) {
    QChartView view;
    auto* line = new QLineSeries;
    for (int i = 0; i < 5; ++i)
        line->append(i, 10 * (i + 1));
    view.chart()->addSeries(line);
    view.chart()->createDefaultAxes();
    view.resize(600, 400);
    ui::namePointUnderMouse(&view, [](QPointF v) {
        const long day = std::lround(v.x());
        return day >= 0 && day < 5 ? QStringLiteral("day %1").arg(day) : QString();
    });
    view.show();
    QApplication::processEvents();
    QChart* chart = view.chart();
    const auto at = [&](qreal x) {
        return inViewport(&view, chart->mapToPosition(QPointF(x, 20), line));
    };
    moveOver(&view, at(1));
    QPointer<QLabel> hint = shownLabel(&view);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text(), QStringLiteral("day 1"));
    const QPoint stood = hint->pos();
    // Small moves about the day, the pointer still on it: the same hint, where it stood.
    for (const qreal x : {1.1, 1.3, 0.8}) {
        moveOver(&view, at(x));
        EXPECT_EQ(shownLabel(&view), hint.data()) << x;
        EXPECT_EQ(hint->text(), QStringLiteral("day 1"));
        EXPECT_EQ(hint->pos(), stood);
    }
    // It never takes the pointer from the chart, wherever it shows.
    EXPECT_TRUE(hint->testAttribute(Qt::WA_TransparentForMouseEvents));
    moveOver(&view, at(3.2));
    EXPECT_EQ(testing_support::namesShownOver(&view), QStringList{QStringLiteral("day 3")});
    // Past the last day, nothing to name.
    moveOver(&view, at(4.9));
    EXPECT_EQ(testing_support::namesShownOver(&view), QStringList());
    moveOver(&view, at(2));
    // Off the plot, over the chart's margin.
    moveOver(&view, QPointF(3, 3));
    EXPECT_EQ(testing_support::namesShownOver(&view), QStringList());
    moveOver(&view, at(2));
    ASSERT_EQ(testing_support::namesShownOver(&view), QStringList{QStringLiteral("day 2")});
    // Out of the view.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view.viewport(), &leave);
    EXPECT_EQ(testing_support::namesShownOver(&view), QStringList());
}

// Each slice is named by its label in the middle of its angle, halfway out;
// outside the pie and in its hole nothing is.
TEST(ChartPointer, ThePieSliceUnderThePointerIsNamed) {
    QChartView view;
    auto* pie = new QPieSeries;
    pie->append(QStringLiteral("甲 30.00"), 30);
    pie->append(QStringLiteral("乙 50.00"), 50);
    pie->append(QStringLiteral("丙 5.00"), 5);
    pie->setHoleSize(0.2);
    view.chart()->addSeries(pie);
    view.resize(640, 420);
    ui::nameSliceUnderMouse(&view);
    view.show();
    QApplication::processEvents();
    const QRectF area = view.chart()->plotArea();
    const QPointF centre = area.center();
    const qreal radius = std::min(area.width(), area.height()) / 2 * pie->pieSize();
    const auto at = [&](qreal degrees, qreal out) {
        const qreal a = qDegreesToRadians(degrees);
        return inViewport(&view, centre + QPointF(out * std::sin(a), -out * std::cos(a)));
    };
    for (const QPieSlice* s : pie->slices()) {
        SCOPED_TRACE(s->label().toStdString());
        moveOver(&view, at(s->startAngle() + s->angleSpan() / 2, radius * 0.6));
        EXPECT_EQ(testing_support::namesShownOver(&view), QStringList{s->label()});
    }
    moveOver(&view, at(10, radius * 1.05));
    EXPECT_EQ(testing_support::namesShownOver(&view), QStringList());
    moveOver(&view, at(10, radius * 0.1));
    EXPECT_EQ(testing_support::namesShownOver(&view), QStringList());
}

} // namespace
