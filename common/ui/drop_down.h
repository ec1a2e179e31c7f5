// Pick lists as drop-downs: over a window's fields, under the field they serve.
#pragma once

class QAbstractItemView;
class QWidget;

namespace ui {

// Makes list a drop-down of anchor: each time it shows, it opens over the
// fields just under the anchor (above it when the window has no room below),
// as wide as its columns within the window; "the window" is what of it the
// screen's available area shows. It belongs to no layout (the
// caller adds it to none), so showing or hiding it moves no field and a click
// after a pick lands where the user aims. The list is a child of the
// anchor's window. It closes with its window (closeWithWindow). Called again
// for the same list, it moves the list under the new anchor: one list that
// serves several fields drops under the one it serves now.
void dropDownUnder(QAbstractItemView* list, QWidget* anchor);
// Whether w was made a drop-down by dropDownUnder.
bool isDropDown(const QWidget* w);

// Makes list a pick list that closes whenever its window hides, however it
// hides (Escape, 关闭, the frame's close button, hide()), so that the window
// opens again with no list open. Escape while it is open closes the window's
// open pick lists and leaves the keys in the field the user is in (or, when
// the list has them, gives them back to the field typed in as it opened, or
// the drop-down's anchor), input kept; the next Escape reaches the window.
void closeWithWindow(QAbstractItemView* list);
// Whether w closes with its window (closeWithWindow).
bool closesWithWindow(const QWidget* w);

} // namespace ui
