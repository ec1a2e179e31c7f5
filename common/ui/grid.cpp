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
} // namespace ui
