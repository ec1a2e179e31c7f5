// Key helpers of the staff windows: Enter moves on as Tab does.
#include "frontdesk/staff/key_filters_ui.h"

#include <QKeyEvent>
#include <QWidget>

namespace staff {

// Turns Enter into a step along the focus chain by filtering the key presses of a window's
// controls. install() must run after the controls are made, since later ones are not watched;
// except() then names those that keep their own Enter. The window owns the filter.
EnterAsTab::EnterAsTab(QWidget* window) : QObject(window), window_(window) {}

EnterAsTab* EnterAsTab::install(QWidget* window) {
    auto* f = new EnterAsTab(window);
    for (QWidget* w : window->findChildren<QWidget*>())
        w->installEventFilter(f);
    return f;
}

void EnterAsTab::except(QWidget* w) {
    except_ << w;
}

bool EnterAsTab::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return false;
    for (const auto& w : except_)
        if (w == o)
            return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !w->isEnabled())
        return false;
    // The line edit inside an editable combo box stands for the box.
    if (w->parentWidget() && w->parentWidget()->focusProxy() == w)
        w = w->parentWidget();
    else if (auto* p = w->parentWidget(); p && p->inherits("QComboBox"))
        w = p;
    QWidget* n = w;
    for (;;) {
        // Back at the start means no other control can take the focus; the key is swallowed all
        // the same. Children of w are skipped, or a combo box would pass the focus to its own line
        // edit.
        n = n->nextInFocusChain();
        if (n == w)
            return true;
        if (w->isAncestorOf(n) || !n->isVisibleTo(window_) || !n->isEnabled())
            continue;
        if (n->focusPolicy() & Qt::TabFocus)
            break;
    }
    n->setFocus(Qt::TabFocusReason);
    return true;
}

} // namespace staff
