// Small builders for the controls of this subsystem's windows.
#pragma once
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "common/ui/widgets.h"

// Small builders for the controls of this subsystem's windows: each control
// carries its system name as object name.
namespace staff {

inline QLineEdit* makeEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// A drop-down box; editable ones accept typed text.
inline QComboBox* makeCombo(QWidget* parent, const char* name, const QStringList& items,
                            bool editable = true) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    c->addItems(items);
    c->setCurrentIndex(-1);
    if (editable)
        c->setEditText(QString());
    return c;
}

inline QLabel* makeLabel(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

} // namespace staff
