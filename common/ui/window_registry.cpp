// Window classes by the system's name ("Tfrm_member", "TFrmgoods").
#include "common/ui/window_registry.h"

#include <QWidget>
#include <QWindow>

#include <exception>

#include "common/ui/db_error.h"

namespace ui {

// Creates windows ahead of their use and stacks a parentless window above another. Each class has
// its own try, which also covers keep(), so one failure is reported and the loop goes on;
// unregistered classes are skipped silently.
void WindowRegistry::createHidden(const QStringList& classes,
                                  const std::function<void(const QString&, QWidget*)>& keep) const {
    for (const QString& cls : classes) {
        try {
            QWidget* w = create(cls, nullptr);
            if (!w)
                continue;
            w->hide();
            keep(cls, w);
        } catch (const std::exception& e) {
            showDbError(e);
        }
    }
}

void keepAbove(QWidget* w, QWidget* owner) {
    if (!w || !owner)
        return;
    w->winId(); // both native windows exist from here on
    // owner may be a widget inside a window, so its window is used.
    owner->window()->winId();
    if (QWindow* handle = w->windowHandle())
        handle->setTransientParent(owner->window()->windowHandle());
}

} // namespace ui
