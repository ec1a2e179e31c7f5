// What the back store's query windows share: their controls, list loading that keeps the list on
// failure, column widths.
#include "stockroom/reports/report_widgets_ui.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"

namespace stockroom::reports {

QLineEdit* edit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QLineEdit* upperEdit(QWidget* parent, const char* name) {
    QLineEdit* e = edit(parent, name);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const QString up = t.toUpper();
        if (up == t)
            return;
        const int pos = e->cursorPosition();
        e->setText(up);
        e->setCursorPosition(pos);
    });
    return e;
}

QComboBox* combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setEditText(QString());
    return c;
}

QDateEdit* date(QWidget* parent, const char* name) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    return d;
}

QToolButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    return b;
}

QLabel* label(QWidget* parent, const QString& text, const char* name) {
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

bool reopenOrKeep(db::DataSet* ds, const BoundSql& q, QWidget* parent) {
    const bool wasOpen = ds->isOpen();
    const QString oldSql = ds->sql();
    const db::Params oldParams = ds->params();
    try {
        ds->reopen(q.sql, q.params);
        return true;
    } catch (const db::DbError& e) {
        ui::showDbError(e, parent);
    }
    // The list shows again what it showed before.
    if (wasOpen) {
        try {
            ds->reopen(oldSql, oldParams);
        } catch (const db::DbError&) {
        }
    }
    return false;
}

void setWidths(QTableView* grid, const std::function<int(int column)>& width) {
    if (!grid->model())
        return;
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        grid->setColumnWidth(c, width(c));
}

QString cell(const db::DataSet* ds, int row, int column) {
    const QStringList cols = ds->columnNames();
    if (column < 0 || column >= cols.size() || row < 0 || row >= ds->rowCount())
        return {};
    return db::displayText(ds->value(row, cols[column]));
}

bool tryRead(const std::function<void()>& f, QWidget* parent) {
    try {
        f();
        return true;
    } catch (const db::DbError& e) {
        ui::showDbError(e, parent);
        return false;
    }
}

} // namespace stockroom::reports
