// Binds a read-only grid to a data set.
#include "common/ui/grid.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>

#include "common/ui/drop_down.h"

namespace ui {
// Ties a table view to a data set so that the set's current row and the grid's selection follow
// each other, and makes the lists and handles the keys used around it. A row change in the set
// reaches the grid through sync, and a row picked in the grid goes back through setCurrentRow.
// Both directions compare rows first, so the exchange ends instead of looping. moveCurrentRow
// touches the set alone and needs that link to move the highlight. The set must exist when
// bindGrid runs, but may be destroyed before the grid.
void bindGrid(QTableView* grid, db::DataSet* ds, const QList<db::Field>& columns) {
    // The grid's own model: it lives and dies with the grid (its window),
    // however long the set lives; a model the grid had from before goes.
    auto* m = new db::DataSetModel(ds, grid);
    if (!columns.isEmpty())
        m->setColumns(columns);
    // Both old objects are read before setModel, which replaces the model and the selection model
    // together.
    auto* before = qobject_cast<db::DataSetModel*>(grid->model());
    QItemSelectionModel* beforeSelection = grid->selectionModel();
    grid->setModel(m);
    if (before && before->parent() == grid) {
        before->deleteLater();
        // The view leaves its old selection model to the caller.
        if (beforeSelection && beforeSelection->parent() == grid)
            beforeSelection->deleteLater();
    }
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->setDefaultSectionSize(22);
    auto sync = [grid, m](int row) {
        if (row < 0 || row >= m->rowCount()) {
            grid->selectionModel()->clearSelection();
            return;
        }
        QModelIndex idx = m->index(row, 0);
        // Only rows are compared, so a cursor already on this row keeps its column instead of
        // jumping to column 0.
        if (grid->currentIndex().row() != row)
            grid->setCurrentIndex(idx);
    };
    // Each connection ends with the model.
    QObject::connect(ds, &db::DataSet::currentRowChanged, m, sync);
    const QPointer<db::DataSet> set(ds);
    // A reset drops the view's current cell, so the row is taken from the set again.
    QObject::connect(m, &QAbstractItemModel::modelReset, m, [set, sync] {
        if (set)
            sync(set->currentRow());
    });
    // Connected after setModel, since that call creates the selection model listened to here.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, m,
                     [set](const QModelIndex& cur) {
                         if (set && cur.isValid() && cur.row() != set->currentRow())
                             set->setCurrentRow(cur.row());
                     });
    sync(ds->currentRow());
}

QTableView* fixedList(QWidget* parent, const char* name) {
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setFocusPolicy(Qt::NoFocus);
    return g;
}

QTableView* pickList(QWidget* parent, const char* name) {
    QTableView* g = fixedList(parent, name);
    closeWithWindow(g);
    return g;
}

namespace {
class RowsInView : public QObject {
public:
    RowsInView(QTableView* grid, int rows) : QObject(grid), grid_(grid), rows_(rows) {
        grid->installEventFilter(this);
        apply();
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Polish || e->type() == QEvent::FontChange ||
            e->type() == QEvent::StyleChange || e->type() == QEvent::Show)
            apply();
        return false;
    }

private:
    // For 5 rows of 22 pixels the rows take 110, to which the heading, both frame edges and the
    // scroll bar are added.
    void apply() {
        const QHeaderView* head = grid_->horizontalHeader();
        const int h = (head->isHidden() ? 0 : head->sizeHint().height()) +
                      rows_ * grid_->verticalHeader()->defaultSectionSize() +
                      2 * grid_->frameWidth() + grid_->horizontalScrollBar()->sizeHint().height();
        if (grid_->minimumHeight() != h)
            grid_->setMinimumHeight(h);
    }
    QTableView* grid_;
    int rows_;
};
} // namespace

void keepRowsInView(QTableView* grid, int rows) {
    new RowsInView(grid, rows);
}

bool moveCurrentRow(db::DataSet* ds, int key) {
    if (ds->isEmpty() || (key != Qt::Key_Up && key != Qt::Key_Down))
        return false;
    // Up on row 0 gives -1, which fails the range check below: the row stays, yet the key still
    // counts as handled.
    const int row = ds->currentRow() + (key == Qt::Key_Down ? 1 : -1);
    // Below the rows read so far: the next batch first.
    if (row >= ds->rowCount() && ds->canFetchMore())
        ds->tryFetchMore();
    // rowCount is read again because the fetch may have added rows; if it added none, the current
    // row stays.
    if (row >= 0 && row < ds->rowCount())
        ds->setCurrentRow(row);
    return true;
}

QList<db::Field> columns(std::initializer_list<std::pair<const char*, const char*>> f) {
    QList<db::Field> out;
    for (const auto& [n, l] : f)
        out.append({QString::fromUtf8(n), QString::fromUtf8(l)});
    return out;
}
} // namespace ui
