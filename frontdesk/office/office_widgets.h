// Small builders for the controls of the office windows, each named by its system name.
#pragma once
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <initializer_list>

#include "common/ui/widgets.h"

namespace office_ui {

inline QLineEdit* edit(QWidget* parent, const char* name, bool password = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (password)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

// A labelled edit as one row of a form.
inline QLineEdit* row(QFormLayout* form, QWidget* parent, const char* name, const QString& label,
                      bool password = false) {
    QLineEdit* e = edit(parent, name, password);
    form->addRow(new QLabel(label, parent), e);
    return e;
}

inline QDateEdit* datePicker(QWidget* parent, const char* name) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

inline QTimeEdit* timePicker(QWidget* parent, const char* name) {
    auto* t = new QTimeEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    return t;
}

// Buttons at the right end of one row.
inline QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons) {
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    for (QWidget* b : buttons)
        bar->addWidget(b);
    return bar;
}

// The window's layout: the fields above, the buttons below at the right.
inline void fieldsAndButtons(QWidget* window, QLayout* fields,
                             std::initializer_list<QWidget*> buttons) {
    auto* v = new QVBoxLayout(window);
    v->addLayout(fields);
    v->addLayout(buttonRow(buttons));
}

} // namespace office_ui
