// Handing a field the focus with its text selected.
#include "common/ui/focus_selected.h"

#include <QLineEdit>

namespace ui {

void focusSelected(QWidget* w) {
    if (!w)
        return;
    w->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->selectAll();
}

} // namespace ui
