// Which window stands above which: a kept-on-top window's dialogs and previews come above it.
#pragma once

class QApplication;

namespace ui {
// Watches every window the program shows. A window kept on top of the others
// (Qt::WindowStaysOnTopHint) would stand above the dialogs it opens, its
// print preview, the preview's print dialog and its message boxes, which the
// user then cannot reach. So while such a window is up, a dialog or window
// that belongs to it (through its parents), or one that blocks it by being
// modal, is kept on top as well for as long as it is shown; shown last, it
// stands above. Hidden again, it drops the hint it was given.
void installWindowStacking(QApplication& app);
void removeWindowStacking(QApplication& app);
} // namespace ui
