// What a window shows: the cells of its lists, the texts of its fields and labels, its charts'
// points.
#include "support/shown_texts.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QXYSeries>

#include "support/geometry.h"

namespace testing_support {
namespace {

// A widget's own parts that belong to another it is part of (a spin box's
// or a list's editor).
bool partOfAnInput(const QWidget* w, const QWidget* window) {
    // The walk starts at the parent, so a list or spin box doesn't count as part of itself; only
    // what sits inside one does, such as a spin box's line edit.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

// Reads the model rather than the painted view, so rows scrolled out of sight or hidden in the
// view are listed too. Only top-level rows are walked; children in a tree model are not.
void addList(QStringList& out, const QAbstractItemView* v) {
    const QAbstractItemModel* m = v->model();
    if (!m)
        return;
    const QString name = nameOf(v);
    // Headings are listed even when there are no rows. The word " heading " in the line is what
    // showsFigures and keptResultFaults go by to keep headings from counting as a run's figures.
    for (int c = 0; c < m->columnCount(); ++c)
        out << QStringLiteral("%1 heading %2: %3")
                   .arg(name)
                   .arg(c)
                   .arg(m->headerData(c, Qt::Horizontal).toString());
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            out << QStringLiteral("%1[%2,%3]: %4")
                       .arg(name)
                       .arg(r)
                       .arg(c)
                       .arg(m->index(r, c).data().toString());
}

// A point at 2, 35.5 becomes "<name> point: 2, 35.5". Series other than XY and pie ones add no
// line.
void addChart(QStringList& out, const QChartView* v) {
    const QString name = nameOf(v);
    out << name + QStringLiteral(" title: ") + v->chart()->title();
    for (QAbstractSeries* s : v->chart()->series()) {
        if (auto* xy = qobject_cast<QXYSeries*>(s))
            for (const QPointF& p : xy->points())
                out << QStringLiteral("%1 point: %2, %3").arg(name).arg(p.x()).arg(p.y());
        if (auto* pie = qobject_cast<QPieSeries*>(s))
            for (const QPieSlice* sl : pie->slices())
                out << QStringLiteral("%1 slice: %2 %3").arg(name, sl->label()).arg(sl->value());
    }
}

} // namespace

QStringList shownTexts(QWidget* window) {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // isVisibleTo asks whether w would show if window did, so window itself may be hidden,
        // while widgets on a tab page not in front are left out.
        if (!w->isVisibleTo(window) || partOfAnInput(w, window))
            continue;
        // A header is an item view as well; read as a list, it would repeat its table's cells.
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && !qobject_cast<QHeaderView*>(w))
            addList(out, v);
        else if (auto* c = qobject_cast<QChartView*>(w))
            addChart(out, c);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            out << nameOf(e) + QStringLiteral(": ") + e->text();
        else if (auto* l = qobject_cast<QLabel*>(w))
            out << nameOf(l) + QStringLiteral(": ") + l->text();
        else if (auto* t = qobject_cast<QTextEdit*>(w))
            out << nameOf(t) + QStringLiteral(": ") + t->toPlainText();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
            out << nameOf(p) + QStringLiteral(": ") + p->toPlainText();
    }
    return out;
}

} // namespace testing_support
