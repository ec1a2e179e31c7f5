// Panels shown over a list: each paints its own background, so the rows under it stay hidden.
#include "support/panel_sweep.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLayout>
#include <QPointer>
#include <QWidget>

#include "support/geometry.h"

namespace testing_support {
namespace {

// A colour no window draws: where it shows inside a panel, the list under
// the panel shows through.
const QColor kLoud(255, 0, 255);

bool isLoud(QRgb p) {
    return qRed(p) > 230 && qGreen(p) < 40 && qBlue(p) > 230;
}

bool insideList(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

// A widget with fields of its own placed by hand: no layout of its parent
// holds it. Qt's own parts of a widget (a scroll area's bars) are not panels.
bool placedByHand(const QWidget* w, const QWidget* window) {
    const QWidget* p = w->parentWidget();
    return w != window && w->window() == window && !qobject_cast<const QAbstractItemView*>(w) &&
           !w->objectName().startsWith(QLatin1String("qt_")) && !insideList(w, window) && p &&
           (!p->layout() || !layoutHolds(p->layout(), w)) &&
           !w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
}

QRect inWindow(const QWidget* w, const QWidget* window) {
    return QRect(w->mapTo(window, QPoint()), w->size());
}

} // namespace

QStringList seeThroughPanels(QWidget* window) {
    QStringList out;
    const bool wasVisible = window->isVisible();
    const QPointer<QWidget> alive(window);
    window->show();
    QApplication::processEvents();
    if (!alive)
        return out;
    QList<QAbstractItemView*> lists;
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>())
        if (v->window() == window && v->isVisibleTo(window) && !qobject_cast<QHeaderView*>(v) &&
            !insideList(v->parentWidget(), window))
            lists << v;
    QList<QWidget*> panels;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!placedByHand(w, window) || !w->parentWidget()->isVisibleTo(window))
            continue;
        bool within = false; // a panel inside another is that one's part
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            within = within || placedByHand(p, window);
        if (!within)
            panels << w;
    }
    // The lists drawn in the loud colour, row and background alike.
    QHash<QAbstractItemView*, QString> sheets;
    for (QAbstractItemView* v : lists) {
        sheets.insert(v, v->styleSheet());
        v->setStyleSheet(QStringLiteral("QAbstractItemView { background: %1; "
                                        "alternate-background-color: %1; }")
                             .arg(kLoud.name()));
    }
    for (QWidget* panel : panels) {
        const bool hidden = panel->isHidden();
        panel->show();
        panel->raise();
        QApplication::processEvents();
        const QRect area = inWindow(panel, window);
        for (QAbstractItemView* v : lists) {
            if (panel->isAncestorOf(v) || !area.intersects(inWindow(v, window)))
                continue;
            const QString at = nameOf(panel) + QStringLiteral(" over ") + nameOf(v);
            // Filled by Qt, painted whole by the widget, or by the style sheet.
            if (!panel->autoFillBackground() && !panel->testAttribute(Qt::WA_OpaquePaintEvent) &&
                !panel->testAttribute(Qt::WA_StyledBackground))
                out << at + QStringLiteral(": fills no background");
            const QImage shot = window->grab().toImage();
            const qreal scale = shot.devicePixelRatio();
            const QRect logical = area.intersected(inWindow(v, window));
            const QRect under = QRect((QPointF(logical.topLeft()) * scale).toPoint(),
                                      (QSizeF(logical.size()) * scale).toSize())
                                    .intersected(shot.rect());
            int loud = 0;
            for (int y = under.top(); y <= under.bottom(); ++y)
                for (int x = under.left(); x <= under.right(); ++x)
                    loud += isLoud(shot.pixel(x, y));
            if (loud > 0)
                out << at + QStringLiteral(": the list shows through (%1 px)").arg(loud);
        }
        if (hidden)
            panel->hide();
    }
    for (auto it = sheets.begin(); it != sheets.end(); ++it)
        it.key()->setStyleSheet(it.value());
    if (alive && !wasVisible)
        window->hide();
    return out;
}

} // namespace testing_support
