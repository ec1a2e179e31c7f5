// Small builders and readers the billing window's files share: named controls, the plain message
// boxes, Enter, amounts as text and field lists.
#pragma once
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include "common/base/numbers.h"
#include "common/db/dataset.h"
#include "common/ui/focus_selected.h"
#include "common/ui/messages.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/billing/billing_money.h"

namespace frontdesk::salevou {

// The platform's plain message box: the application's title.
inline void showMessage(const QString& text, QWidget* parent) {
    ui::Messages::info(QApplication::applicationDisplayName(), text, parent);
}
inline void error(const QString& text, QWidget* parent) {
    ui::Messages::error(frontdesk::infoSystemTitle(), text, parent);
}
// A commission field holds a commission (billing::typedCommission), or
// nothing. Anything else is refused with the number fields' message, and the
// field takes the focus with its text selected.
inline bool commissionsReadable(std::initializer_list<QLineEdit*> fields, QWidget* parent) {
    for (QLineEdit* e : fields) {
        if (!billing::typedCommission(e->text())) {
            error(QStringLiteral("键入信息非法,请核对！"), parent);
            ui::focusSelected(e);
            return false;
        }
    }
    return true;
}

inline QLineEdit* edit(QWidget* parent, const char* name, bool readOnly = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}
inline QComboBox* combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}
inline QTableView* grid(QWidget* parent, const char* name) {
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setFocusPolicy(Qt::NoFocus);
    return g;
}
inline db::DataSet* setOf(QTableView* g) {
    auto* m = g ? qobject_cast<db::DataSetModel*>(g->model()) : nullptr;
    return m ? m->dataSet() : nullptr;
}
inline bool isEnter(QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<QKeyEvent*>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}
inline QString amountText(const QVariant& v) {
    return text::floatToStr(Money::fromVariant(v).toDouble());
}
inline QList<db::Field> fields(std::initializer_list<std::pair<const char*, const char*>> f) {
    QList<db::Field> out;
    for (const auto& [n, l] : f)
        out.append({QString::fromLatin1(n), QString::fromUtf8(l)});
    return out;
}

} // namespace frontdesk::salevou
