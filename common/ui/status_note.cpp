// A short note in the main window's status bar: what a save without a message of its own wrote.
#include "common/ui/status_note.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

namespace ui {

namespace {
QMainWindow* mainWindowOf(QWidget* from) {
    for (QWidget* w = from; w; w = w->parentWidget())
        if (auto* m = qobject_cast<QMainWindow*>(w))
            return m;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMainWindow*>(w); m && m->isVisible())
            return m;
    return nullptr;
}
} // namespace

void statusNote(QWidget* from, const QString& text) {
    if (QStatusBar* bar = statusBarOf(from))
        bar->showMessage(text, 8000);
}

QStatusBar* statusBarOf(QWidget* from) {
    QMainWindow* m = mainWindowOf(from);
    return m ? m->statusBar() : nullptr;
}

} // namespace ui
