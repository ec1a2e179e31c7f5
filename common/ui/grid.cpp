// Binds a read-only grid to a data set.
#include "common/ui/grid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace ui {
void bindGrid(QTableView* grid, db::DataSet* ds, const QList<db::Field>& columns) {
    db::DataSetModel* m = columns.isEmpty() ? ds->model() : new db::DataSetModel(ds);
    if (!columns.isEmpty())
        m->setColumns(columns);
    grid->setModel(m);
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
        if (grid->currentIndex().row() != row)
            grid->setCurrentIndex(idx);
    };
    QObject::connect(ds, &db::DataSet::currentRowChanged, grid, sync);
    QObject::connect(m, &QAbstractItemModel::modelReset, grid, [ds, sync] { sync(ds->currentRow()); });
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, ds,
                     [ds](const QModelIndex& cur) {
                         if (cur.isValid() && cur.row() != ds->currentRow())
                             ds->setCurrentRow(cur.row());
                     });
    sync(ds->currentRow());
}

QTableView* pickList(QWidget* parent, const char* name) {
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setFocusPolicy(Qt::NoFocus);
    return g;
}

bool moveCurrentRow(db::DataSet* ds, int key) {
    if (ds->isEmpty() || (key != Qt::Key_Up && key != Qt::Key_Down))
        return false;
    const int row = ds->currentRow() + (key == Qt::Key_Down ? 1 : -1);
    if (row >= 0 && row < ds->rowCount())
        ds->setCurrentRow(row);
    return true;
}

QList<db::Field> columns(std::initializer_list<std::pair<const char*, const char*>> f) {
    QList<db::Field> out;
    for (const auto& [n, l] : f)
        out.append({QString::fromLatin1(n), QString::fromUtf8(l)});
    return out;
}
} // namespace ui
