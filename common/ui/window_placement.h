// Where a window opens: never larger than the screen it opens on, centred on its parent.
#pragma once

class QApplication;
class QWidget;

namespace ui {
// Watches every window the program shows: at its first showing a window
// larger than the available screen is made to fit it (its content scrolls
// or shrinks), and it opens centred on the window it belongs to (on the
// screen when it belongs to none), wholly on the screen. Menus, lists and
// tips are left alone, as are windows shown maximised or full screen.
void installWindowPlacement(QApplication& app);
void removeWindowPlacement(QApplication& app);
// The same for one window, now (what the watcher does at its first showing).
void placeWindow(QWidget* window);
// Moves a shown window as little as it takes for its frame to lie wholly in
// its screen's available area, made smaller first (not below its minimum
// size) when it is larger than that area.
void keepOnScreen(QWidget* window);
} // namespace ui
