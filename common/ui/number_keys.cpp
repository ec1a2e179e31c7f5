// The one key filter for number and money fields.
#include "common/ui/number_keys.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "common/ui/messages.h"

namespace ui {

bool refusedNumberKey(const QKeyEvent& k) {
    // Shortcuts (select all, copy, paste, undo, ...) are the field's own.
    if (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = k.text();
    // Keys that type nothing printable: Backspace, Delete, Tab, Enter,
    // Escape, arrows, Home, End, function keys, modifiers alone.
    if (t.isEmpty() || !t.at(0).isPrint())
        return false;
    for (QChar c : t)
        if (!(c >= u'0' && c <= u'9') && c != u'.')
            return true;
    return false;
}

NumberKeys::NumberKeys(QObject* owner, QString title) : QObject(owner), title_(std::move(title)) {}

void NumberKeys::watch(QWidget* w) {
    w->installEventFilter(this);
    if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit())
        c->lineEdit()->installEventFilter(this);
}

NumberKeys* NumberKeys::install(QWidget* w, const QString& title) {
    auto* f = new NumberKeys(w, title);
    f->watch(w);
    return f;
}

bool NumberKeys::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && refusedNumberKey(*static_cast<QKeyEvent*>(e))) {
        Messages::error(title_, QStringLiteral("键入信息非法,请核对！"), qobject_cast<QWidget*>(o));
        return true;
    }
    return QObject::eventFilter(o, e);
}

} // namespace ui
