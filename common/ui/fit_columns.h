// Grid columns as wide as what they show, so numbers and dates are never cut.
#pragma once

class QTableView;
class QWidget;

namespace ui {
// Every column of the grid takes the width of its header and of its rows
// (measured on the first rows only, so a long list stays fast) after each
// load (a reset, a new model, the first rows of an empty grid); between loads
// the user may narrow or widen any column, and rows fetched in batches keep
// the widths.
void fitColumns(QTableView* grid);
// The width the grid needs to show each of its columns whole: its frame, row
// header (as wide as for row numbers of three digits, also before the grid
// is filled), columns and vertical scroll bar.
int widthShowingColumns(const QTableView* grid);
// Before window is first shown: widens it as far as its grid (one of its
// layout, or a drop-down over it) needs to show each column whole, within the
// width of the screen it opens on (a grid of more columns than that scrolls).
// Never narrows it.
void widenToShowColumns(QWidget* window, QTableView* grid);
} // namespace ui
