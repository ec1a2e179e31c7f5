// Small widget builders both programs share (a push button carrying its system name as object
// name).
#pragma once
#include <QPushButton>
#include <QString>
#include <QToolBar>
#include <QToolButton>

namespace ui {

// A push button carrying its system name as object name. It is never the
// dialog's default button, so Enter in a field moves on instead of pressing it.
inline QPushButton* namedButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// A tool button carrying its system name as object name, added to the bar.
inline QToolButton* namedToolButton(QToolBar* bar, const char* name, const QString& text) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    bar->addWidget(b);
    return b;
}

} // namespace ui
