// A window's close rule: one place that every road out of the window passes.
#include "common/ui/close_rule.h"

#include <QApplication>
#include <QPointer>

namespace ui {

void RuledDialog::reject() {
    if (mayClose())
        QDialog::reject();
}

bool closeShownWindows(const QWidget* except) {
    QList<QPointer<QWidget>> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w != except && w->isVisible() && (type == Qt::Window || type == Qt::Dialog))
            shown << w;
    }
    for (const QPointer<QWidget>& w : shown)
        if (w && w->isVisible() && !w->close() && w && w->isVisible())
            return false;
    return true;
}

} // namespace ui
