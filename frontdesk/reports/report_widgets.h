// Small builders and helpers of the report windows: named fields, Enter as Tab, type-ahead pick
// lists, running a selection.
#pragma once
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <functional>
#include <optional>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/report_read_ui.h"
#include "common/ui/widgets.h"
#include "frontdesk/reports/report_queries.h"

namespace reports_ui {

inline QLineEdit* edit(QWidget* parent, const char* name, bool readOnly = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}

inline QDateEdit* datePicker(QWidget* parent, const char* name) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

inline QComboBox* choice(QWidget* parent, const char* name, const QStringList& items,
                         bool editable = false) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    c->addItems(items);
    return c;
}

inline QTableView* grid(QWidget* parent, const char* name) {
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

// Captioned fields laid out in rows of `perRow`.
class Fields {
public:
    Fields(QWidget* parent, int perRow)
        : parent_(parent), perRow_(perRow), layout_(new QGridLayout) {}
    template <class W> W* add(const QString& caption, W* w) {
        const int r = n_ / perRow_, c = (n_ % perRow_) * 2;
        layout_->addWidget(new QLabel(caption, parent_), r, c);
        layout_->addWidget(w, r, c + 1);
        ++n_;
        return w;
    }
    QGridLayout* layout() const { return layout_; }

private:
    QWidget* parent_;
    int perRow_;
    QGridLayout* layout_;
    int n_ = 0;
};

// Moves the focus on from w as the Tab key does.
inline void tab(QWidget* w) {
    QKeyEvent t(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &t);
}

// Enter moves the focus on as Tab does, in every field of the window that
// does not take Enter itself.
class EnterAsTab : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || qobject_cast<QAbstractItemView*>(w) || w->property("entersItself").toBool())
            return false;
        tab(w);
        return true;
    }
};
inline void enterAsTab(QWidget* window) {
    auto* f = new EnterAsTab(window);
    for (QWidget* w : window->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QDateEdit*>(w))
            w->installEventFilter(f);
}

// A type-ahead pick list on a field: every change reloads the list through
// `load` (with the trimmed text) and shows it when it has rows; Up and Down
// move its current row; Enter (or a double-click) takes the row through
// `take` and hides the list. An empty field hides it.
class TypeAhead : public QObject {
public:
    using Load = std::function<void(db::DataSet*, const QString&)>;
    using Take = std::function<void(const QVariantMap&)>;
    TypeAhead(QLineEdit* field, db::DataSet* ds, QTableView* list, Load loader, Take taker)
        : QObject(field), field_(field), ds_(ds), list_(list), load_(std::move(loader)),
          take_(std::move(taker)) {
        field->setProperty("entersItself", true);
        field->installEventFilter(this);
        list->hide();
        QObject::connect(field, &QLineEdit::textEdited, this, [this](const QString&) { reload(); });
        QObject::connect(list, &QTableView::doubleClicked, this,
                         [this](const QModelIndex&) { take(); });
    }
    void reload() {
        const QString t = field_->text().trimmed();
        if (t.isEmpty() && !loadEmpty) {
            list_->hide();
            return;
        }
        try {
            load_(ds_, t);
        } catch (const std::exception& e) {
            ui::showDbError(e, field_->window());
            return;
        }
        list_->setVisible(!ds_->isEmpty());
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (!list_->isVisible())
            return enterMoves(k);
        if (ui::moveCurrentRow(ds_, k->key()))
            return true;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            take();
            return enterMoves(k, true);
        }
        return false;
    }
    void take() {
        if (ds_->isEmpty() || ds_->currentRow() < 0)
            return;
        take_(ds_->currentMap());
        list_->hide();
    }
    // The list the field serves now (a field whose list depends on a kind).
    void setTarget(db::DataSet* ds, QTableView* list) {
        if (list_ != list)
            list_->hide();
        ds_ = ds;
        list_ = list;
    }
    QWidget* next = nullptr; // where Enter moves the focus
    bool loadEmpty = false;  // an empty field loads (and shows) the list as well

private:
    bool enterMoves(QKeyEvent* k, bool taken = false) {
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        if (next)
            next->setFocus();
        else if (!taken)
            tab(field_);
        return true;
    }
    QLineEdit* field_;
    db::DataSet* ds_;
    QTableView* list_;
    Load load_;
    Take take_;
};

// Reopens the set on the selection, a list a click or a button asks for beside
// the window's result; false with the error shown (the set keeps its rows and
// its selection, so the window shows what it showed).
inline bool run(db::DataSet* ds, const frontdesk::reports::Query& q, QWidget* parent) {
    try {
        ds->reopenKeeping(q.sql, q.params);
        return true;
    } catch (const std::exception& e) {
        ui::showPressedDbError(e, parent);
        return false;
    }
}

// The same as the window's run of its result (ui::ReportResult::run).
inline bool run(db::DataSet* ds, const frontdesk::reports::Query& q, ui::ReportResult& result) {
    return result.run([&] { ds->reopenKeeping(q.sql, q.params); });
}

// Reads the rows of the result not read yet (a printout takes every row);
// false with the error shown.
inline bool readAll(db::DataSet* ds, QWidget* parent) {
    try {
        ds->fetchAll();
        return true;
    } catch (const std::exception& e) {
        ui::showPressedDbError(e, parent);
        return false;
    }
}

// Reopens the set on the selection and adds up the kind totals of every line of its result, read
// or not, at one moment, as the window's run of its result. Summing a long range reads every line
// in SQL: the window shows the first rows, with the total fields empty, before that. None, with
// the error shown once the read has ended, when either fails; a list that cannot be read keeps
// the rows it showed.
inline std::optional<frontdesk::reports::KindTotals>
runWithKindTotals(db::DataSet* ds, const frontdesk::reports::Query& q, const QString& amountColumn,
                  std::initializer_list<QLineEdit*> totalFields, ui::ReportResult& result,
                  QWidget* parent) {
    std::optional<frontdesk::reports::KindTotals> totals;
    result.runAtOneMoment(ds->database(), [&] {
        ds->reopenKeeping(q.sql, q.params);
        result.replaced();
        for (QLineEdit* e : totalFields)
            e->clear();
        parent->repaint();
        totals = frontdesk::reports::kindTotals(*ds, amountColumn);
    });
    return totals;
}

inline QList<QVariantMap> rowsOf(db::DataSet* ds) {
    QList<QVariantMap> out;
    for (int r = 0; r < ds->rowCount(); ++r)
        out.append(ds->rowMap(r));
    return out;
}

} // namespace reports_ui
