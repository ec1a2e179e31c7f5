// Layout helpers of the card service windows: labelled fields on a grid, and a row of named
// buttons.
#pragma once
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "common/ui/widgets.h"

namespace cards {

// Labelled fields on a grid, `columns` label / field pairs to a row, in the
// order they are added.
class FieldGrid {
public:
    FieldGrid(QWidget* panel, QGridLayout* grid, int columns)
        : panel_(panel), grid_(grid), columns_(columns) {}
    void add(QWidget* w, const char* name, const QString& label) {
        w->setObjectName(QString::fromLatin1(name));
        grid_->addWidget(new QLabel(label, panel_), n_ / columns_, (n_ % columns_) * 2);
        grid_->addWidget(w, n_ / columns_, (n_ % columns_) * 2 + 1);
        ++n_;
    }
    QLineEdit* edit(const char* name, const QString& label) {
        auto* e = new QLineEdit(panel_);
        add(e, name, label);
        return e;
    }
    // The next free row (for a widget across the whole grid).
    int nextRow() {
        n_ = (n_ + columns_ - 1) / columns_ * columns_ + columns_;
        return n_ / columns_ - 1;
    }

private:
    QWidget* panel_;
    QGridLayout* grid_;
    int columns_;
    int n_ = 0;
};

// A row of buttons, each named as the system names it and connected to its
// handler.
template <class W> class ButtonRow {
public:
    ButtonRow(W* window, QHBoxLayout* bar) : w_(window), bar_(bar) {}
    QPushButton* add(const char* name, const QString& text, void (W::*handler)()) {
        QPushButton* b = ui::namedButton(w_, name, text);
        bar_->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, w_, handler);
        return b;
    }

private:
    W* w_;
    QHBoxLayout* bar_;
};

} // namespace cards
