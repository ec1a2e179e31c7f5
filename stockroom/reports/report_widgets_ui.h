// What the back store's query windows share: their controls, list loading that keeps the list on
// failure, column widths.
#pragma once
#include <QString>
#include <QStringList>

#include <functional>

#include "stockroom/reports/document_queries.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class QWidget;

namespace db {
class DataSet;
}
namespace ui {
class ReportResult;
}

namespace stockroom::reports {

QLineEdit* edit(QWidget* parent, const char* name);
// An edit whose text is turned into upper case as it is typed.
QLineEdit* upperEdit(QWidget* parent, const char* name);
// An editable combo box with the given entries.
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items = {});
QDateEdit* date(QWidget* parent, const char* name);
QToolButton* button(QWidget* parent, const char* name, const QString& text,
                    const QString& hint = {});
QLabel* label(QWidget* parent, const QString& text, const char* name = nullptr);

// Reopens the list on the query that a button or a click asks for; a failure
// is shown (ui::showPressedDbError) and the list keeps what it showed, without
// reading it again (the server may be gone). True when the new rows are in.
bool reopenOrKeep(db::DataSet* ds, const BoundSql& q, QWidget* parent);
// The same as the window's run of its result (ui::ReportResult::run): a list
// kept past a failure is marked as the run's before.
bool reopenOrKeep(db::DataSet* ds, const BoundSql& q, ui::ReportResult& result);

// Runs emptied() whenever the list's set is closed (a read that failed and
// left no rows, the window closing), so that what the window shows of the
// list, its count line or its totals, goes with it: no count stands over an
// empty list. While reopenOrKeep reloads the list, only its outcome counts.
void whenClosed(db::DataSet* ds, std::function<void()> emptied);

// Column widths by 0-based column; every title centred.
void setWidths(QTableView* grid, const std::function<int(int column)>& width);

// The text of a cell of the data set's row by column position.
QString cell(const db::DataSet* ds, int row, int column);

// Runs f; a database error is shown and false returned.
bool tryRead(const std::function<void()>& f, QWidget* parent);

// The header conditions both document queries offer: the party label with
// its three lists at one place, the transfer panel, the two dates.
struct HeaderControls {
    QLabel* label;
    QComboBox *suppliers, *customers, *departments;
    QWidget* transfer;
    QComboBox *in, *out;
    QDateEdit *from, *to;
};
// The transfer panel: "调入仓库：" in, "调出仓库：" out.
QWidget* transferPanel(QWidget* parent, QComboBox** in, QComboBox** out);
// Fills the lists once: partners, departments, and the warehouses into the
// transfer lists and `moreWarehouses`.
void fillLists(db::Db& db, const HeaderControls& c, const QList<QComboBox*>& moreWarehouses,
               QWidget* parent);
// Shows the label and the one list (or the transfer panel) of the kind.
void showFor(const HeaderControls& c, const QueryKind& k);
// The conditions as entered; only the list shown for the kind is read.
HeaderConditions readConditions(const HeaderControls& c, const QueryKind& k, const QString& number);

} // namespace stockroom::reports
