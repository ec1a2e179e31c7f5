// What the back store's query windows share: their controls, list loading that keeps the list on
// failure, column widths.
#include "stockroom/reports/report_widgets_ui.h"
#include "stockroom/documents/document_window_ui.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/report_read_ui.h"

namespace stockroom::reports {

// Builds the named controls of the query windows, reloads their lists and turns the entered
// conditions into a HeaderConditions. The control makers give each widget to the parent passed in,
// which then owns it. A reload goes through reopenOrKeep, which raises a flag on the ListShown
// object under the data set, so callbacks registered with whenClosed wait for the outcome. showFor
// and readConditions both choose by the party of a QueryKind, so a window must pass them the same
// kind, or a hidden list is read.
QLineEdit* edit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QLineEdit* upperEdit(QWidget* parent, const char* name) {
    QLineEdit* e = edit(parent, name);
    // textEdited fires for typing but not for setText, so the replacement below does not call this
    // handler again.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const QString up = t.toUpper();
        if (up == t)
            return;
        // setText moves the cursor to the end. Typing "b" inside "AC" gives "AbC" with the cursor
        // at 2, and putting it back at 2 lets typing go on before the "C".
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
    // Free text may be typed as a condition; without NoInsert, pressing Enter would add it to the
    // entries.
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

namespace {
// What a list's window shows of it beside the grid, emptied when the list's
// set is closed; a reload that may still bring the rows back (reopenOrKeep)
// is waited for.
class ListShown : public QObject {
public:
    // Being a child of the data set, the object is deleted with it and is found again by its
    // object name, so no window has to keep a pointer.
    explicit ListShown(db::DataSet* ds) : QObject(ds), ds_(ds) {
        setObjectName(QStringLiteral("listShown"));
        connect(ds, &db::DataSet::reset, this, [this] {
            if (!reloading)
                check();
        });
    }
    // Does nothing while the set is open, even with no rows: an empty result is still a result,
    // and its count line stays.
    void check() const {
        if (!ds_->isOpen())
            for (const auto& f : emptied)
                f();
    }
    QList<std::function<void()>> emptied;
    bool reloading = false;

private:
    db::DataSet* ds_;
};

ListShown* shownOf(db::DataSet* ds) {
    // The class has no Q_OBJECT, so the lookup goes by name and the cast is unchecked; no other
    // direct child of a data set may be called "listShown".
    return static_cast<ListShown*>(
        ds->findChild<QObject*>(QStringLiteral("listShown"), Qt::FindDirectChildrenOnly));
}
} // namespace

namespace {
// Runs reopen() with what the window shows beside the list waiting for its outcome.
bool reloadShown(db::DataSet* ds, const std::function<bool()>& reopen) {
    ListShown* shown = shownOf(ds);
    if (shown)
        shown->reloading = true;
    const bool ok = reopen();
    if (shown) {
        shown->reloading = false;
        // Resets during the reload were skipped, so the state is tested once here: an open set
        // leaves the callbacks alone, a closed one runs them.
        shown->check();
    }
    return ok;
}
} // namespace

bool reopenOrKeep(db::DataSet* ds, const BoundSql& q, QWidget* parent) {
    return reloadShown(ds, [&] {
        try {
            ds->reopenKeeping(q.sql, q.params);
            return true;
        } catch (const db::DbError& e) {
            ui::showPressedDbError(e, parent);
            return false;
        }
    });
}

bool reopenOrKeep(db::DataSet* ds, const BoundSql& q, ui::ReportResult& result) {
    return reloadShown(ds, [&] { return result.run([&] { ds->reopenKeeping(q.sql, q.params); }); });
}

// The first call for a set creates its ListShown and later calls append to it, so callbacks run in
// the order they were registered. Registering runs nothing, even if the set is closed already.
void whenClosed(db::DataSet* ds, std::function<void()> emptied) {
    ListShown* shown = shownOf(ds);
    if (!shown)
        shown = new ListShown(ds);
    shown->emptied << std::move(emptied);
}

void setWidths(QTableView* grid, const std::function<int(int column)>& width) {
    // The column count comes from the model, so the grid must be bound before its widths are set;
    // otherwise the call has no effect.
    if (!grid->model())
        return;
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        grid->setColumnWidth(c, width(c));
}

// A position outside the set gives an empty string, so a row of -1 needs no test by the caller.
// With three columns, column 2 is the last one that yields text.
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

QWidget* transferPanel(QWidget* parent, QComboBox** in, QComboBox** out) {
    auto* panel = new QWidget(parent);
    panel->setObjectName("Panel3");
    auto* l = new QHBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    *in = combo(panel, "t_in");
    *out = combo(panel, "t_out");
    l->addWidget(label(panel, QStringLiteral("调入仓库：")));
    l->addWidget(*in);
    l->addWidget(label(panel, QStringLiteral("调出仓库：")));
    l->addWidget(*out);
    return panel;
}

// Entries are appended, so a second call would double them. A database error ends the filling
// where it happens: if sectionNames fails, both partner lists are filled but the departments and
// warehouses are not.
void fillLists(db::Db& db, const HeaderControls& c, const QList<QComboBox*>& moreWarehouses,
               QWidget* parent) {
    tryRead(
        [&] {
            const QStringList guests = guestNames(db);
            c.suppliers->addItems(guests);
            c.customers->addItems(guests);
            c.departments->addItems(sectionNames(db));
            const QStringList houses = warehouseNames(db);
            for (QComboBox* w : QList<QComboBox*>{c.in, c.out} + moreWarehouses)
                w->addItems(houses);
        },
        parent);
}

void showFor(const HeaderControls& c, const QueryKind& k) {
    c.label->setText(k.partyLabel);
    c.label->setVisible(!k.partyLabel.isEmpty());
    c.suppliers->setVisible(k.party == PartyList::Suppliers);
    c.customers->setVisible(k.party == PartyList::Customers);
    c.departments->setVisible(k.party == PartyList::Departments);
    c.transfer->setVisible(k.party == PartyList::Transfer);
}

HeaderConditions readConditions(const HeaderControls& c, const QueryKind& k,
                                const QString& number) {
    // approved keeps its default of true, as no control here holds it; a window offering that
    // choice sets it on the returned value. For the kinds with no party list or with the transfer
    // panel, party stays empty.
    HeaderConditions h;
    h.number = number;
    if (k.party == PartyList::Suppliers)
        h.party = c.suppliers->currentText();
    else if (k.party == PartyList::Customers)
        h.party = c.customers->currentText();
    else if (k.party == PartyList::Departments)
        h.party = c.departments->currentText();
    h.inWarehouse = c.in->currentText();
    h.outWarehouse = c.out->currentText();
    h.from = c.from->date();
    h.to = c.to->date();
    return h;
}

} // namespace stockroom::reports
