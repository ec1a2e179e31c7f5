// Panels shown over a list: each paints its own background, so the rows under it stay hidden.
#pragma once
#include <QStringList>

class QWidget;

namespace testing_support {

// The panels of window placed by hand over one of its lists (a widget with
// fields of its own that its parent's layout does not hold), each shown and
// raised as its window shows it, that let the list show through: one that
// does not fill its background (neither autoFillBackground nor an opaque
// paint event), or where the window drawn with its lists in a loud colour
// shows that colour inside the panel. One line each, naming the panel and
// the list. The window and its panels are left as they were.
QStringList seeThroughPanels(QWidget* window);

} // namespace testing_support
