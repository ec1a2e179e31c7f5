// Lists that show their rows: every item view of a window against the values behind it.
#include "support/grid_sweep.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QListView>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

#include "common/db/dataset.h"
#include "support/geometry.h"

namespace testing_support {
namespace {

// The columns the view shows: a table's and a tree's not hidden, a list's one.
QList<int> shownColumns(const QAbstractItemView* view) {
    // The model is not tested for null here: blankRows has already returned for a view without
    // one.
    const QAbstractItemModel* m = view->model();
    if (auto* list = qobject_cast<const QListView*>(view))
        return {list->modelColumn()};
    QList<int> out;
    for (int c = 0; c < m->columnCount(); ++c) {
        if (auto* t = qobject_cast<const QTableView*>(view); t && t->isColumnHidden(c))
            continue;
        if (auto* t = qobject_cast<const QTreeView*>(view); t && t->isColumnHidden(c))
            continue;
        out << c;
    }
    return out;
}

// Trimming makes a cell of spaces count as blank, and a cell with only an icon or a check mark
// reads as blank too. The index has no parent, so a tree is read at its top level only.
QString cellText(const QAbstractItemModel* m, int row, int column) {
    return m->data(m->index(row, column), Qt::DisplayRole).toString().trimmed();
}

// A value behind the rows, as "column=value": of the data set under the
// model (through any proxy), else of the model's cells in every column.
QString valueBehind(const QAbstractItemModel* m) {
    const QAbstractItemModel* source = m;
    // Ends at the first model that is no proxy. A proxy without a source leaves null here; the
    // cast below then fails and the cells of m are read instead.
    while (auto* proxy = qobject_cast<const QAbstractProxyModel*>(source))
        source = proxy->sourceModel();
    if (auto* dsm = qobject_cast<const db::DataSetModel*>(source)) {
        const db::DataSet* ds = dsm->dataSet();
        // Reads the data set itself, so a row that a proxy filters out can still supply the value.
        for (int r = 0; ds && r < ds->rowCount(); ++r)
            for (const QString& c : ds->columnNames()) {
                const QString v = db::displayText(ds->value(r, c)).trimmed();
                if (!v.isEmpty())
                    return c + u'=' + v;
            }
        return {};
    }
    // Hidden columns count here: with a hidden column headed id holding 7 in row 0, and no text
    // before it, the result is "id=7".
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (const QString v = cellText(m, r, c); !v.isEmpty())
                return m->headerData(c, Qt::Horizontal).toString() + u'=' + v;
    return {};
}

} // namespace

QString blankRows(const QAbstractItemView* view) {
    const QAbstractItemModel* m = view->model();
    if (!m || m->rowCount() == 0)
        return {};
    const QList<int> columns = shownColumns(view);
    // One cell with text in any row clears the view. With every column of a table hidden the inner
    // loop never runs, and valueBehind alone decides.
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c : columns)
            if (!cellText(m, r, c).isEmpty())
                return {};
    const QString behind = valueBehind(m);
    if (behind.isEmpty())
        return {};
    // The value goes in last, so a percent sign and digit inside it are not taken for a marker by
    // a later arg.
    return QStringLiteral("%1: %2 rows, every cell blank, behind them %3")
        .arg(nameOf(view))
        .arg(m->rowCount())
        .arg(behind);
}

QStringList blankLists(QWidget* window) {
    QStringList out;
    for (const QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
        if (qobject_cast<const QHeaderView*>(v))
            continue; // a grid's heading, not its rows
        if (const QString b = blankRows(v); !b.isEmpty())
            out << b;
    }
    return out;
}

int setPeriod(QWidget* window, QDate from, QDate to) {
    QList<QDateTimeEdit*> dates;
    // findChildren also reaches into dialogs owned by window; comparing window() leaves their
    // fields out.
    for (QDateTimeEdit* d : window->findChildren<QDateTimeEdit*>())
        if (d->window() == window && d->isVisibleTo(window) && d->isEnabled() && !d->isReadOnly())
            dates << d;
    const auto place = [window](const QWidget* w) { return w->mapTo(window, QPoint()); };
    // Top to bottom, then left to right: fields at (300, 10), (50, 40) and (100, 10) sort to (100,
    // 10), (300, 10), (50, 40), so the one at x 100 gets from and the other two get to.
    std::sort(dates.begin(), dates.end(), [&](const QWidget* a, const QWidget* b) {
        const QPoint pa = place(a), pb = place(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    for (qsizetype i = 0; i < dates.size(); ++i)
        dates[i]->setDate(i == 0 && dates.size() > 1 ? from : to);
    return int(dates.size());
}

void runOverPeriod(QWidget* window, QDate from, QDate to) {
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    setPeriod(window, from, to);
    // The buttons that read: a count, a query, an analysis, a refresh.
    static const QRegularExpression reads(
        QStringLiteral("统计|汇总|查询|查找|检索|刷新|显示|分析"));
    const QPointer<QWidget> alive(window);
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        // A click may close or delete the window, so this is tested again before each button.
        if (!alive || !window->isVisible())
            return;
        QString text = b->text();
        // With white space and mnemonic marks gone, "查 询(&Q)" becomes "查询(Q)" and matches.
        text.remove(QRegularExpression(QStringLiteral("\\s|&")));
        if (b->window() == window && b->isVisibleTo(window) && b->isEnabled() &&
            !b->isCheckable() && reads.match(text).hasMatch()) {
            b->click();
            QApplication::processEvents();
        }
    }
}

QStringList blankListsAsAUser(QWidget* window, QDate from, QDate to) {
    QStringList out;
    const QPointer<QWidget> alive(window);
    runOverPeriod(window, from, to);
    // A window that its queries only closed is still swept; a deleted one yields no lines.
    if (!alive)
        return out;
    for (const QString& b : blankLists(window))
        out << QStringLiteral("after its queries: ") + b;
    openPickListsByTyping(window, [&](const QList<QAbstractItemView*>& lists, const QString& how) {
        for (const QAbstractItemView* v : lists)
            if (const QString b = blankRows(v); !b.isEmpty())
                out << how + QStringLiteral(": ") + b;
    });
    if (alive)
        window->hide();
    return out;
}

} // namespace testing_support
