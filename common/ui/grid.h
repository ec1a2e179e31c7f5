// Binds a read-only grid to a data set.
#pragma once
#include <QList>

#include "common/db/dataset.h"

class QTableView;

namespace ui {
// Binds a read-only grid to a data set: the grid shows the set's rows (its
// fields, or the given columns) and its selection follows the current row
// both ways.
void bindGrid(QTableView* grid, db::DataSet* ds, const QList<db::Field>& columns = {});
} // namespace ui
