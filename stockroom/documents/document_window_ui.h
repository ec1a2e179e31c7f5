// What the price adjustment, transfer and return windows share: grids over rows, pick lists, the
// date box, the close question.
#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

#include "common/db/db.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace db {
class DataSet;
}

namespace stockroom {

struct GridColumn {
    QString name;
    QString title;
    int width = 0; // 0: the grid's default
    bool hidden = false;
};

// Paints a grid as the lists are painted (CurrentRowDelegate): cells by the
// parity of their top in `odd` or `even`, ruled in green, and the rows whose
// key (keyOf a row) is the current row's marked, with `currentText`.
void paintRows(QTableView* grid, std::function<QString(int row)> keyOf, const QColor& odd,
               const QColor& even, const QColor& currentText);
// The same, the key the trimmed texts of `keyColumns`, joined.
void paintRows(QTableView* grid, const QList<int>& keyColumns, const QColor& odd,
               const QColor& even, const QColor& currentText);
// The same in blue.
void paintRows(QTableView* grid, const QList<int>& keyColumns, const QColor& odd,
               const QColor& even);
// The same in the entry windows' colours, the key named by fields of `columns`.
void paintDocumentRows(QTableView* grid, const QList<GridColumn>& columns,
                       const QStringList& keyFields, const QColor& currentText);

// A read-only grid with whole-row selection over rows of a rule.
QTableView* makeRowsGrid(QWidget* parent, const QString& objectName,
                         const QList<GridColumn>& columns);
// Shows rows (numbers in their shortest decimal form); the current row
// stays where it was when there still is one.
void fillRowsGrid(QTableView* grid, const QList<GridColumn>& columns,
                  const QList<QVariantMap>& rows);
// A read-only grid with whole-row selection over a data set's rows (a long
// list the set reads in batches): the columns with their widths, shown as
// fillRowsGrid shows them. The columns name the set's columns; the set may
// read more.
QTableView* makeSetGrid(QWidget* parent, const QString& objectName,
                        const QList<GridColumn>& columns, db::DataSet* ds);
// Reads the set anew with sql (closed for an empty one); the current row
// stays where it was when there still is one, a batch read on to reach it.
// Throws DbError.
void reopenKeepingRow(db::DataSet* ds, const QString& sql, const db::Params& params);
// The rows the set has read, as maps.
QList<QVariantMap> rowsRead(const db::DataSet* ds);
// The current row of the grid, -1 for none.
int currentGridRow(QTableView* grid);
// The pop-up menu 删除 / 清除 / 刷新 of a lines grid.
void addLinesMenu(QTableView* grid, const std::function<void()>& del,
                  const std::function<void()>& clear, const std::function<void()>& refresh);

// Pick lists: warehouse names, employee names (the administrator included),
// payment ways. A list that cannot be read is empty: the name can be typed.
QStringList warehouseNames(db::Db& db);
QStringList employeeNames(db::Db& db);
QStringList paymentNames(db::Db& db);
// Refills the entries of an editable combo box and keeps its text.
void setComboItems(QComboBox* box, const QStringList& items);

// The date box: read-only text "yyyy-mm-dd"; entering it shows the month
// calendar below it (hint "双击选中日期"); a double click there puts the date
// into the box and hides the calendar, leaving the calendar hides it.
QLineEdit* makeDateBox(QWidget* parent, const QString& objectName);
// A number box whose typed letters are turned to upper case.
void upperCaseTyping(QLineEdit* edit);

class DocumentNumber;
// The close question of a window with unsaved lines; true on OK.
bool confirmDropUnsaved(QWidget* parent);
// When the document in progress (not saved) has lines: the close question,
// and on OK its lines deleted. False when the user keeps the window open.
// The lines of a number another workstation took stay its own
// (DocumentNumber::own).
bool dropUnsavedLines(QWidget* parent, DocumentNumber& number);
// 删除: the question about the line's goods, then the line deleted on Yes.
void deletePickedLine(QWidget* parent, DocumentNumber& number, const QVariantMap& line);
// 清除: every line of the unsaved document deleted, no question.
void clearPickedLines(QWidget* parent, DocumentNumber& number);

// Controls of these windows: a line edit, an editable combo box, a button
// (with its hint).
QLineEdit* makeEdit(QWidget* parent, const char* name, bool readOnly);
QComboBox* makeCombo(QWidget* parent, const char* name);
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint = {});

struct PrintForm;
// Prints the form on the default printer; a printer that fails is said.
void printDocumentForm(const QString& jobName, const PrintForm& form);

// A save's or a line's message, shown through showmsg; a refusal by the
// database of a kind the data layer words itself (another program's lock)
// in the data layer's words.
void showOutcome(int msgkind, const QString& message,
                 db::DbError::Kind kind = db::DbError::Kind::Other);

} // namespace stockroom
