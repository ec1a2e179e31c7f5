// A chart's axis labels as Qt Charts draws them: their texts and where they stand; the names shown
// over a chart.
#include "support/chart_labels.h"

#include <QAbstractAxis>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QLabel>

#include <algorithm>

namespace testing_support {

QList<DrawnLabel> bottomAxisLabels(QChartView* view) {
    QChart* chart = view->chart();
    // Axis titles are text items of the same scene, so they are told from labels by their text
    // alone; a label that reads exactly like a title is left out too.
    QStringList titles;
    for (const QAbstractAxis* a : chart->axes())
        titles << a->titleText();
    QList<DrawnLabel> out;
    for (QGraphicsItem* item : view->scene()->items()) {
        // QGraphicsItem is no QObject, so qobject_cast cannot be used here.
        auto* t = dynamic_cast<QGraphicsTextItem*>(item);
        if (!t || !t->isVisible() || t->toPlainText().isEmpty() ||
            titles.contains(t->toPlainText()))
            continue;
        const QRectF at = t->sceneBoundingRect();
        // The left axis' figures stand beside the plot, its lowest half below.
        if (at.top() >= chart->mapToScene(chart->plotArea()).boundingRect().bottom())
            out << DrawnLabel{t->toPlainText(), at};
    }
    // The scene lists its items in stacking order; unreadableLabels() needs neighbours side by
    // side.
    std::sort(out.begin(), out.end(),
              [](const DrawnLabel& a, const DrawnLabel& b) { return a.at.left() < b.at.left(); });
    return out;
}

QStringList unreadableLabels(QChartView* view) {
    QStringList out;
    const QList<DrawnLabel> labels = bottomAxisLabels(view);
    // In scene coordinates, as DrawnLabel::at is.
    const QRectF chart = view->chart()->mapToScene(view->chart()->rect()).boundingRect();
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const DrawnLabel& l = labels[i];
        if (l.text.contains(QChar(0x2026)) || l.text.contains(QLatin1String("...")))
            out << l.text + QStringLiteral(": cut");
        // Edges that only touch pass: a label ending at 40 before one starting at 40 is fine, one
        // ending at 42 is reported.
        if (i > 0 && labels[i - 1].at.right() > l.at.left())
            out << l.text + QStringLiteral(": over ") + labels[i - 1].text;
        // The whole rectangle must lie inside, so a label partly over the edge counts; one label
        // can give up to three lines.
        if (!chart.contains(l.at))
            out << l.text + QStringLiteral(": outside the chart");
    }
    return out;
}

QStringList namesShownOver(const QWidget* view) {
    // Global coordinates, since a tool tip is a window with its own origin.
    const QRect over(view->mapToGlobal(QPoint()), view->size());
    QStringList out;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* l = qobject_cast<QLabel*>(w);
            l && l->isVisible() && !l->text().isEmpty() &&
            QRect(l->mapToGlobal(QPoint()), l->size()).intersects(over))
            out << l->text();
    return out;
}

} // namespace testing_support
