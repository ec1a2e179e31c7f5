// The record forms' pick lists as drop-downs: over the fields, under the field they serve.
#pragma once

class QAbstractItemView;
class QWidget;

namespace records {

// Makes list a drop-down of anchor: the list leaves the window's layout and,
// each time it shows, opens over the fields just under the anchor (above it
// when the window has no room below), as wide as its columns within the
// window. Showing or hiding it moves no field, so a click after a pick lands
// where the user aims. The list must be a child of the anchor's window.
void dropDownUnder(QAbstractItemView* list, QWidget* anchor);

} // namespace records
