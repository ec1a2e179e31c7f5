// Small builders for the club windows: named edits, buttons and a list over rows the club rules
// return.
#pragma once
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include <utility>

#include "common/base/money.h"
#include "common/ui/grid.h"

namespace club_ui {

inline QLineEdit* edit(QWidget* parent, const char* name, bool readOnly = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}

inline QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

inline QDateEdit* datePicker(QWidget* parent, const char* name) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

// A read-only list of rows (column name, title), whole-row selection; the
// rows stay at hand for the window's commands.
class RowList : public QTableView {
public:
    RowList(QWidget* parent, const char* name, QList<std::pair<QString, QString>> columns)
        : QTableView(parent), columns_(std::move(columns)), model_(new QStandardItemModel(this)) {
        setObjectName(QString::fromLatin1(name));
        setModel(model_);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        // A list keeps rows to work in however small its window is made.
        ui::keepRowsInView(this, 3);
        setRows({});
    }
    void setRows(const QList<QVariantMap>& rows) {
        rows_ = rows;
        model_->clear();
        QStringList titles;
        for (const auto& c : columns_)
            titles << c.second;
        model_->setHorizontalHeaderLabels(titles);
        for (const QVariantMap& r : rows) {
            QList<QStandardItem*> items;
            for (const auto& c : columns_)
                items << new QStandardItem(cellText(r.value(c.first)));
            model_->appendRow(items);
        }
        if (!rows.isEmpty())
            selectRow(0);
    }
    const QList<QVariantMap>& rows() const { return rows_; }
    int current() const {
        const QModelIndex i = currentIndex();
        return i.isValid() ? i.row() : (rows_.isEmpty() ? -1 : 0);
    }
    QVariantMap currentRowMap() const {
        const int r = current();
        return r >= 0 && r < rows_.size() ? rows_.at(r) : QVariantMap();
    }
    // Up and Down from a field move the highlight.
    void move(int step) {
        if (rows_.isEmpty())
            return;
        selectRow(qBound(0, current() + step, int(rows_.size()) - 1));
    }
    static QString cellText(const QVariant& v) {
        if (v.isNull())
            return {};
        // Exact numbers in their shortest form; money columns come back as text.
        bool ok = false;
        const Money m = Money::fromString(v.toString(), &ok);
        if (ok && v.toString().contains(u'.'))
            return shortestText(m);
        return v.toString().trimmed();
    }

private:
    QList<std::pair<QString, QString>> columns_;
    QStandardItemModel* model_;
    QList<QVariantMap> rows_;
};

// Up and Down in `field` move the highlight of `list`; true when the key was
// one of them (the field's event filter then stops it).
inline bool arrowMoves(QObject* field, QObject* o, QEvent* e, RowList* list) {
    if (o != field || e->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    list->move(key == Qt::Key_Down ? 1 : -1);
    return true;
}

} // namespace club_ui
