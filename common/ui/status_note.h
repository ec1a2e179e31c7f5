// A short note in the main window's status bar: what a save without a message of its own wrote.
#pragma once
#include <QString>

class QStatusBar;
class QWidget;

namespace ui {
// Shows text for a few seconds in the status bar of the main window that
// `from` belongs to (the nearest main window among its owners, else the
// program's visible main window). Nothing when there is none.
void statusNote(QWidget* from, const QString& text);
// That main window's status bar; nullptr when there is none.
QStatusBar* statusBarOf(QWidget* from);
} // namespace ui
