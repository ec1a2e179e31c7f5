// What the price adjustment, transfer and return windows share: grids over rows, pick lists, the
// date box, the close question.
#include "stockroom/documents/document_window_ui.h"

#include "stockroom/documents/list_grid_ui.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextCharFormat>

#include "common/db/dataset.h"
#include "common/print/printer_ui.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "stockroom/documents/adjust_transfer.h"
#include "stockroom/documents/document_number_ui.h"
#include "stockroom/documents/document_print.h"
#include "stockroom/documents/share_class_ui.h"
#include "stockroom/documents/stock_documents.h"

namespace stockroom {

namespace {

// Builds the grids, boxes and buttons of the document windows and carries out their line commands.
// A grid is filled either from rows in memory (makeRowsGrid, then fillRowsGrid) or from a data set
// (makeSetGrid, then reopenKeepingRow); both kinds format cells through cellText, and a refresh
// tries to keep the current row. The paintRows functions are called on a grid that already has its
// model. Line commands work on the document number passed in and delete only while its own()
// holds. Database errors are shown or passed over here, not thrown to the window.
const QStringList kNumbers{
    "goods_num",     "goods_price", "goods_sale", "goods_share",      "je",
    "je1",           "je2",         "ce",         "goods_je",         "goods_je2",
    "store_num",     "store_price", "store_sale", "purchase_kindnum", "purchase_sumnum",
    "purchase_money"};

// A cell as the grids show it: numbers in their shortest decimal form, text trimmed.
QString cellText(const QString& column, const QVariant& v) {
    // A number column missing from kNumbers is shown as plain trimmed text, so a new one must be
    // added there. NULL in a text column gives an empty cell.
    return kNumbers.contains(column) ? valueText(v)
                                     : (v.isNull() ? QString() : v.toString().trimmed());
}

// The columns' widths (0: the grid's default) and which are hidden.
void sizeColumns(QTableView* grid, const QList<GridColumn>& columns) {
    // Columns are matched by position, so the list must be in the model's order.
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].width > 0)
            grid->setColumnWidth(i, columns[i].width);
        grid->setColumnHidden(i, columns[i].hidden);
    }
}

// The query must name its column "name".
QStringList names(db::Db& db, const QString& sql) {
    QStringList out;
    try {
        for (const QVariantMap& r : db.select(sql))
            out << r.value("name").toString().trimmed();
    } catch (const db::DbError&) {
        // A help only: the name can still be typed.
    }
    return out;
}

// Shows the calendar under the date box while the box has the focus.
class DateBoxFilter : public QObject {
public:
    // The box owns the filter, so the filter goes when the box does.
    DateBoxFilter(QLineEdit* box, QCalendarWidget* cal) : QObject(box), box_(box), cal_(cal) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == box_ && e->type() == QEvent::FocusIn) {
            // An empty or unreadable date leaves the calendar's selection as it was.
            const QDate d = QDate::fromString(box_->text(), QStringLiteral("yyyy-MM-dd"));
            if (d.isValid())
                cal_->setSelectedDate(d);
            // The calendar belongs to the window, not to the box's parent, so the point below the
            // box is converted to the calendar's parent. raise() puts it above widgets that would
            // cover it.
            cal_->move(box_->mapTo(cal_->parentWidget(), QPoint(0, box_->height())));
            cal_->raise();
            cal_->show();
        } else if (o == cal_ && e->type() == QEvent::FocusOut) {
            cal_->hide();
        }
        // The events are only watched; box and calendar still handle them.
        return false;
    }

private:
    QLineEdit* box_;
    QCalendarWidget* cal_;
};

} // namespace

// Needs a grid that has its model: the selection model connected below does not exist before, and
// setting another model later would replace it. The grid owns the delegate, since setItemDelegate
// does not take it over.
void paintRows(QTableView* grid, std::function<QString(int row)> keyOf, const QColor& odd,
               const QColor& even, const QColor& currentText) {
    auto* d = new CurrentRowDelegate(
        odd, even, QColor(0, 128, 0), keyOf,
        [grid, keyOf] {
            const int row = currentGridRow(grid);
            // Without a current row the key is empty.
            return row < 0 ? QString() : keyOf(row);
        },
        grid);
    d->setCurrentText(currentText);
    grid->setItemDelegate(d);
    // The mark follows the current row.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged,
                     grid->viewport(), [grid] { grid->viewport()->update(); });
}

// The key is the joined display text of the key columns, so rows that show the same values there
// are marked together with the current one.
void paintRows(QTableView* grid, const QList<int>& keyColumns, const QColor& odd,
               const QColor& even, const QColor& currentText) {
    paintRows(
        grid,
        [grid, keyColumns](int row) {
            QString key;
            for (int c : keyColumns)
                key += grid->model()->index(row, c).data().toString().trimmed();
            return key;
        },
        odd, even, currentText);
}

void paintRows(QTableView* grid, const QList<int>& keyColumns, const QColor& odd,
               const QColor& even) {
    paintRows(grid, keyColumns, odd, even, Qt::blue);
}

// Turns field names into column positions; a name that is not among the columns is passed over.
void paintDocumentRows(QTableView* grid, const QList<GridColumn>& columns,
                       const QStringList& keyFields, const QColor& currentText) {
    QList<int> keys;
    for (const QString& f : keyFields)
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].name == f)
                keys << i;
    paintRows(grid, keys, QColor(238, 219, 233), QColor(252, 250, 235), currentText);
}

QTableView* makeRowsGrid(QWidget* parent, const QString& objectName,
                         const QList<GridColumn>& columns) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(objectName);
    auto* model = new QStandardItemModel(0, int(columns.size()), grid);
    for (int i = 0; i < columns.size(); ++i)
        model->setHeaderData(i, Qt::Horizontal, columns[i].title);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(20);
    // Widths and hiding apply to existing columns, so this follows setModel.
    sizeColumns(grid, columns);
    return grid;
}

// Only for a grid from makeRowsGrid, whose model the cast relies on, and with the same column
// list.
void fillRowsGrid(QTableView* grid, const QList<GridColumn>& columns,
                  const QList<QVariantMap>& rows) {
    auto* model = static_cast<QStandardItemModel*>(grid->model());
    // Read before the rows are removed, because removing them loses the current row.
    const int keep = currentGridRow(grid);
    model->removeRows(0, model->rowCount());
    for (const QVariantMap& r : rows) {
        QList<QStandardItem*> items;
        for (const GridColumn& c : columns)
            items << new QStandardItem(cellText(c.name, r.value(c.name)));
        model->appendRow(items);
    }
    // The position is kept, not the record: row 4 stays row 4 after a refresh, but falls back to
    // row 0 when only 3 rows remain.
    if (!rows.isEmpty())
        grid->selectRow(keep >= 0 && keep < rows.size() ? keep : 0);
}

// The cast below relies on bindGrid having given the grid a DataSetModel.
QTableView* makeSetGrid(QWidget* parent, const QString& objectName,
                        const QList<GridColumn>& columns, db::DataSet* ds) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(objectName);
    QList<db::Field> fields;
    for (const GridColumn& c : columns)
        fields.append({c.name, c.title});
    ui::bindGrid(grid, ds, fields);
    auto* model = static_cast<db::DataSetModel*>(grid->model());
    for (const GridColumn& c : columns) {
        const QString name = c.name;
        model->setDisplay(name, [name](const QVariant& v) { return cellText(name, v); });
    }
    // Row colours are left to the delegate set by paintRows.
    grid->setAlternatingRowColors(false);
    grid->verticalHeader()->setDefaultSectionSize(20);
    sizeColumns(grid, columns);
    return grid;
}

// An empty query closes the set, which empties the grid.
void reopenKeepingRow(db::DataSet* ds, const QString& sql, const db::Params& params) {
    const int keep = ds->currentRow();
    if (sql.isEmpty()) {
        ds->close();
        return;
    }
    ds->reopen(sql, params);
    // A reopened set may hold only its first rows, so more are fetched until the kept row is there
    // or nothing is left. If the set became shorter than that, the row is not restored.
    while (keep >= ds->rowCount() && ds->canFetchMore())
        ds->fetchMore();
    if (keep >= 0 && keep < ds->rowCount())
        ds->setCurrentRow(keep);
}

// Takes the rows fetched so far and does not fetch the rest.
QList<QVariantMap> rowsRead(const db::DataSet* ds) {
    QList<QVariantMap> out;
    for (int i = 0; i < ds->rowCount(); ++i)
        out << ds->rowMap(i);
    return out;
}

// Gives -1 when no cell is current, also on an empty grid.
int currentGridRow(QTableView* grid) {
    const QModelIndex i = grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void addLinesMenu(QTableView* grid, const std::function<void()>& del,
                  const std::function<void()>& clear, const std::function<void()>& refresh) {
    auto* menu = new QMenu(grid);
    menu->setObjectName(grid->objectName() + "_menu");
    const std::pair<const char*, std::function<void()>> items[] = {
        {"删除", del}, {"清除", clear}, {"刷新", refresh}};
    for (const auto& [caption, f] : items) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        QObject::connect(a, &QAction::triggered, grid, f);
    }
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a table view the point is in viewport coordinates, so it is mapped from the viewport,
    // not from the grid. popup() returns at once, which is why the menu belongs to the grid and
    // outlives the call.
    QObject::connect(
        grid, &QWidget::customContextMenuRequested, grid,
        [grid, menu](const QPoint& p) { menu->popup(grid->viewport()->mapToGlobal(p)); });
}

QStringList warehouseNames(db::Db& db) {
    return names(db, QStringLiteral("SELECT name FROM tbl_houseware ORDER BY houseid"));
}

QStringList employeeNames(db::Db& db) {
    // Every employee, the administrator "管理员" included, as the entry window lists them.
    return names(db, QStringLiteral("SELECT empname AS name FROM tbl_employee ORDER BY empid"));
}

QStringList paymentNames(db::Db& db) {
    return names(db, QStringLiteral("SELECT payname AS name FROM tbl_payment ORDER BY payname"));
}

void setComboItems(QComboBox* box, const QStringList& items) {
    // Adding items to an empty box selects the first one, which would replace what the user typed,
    // so the text is saved and put back. This needs an editable box.
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(text);
}

// The box is read-only, so the user changes the date only through the calendar. The parent must
// already be in its final window, because the calendar is attached to that window here.
QLineEdit* makeDateBox(QWidget* parent, const QString& objectName) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setReadOnly(true);
    auto* cal = new QCalendarWidget(parent->window());
    cal->setObjectName(objectName + "_calendar");
    cal->setToolTip(QStringLiteral("双击选中日期"));
    cal->setWindowFlags(Qt::Widget);
    // Without this the calendar would appear together with the window.
    cal->hide();
    auto* filter = new DateBoxFilter(box, cal);
    box->installEventFilter(filter);
    cal->installEventFilter(filter);
    // A double click on a day (the calendar's activation) takes it.
    QObject::connect(cal, &QCalendarWidget::activated, box, [box, cal](const QDate& d) {
        box->setText(d.toString(QStringLiteral("yyyy-MM-dd")));
        cal->hide();
    });
    return box;
}

// textEdited is sent for typing only, so the setText below does not call this again.
void upperCaseTyping(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
        const QString up = t.toUpper();
        if (up != t) {
            // setText moves the cursor to the end; typing a letter in the middle would otherwise
            // throw the user out of place.
            const int pos = edit->cursorPosition();
            edit->setText(up);
            edit->setCursorPosition(pos);
        }
    });
}

bool confirmDropUnsaved(QWidget* parent) {
    return ui::Messages::question(kShowmsgTitle,
                                  QStringLiteral("有尚未保存的数据，你确定不保存而退出吗？"),
                                  ui::Buttons::OkCancel, parent) == ui::Answer::Ok;
}

// True means the window may close. It asks only when the document has lines but no saved header,
// and false comes only from the user's refusal. A database error is shown and does not hold the
// window open.
bool dropUnsavedLines(QWidget* parent, DocumentNumber& number) {
    if (number.number().isEmpty())
        return true; // no document begun
    db::Db& db = number.db();
    try {
        const QString n = number.refresh();
        if (n.isEmpty() || !documentHasLines(db, number.kind(), n) ||
            documentExists(db, number.kind(), n))
            return true;
        if (!confirmDropUnsaved(parent))
            return false;
        // The lines are removed only while own() holds; otherwise they stay and the window still
        // closes.
        if (number.own())
            clearLines(db, number.kind(), number.number());
    } catch (const db::DbError& err) {
        ui::showDbError(err, parent);
    }
    return true;
}

void deletePickedLine(QWidget* parent, DocumentNumber& number, const QVariantMap& line) {
    // The question naming the goods comes first, and own() is asked only after an answer of 1.
    if (showmsg(4, line.value("goods_name").toString().trimmed()) != 1 || !number.own())
        return;
    try {
        deleteLine(number.db(), number.kind(), number.number(), line.value("goods_id").toString());
    } catch (const db::DbError& err) {
        ui::showDbError(err, parent);
    }
}

// Unlike deletePickedLine, this asks no question before it deletes.
void clearPickedLines(QWidget* parent, DocumentNumber& number) {
    if (!number.own())
        return;
    try {
        clearLines(number.db(), number.kind(), number.number());
    } catch (const db::DbError& err) {
        ui::showDbError(err, parent);
    }
}

QLineEdit* makeEdit(QWidget* parent, const char* name, bool readOnly) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

QComboBox* makeCombo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    return c;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    // In a dialog, Enter typed in a field would otherwise press a button.
    b->setAutoDefault(false);
    return b;
}

// The form is painted on whatever device the printing call supplies; a failure is reported to the
// user and not returned.
void printDocumentForm(const QString& jobName, const PrintForm& form) {
    QString error;
    if (!print::printOnDefault(
            jobName, [&](QPaintDevice& d) { paintForm(d, form); }, &error))
        showmsg(3, error);
}

// An empty message shows nothing, as for a return without lines, and a message kind of 0 is shown
// as kind 1.
void showOutcome(int msgkind, const QString& message, db::DbError::Kind kind) {
    if (!message.isEmpty())
        showmsg(msgkind > 0 ? msgkind : 1, ui::dbErrorText(db::DbError(message, {}, kind)));
}

} // namespace stockroom
