// Which window stands above which: a kept-on-top window's dialogs and previews come above it.
#pragma once

class QApplication;
class QWidget;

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

// Puts `under`, a window just shown, below the window in use and every window
// that one belongs to (its parents' windows, or the window it is kept above),
// without activating anything: when the window in use closes (a modal
// dialog), the window it came from stands above `under` and the window system
// gives that one the keyboard.
void putUnderWindowInUse(QWidget* under, QWidget* inUse);
} // namespace ui
