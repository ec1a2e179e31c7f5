// Small builders for the controls of the attendance windows, each named by its system name.
#pragma once
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimeEdit>

#include "common/db/dataset.h"

namespace attendance_ui {

template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

inline QLineEdit* edit(QWidget* parent, const char* name) {
    return named(new QLineEdit(parent), name);
}

inline QRadioButton* radio(QWidget* parent, const char* name, const QString& text) {
    return named(new QRadioButton(text, parent), name);
}

inline QDateEdit* datePicker(QWidget* parent, const char* name) {
    auto* d = named(new QDateEdit(parent), name);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

// A click in the field selects the section under the pointer, so digits
// typed next replace it: a full section takes no further digit.
void selectSectionOnClick(QDateTimeEdit* edit);

inline QTimeEdit* timePicker(QWidget* parent, const char* name) {
    auto* t = named(new QTimeEdit(parent), name);
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    selectSectionOnClick(t);
    return t;
}

// The grid columns of an attendance list, by field and caption.
inline QList<db::Field> kqColumns(std::initializer_list<std::pair<const char*, const char*>> f) {
    QList<db::Field> out;
    for (const auto& [name, label] : f)
        out << db::Field{QString::fromUtf8(name), QString::fromUtf8(label)};
    return out;
}

// Whether the machine has a printer the list report can go to; a test
// installs its own answer.
bool havePrinter();
void setHavePrinter(std::function<bool()> f);

} // namespace attendance_ui
