// Data sets: named SQL with bound parameters, fixed field lists, a current row, writes to their table, and a table model over them.
#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

#include "common/db/db.h"

namespace db {

class DataSetModel;

// A field of a data set's fixed list: the column name and the label grids show.
struct Field {
    QString name;
    QString label; // empty: the grid shows the name
};

// A named query over one connection, the way the windows use one: they give
// it new SQL text and parameters, reopen it, walk its rows through a current
// row, and append, change or delete rows of its one table. The rows are read
// whole on open (a static cursor); a grid bound to model() follows every
// reopen and every change.
class DataSet : public QObject {
    Q_OBJECT
public:
    DataSet(Db& db, const QString& name, QObject* parent = nullptr);
    ~DataSet() override;

    Db& database() const { return *db_; }
    void setDatabase(Db& db) { db_ = &db; }

    // The SQL text and its bound parameters (":name").
    void setSql(const QString& sql, const Params& params = {});
    QString sql() const { return sql_; }
    const Params& params() const { return params_; }
    void setParam(const QString& name, const QVariant& v) { params_.insert(name, v); }

    // A fixed field list: whatever the SQL selects, only these columns are
    // read (a missing one reads as null), in this order, with these labels.
    void setFields(const QList<Field>& fields);
    const QList<Field>& fields() const { return fields_; }
    bool hasFixedFields() const { return fixed_; }
    // Fields that grids leave out (passwords, rights strings).
    void setHiddenFields(const QStringList& names) { hidden_ = names; }
    const QStringList& hiddenFields() const { return hidden_; }
    QString label(const QString& field) const;

    // The table that append / edit / remove write, and its key columns.
    void setTable(const QString& table, const QStringList& keyColumns);
    QString table() const { return table_; }
    // For a set over a view, whose rows no one table owns: edit and remove
    // hand the current row (and the changes) to the writer instead of
    // writing table(). The writer throws DbError when it wrote nothing.
    struct Writer {
        std::function<void(Db&, const QVariantMap& row, const QVariantMap& values)> edit;
        std::function<void(Db&, const QVariantMap& row)> remove;
    };
    void setWriter(Writer w) { writer_ = std::move(w); }

    // Runs the SQL; throws DbError and leaves the set closed and empty.
    void open();
    // Runs the SQL; on failure hands the error to the error reporter (the
    // user interface installs one that shows the data layer's error box) and
    // returns false.
    bool tryOpen();
    using ErrorReporter = std::function<void(const DbError&)>;
    static void setErrorReporter(ErrorReporter r);
    void close();
    bool isOpen() const { return open_; }
    // setSql + open in one step.
    void reopen(const QString& sql, const Params& params = {});
    void refresh() { open(); }

    int rowCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    int currentRow() const { return cur_; }
    void setCurrentRow(int row);
    bool first() {
        setCurrentRow(rows_.isEmpty() ? -1 : 0);
        return !rows_.isEmpty();
    }
    bool next();
    bool atEnd() const { return cur_ < 0 || cur_ >= rowCount(); }
    // Moves to the first row whose column equals v (compared as trimmed text).
    bool locate(const QString& column, const QVariant& v);

    QStringList columnNames() const { return columns_; }
    int columnIndex(const QString& name) const;
    // Values of the current row; an unknown column reads as null.
    QVariant value(const QString& column) const;
    QString text(const QString& column) const { return value(column).toString().trimmed(); }
    QVariant value(int row, const QString& column) const;
    QVariantMap rowMap(int row) const;
    QVariantMap currentMap() const { return rowMap(cur_); }

    // Inserts a row into table() and makes it current. Throws DbError.
    void append(const QVariantMap& values);
    // Updates the current row's columns in table(), by its key. Throws DbError,
    // with rowGoneText() when no row has the key any more.
    void edit(const QVariantMap& values);
    // Deletes the current row from table(), by its key. Throws DbError, with
    // rowGoneText() (the row stays in the set) when no row had the key.
    void remove();

    DataSetModel* model();

Q_SIGNALS:
    void currentRowChanged(int row);
    // After every open / close / reopen: the rows are new.
    void reset();
    void rowChanged(int row);
    // Around a row joining or leaving the set: every model over it (a grid
    // with its own column list has a model of its own) follows.
    void rowAboutToBeInserted(int row);
    void rowInserted();
    void rowAboutToBeRemoved(int row);
    void rowRemoved();

private:
    Params keyOf(int row) const;
    QString keyWhere() const;

    Db* db_;
    QString sql_;
    Params params_;
    QList<Field> fields_;
    bool fixed_ = false;
    QStringList hidden_;
    QString table_;
    QStringList keys_;
    Writer writer_;
    QStringList columns_;
    QList<QVariantList> rows_;
    int cur_ = -1;
    bool open_ = false;
    DataSetModel* model_ = nullptr;
};

// The grid side of a data set: columns are its fields (hidden ones left out),
// headers its labels. Read-only; windows change rows through the data set.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet* ds);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    QString columnName(int section) const;
    // A grid's own column list (names and titles), in place of the fields.
    void setColumns(const QList<Field>& columns);
    // Shows a column's values through f (e.g. a password as "******").
    void setDisplay(const QString& column, std::function<QString(const QVariant&)> f);

private:
    void rebuild();
    DataSet* ds_;
    QList<Field> cols_;
    bool own_ = false;
    QHash<QString, std::function<QString(const QVariant&)>> display_;
};

// Value as shown in grids: numbers of money columns as they come, dates as text.
QString displayText(const QVariant& v);

} // namespace db
