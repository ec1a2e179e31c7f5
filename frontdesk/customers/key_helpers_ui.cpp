// Key helpers of the customer windows: Enter chains between fields, number fields take number keys only.
#include "frontdesk/customers/key_helpers_ui.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "common/ui/messages.h"
#include "frontdesk/app/shell/shell.h"

namespace customers {

// Filters the key presses of input fields in two ways. EnterChain maps a widget to an action and
// runs it on Enter, such as moving the focus to the next field; NumberKeys stops typing that
// isNumberFieldKey rejects and shows a message. Both also watch the line edit of an editable combo
// box.
void EnterChain::link(QWidget* from, QWidget* to) {
    // The QPointer turns null when the target is deleted, so a later Enter does nothing instead of
    // reaching a dead widget.
    QPointer<QWidget> target(to);
    onEnter(from, [target] {
        if (target)
            target->setFocus();
    });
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
                // Returning true ends the event here, so the field does not see the key and a
                // dialog's default button is not pressed by it.
                return true;
            }
        }
    }
    return QObject::eventFilter(o, e);
}

bool isNumberFieldKey(int key, const QString& text) {
    if (key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter)
        return true;
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    // Only the ASCII digits and the dot pass: "5" is taken, while "-", "," and a full-width digit
    // are refused.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
}

void NumberKeys::watch(QWidget* w) {
    w->installEventFilter(this);
    if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit())
        c->lineEdit()->installEventFilter(this);
}

bool NumberKeys::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Moving around (Tab, arrows, modifiers alone) is no typing.
        const bool typing =
            (!k->text().isEmpty() && k->text().at(0).isPrint()) || k->key() == Qt::Key_Backspace;
        if (typing && !isNumberFieldKey(k->key(), k->text())) {
            ui::Messages::error(frontdesk::kTitleInfoSystem,
                                QStringLiteral("键入信息非法,请核对！"), qobject_cast<QWidget*>(o));
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

} // namespace customers
