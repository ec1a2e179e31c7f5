// Binds a read-only grid to a data set.
#pragma once
#include <QList>

#include <initializer_list>
#include <utility>

#include "common/db/dataset.h"

class QTableView;
class QWidget;

namespace ui {
// Binds a read-only grid to a data set: the grid shows the set's rows (its
// fields, or the given columns) and its selection follows the current row
// both ways.
void bindGrid(QTableView* grid, db::DataSet* ds, const QList<db::Field>& columns = {});
// A grid carrying its name that never takes the focus from the fields
// around it: a list that stays on its window.
QTableView* fixedList(QWidget* parent, const char* name);
// A pick list under a lookup field: a fixedList that closes with its window
// (and at Escape, closeWithWindow).
QTableView* pickList(QWidget* parent, const char* name);
// Up and Down move the set's current row within its rows (Down past the rows
// read so far reads the next batch): true when the key was one of them and
// the set has rows.
bool moveCurrentRow(db::DataSet* ds, int key);
// Keeps `rows` rows of the grid in view however far its layout squeezes it
// (a window made smaller to fit a small screen, or opened at two thirds of
// it): the grid's minimum height is that of its heading, the rows, its frame
// and a horizontal scroll bar, measured again when its font or style change.
void keepRowsInView(QTableView* grid, int rows);
// A grid's column list from name and label pairs, both UTF-8 (a field of
// the expense table is named in Chinese).
QList<db::Field> columns(std::initializer_list<std::pair<const char*, const char*>> f);
} // namespace ui
