// Enter in the entry windows: the focus moves along the window's own order of fields, or runs an
// action.
#include "frontdesk/app/shell/enter_chain.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace frontdesk {

void EnterChain::link(QWidget* from, QWidget* to) {
    QPointer<QWidget> target(to);
    onEnter(from, [target] {
        if (target)
            target->setFocus();
    });
}

void EnterChain::chain(const QList<QWidget*>& order) {
    for (int i = 0; i + 1 < order.size(); ++i)
        link(order[i], order[i + 1]);
}

void EnterChain::onEnter(QWidget* from, std::function<void()> action) {
    actions_.insert(from, std::move(action));
    from->installEventFilter(this);
    // An editable combo box passes keys to its line edit.
    if (auto* c = qobject_cast<QComboBox*>(from); c && c->lineEdit()) {
        actions_.insert(c->lineEdit(), actions_.value(from));
        c->lineEdit()->installEventFilter(this);
    }
}

bool EnterChain::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            auto it = actions_.find(o);
            if (it != actions_.end()) {
                (*it)();
                return true;
            }
        }
    }
    return QObject::eventFilter(o, e);
}

} // namespace frontdesk
