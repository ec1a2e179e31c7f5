// Small builders for the master-data windows of the back store.
#pragma once
#include "common/ui/widgets.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

// Small builders for the master-data windows of the back store: each control
// carries its system name as object name.
namespace stockroom::mw {

inline QLineEdit* edit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

inline QComboBox* combo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// A flat picture-style button with its caption as hint; Enter never presses it.
inline QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    QPushButton* b = ui::namedButton(parent, name, text);
    b->setToolTip(text.trimmed());
    return b;
}

inline QLabel* label(QWidget* parent, const QString& text, QWidget* buddy = nullptr) {
    auto* l = new QLabel(text, parent);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

inline bool isEnter(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace stockroom::mw
