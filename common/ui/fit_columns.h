// Grid columns as wide as what they show, so numbers and dates are never cut.
#pragma once

class QTableView;

namespace ui {
// Every column of the grid takes the width of its header and of the rows in
// view (measured on the first rows only, so a long list stays fast), again
// after each reload.
void fitColumns(QTableView* grid);
} // namespace ui
