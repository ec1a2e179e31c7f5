// Data sets: named SQL with bound parameters, fixed field lists, a current row, writes to their
// table, and a table model over them.
#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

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
// whole on open (a static cursor), or in batches for a list that grows with
// the years (setBatches); a grid bound to model() follows every reopen and
// every change.
class DataSet : public QObject {
    Q_OBJECT
public:
    DataSet(Db& db, const QString& name, QObject* parent = nullptr);
    ~DataSet() override;

    // The connection; a set used after its connection object was destroyed
    // stops the program with its name rather than read freed memory.
    Db& database() const;
    void setDatabase(Db& db);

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
    const QStringList& keyColumns() const { return keys_; }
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
    // Opens the set on rows the caller computed, each row's values in
    // `columns` (a missing one reads as null), in that order; no SQL runs.
    void openOn(const QStringList& columns, const QList<QVariantMap>& rows);
    using ErrorReporter = std::function<void(const DbError&)>;
    static void setErrorReporter(ErrorReporter r);
    void close();
    bool isOpen() const { return open_; }
    // setSql + open in one step.
    void reopen(const QString& sql, const Params& params = {});
    // reopen, but a read that fails leaves the set as it was (its SQL, its
    // rows, its current row) and throws DbError: a list whose new selection
    // could not be read goes on showing the one before.
    void reopenKeeping(const QString& sql, const Params& params = {});
    void refresh() { open(); }

    // Reading in batches: open() reads the first `size` rows and the count of
    // the whole result; fetchMore() reads the next batch (each as large as
    // all rows read before it, up to a bound), as a grid scrolled to its end
    // asks; fetchAll() reads the rest in one statement. The rows
    // come in the SQL's own final ORDER BY followed by `uniqueTail` (columns
    // of the result, from code): together they must order every row apart.
    // A further batch reads the rows after the last row read, by its values
    // in those columns, so rows another workstation adds or deletes meanwhile
    // move no row in or out twice; that needs each term to be a column of the
    // result (its name, a table's prefix allowed, or its position), else the
    // batch is read by position. 0 reads whole again.
    void setBatches(int size, const QString& uniqueTail = {});
    bool inBatches() const { return batch_ > 0; }
    bool canFetchMore() const { return open_ && more_; }
    void fetchMore();
    // fetchMore, with a failure handed to the error reporter (the set is
    // closed then); false when it failed.
    bool tryFetchMore();
    void fetchAll();
    // Rows of the whole result, read or not (rowCount() is the rows read),
    // counted in SQL when first asked for after an open; a failure goes to
    // the error reporter (the set is closed) and gives the rows read.
    int totalCount();
    // Aggregates over the whole result, read or not: `expressions` (fixed text
    // over the result's columns, e.g. "COUNT(*)", "SUM(store_num)") as one
    // SQL statement; their values in order. Throws DbError.
    QVariantList aggregate(const QStringList& expressions);
    // The same per group: each row is the `groupBy` column's value followed
    // by the expressions' values, in the group column's order.
    QList<QVariantList> aggregateBy(const QString& groupBy, const QStringList& expressions);

    int rowCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    int currentRow() const { return cur_; }
    void setCurrentRow(int row);
    bool first() {
        setCurrentRow(rows_.isEmpty() ? -1 : 0);
        return !rows_.isEmpty();
    }
    // The next row; in batches, the next batch is read at the end of the rows
    // read, so a walk from first() to atEnd() sees the whole result.
    bool next();
    bool atEnd() const { return cur_ < 0 || cur_ >= rowCount(); }
    // Moves to the first row whose column equals v (compared as trimmed
    // text), reading further batches until it is found.
    bool locate(const QString& column, const QVariant& v);

    QStringList columnNames() const { return columns_; }
    int columnIndex(const QString& name) const;
    // Values of the current row; an unknown column reads as null.
    QVariant value(const QString& column) const;
    // The current row's value as labels show it (displayText), trimmed.
    QString text(const QString& column) const;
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
    // Around a batch joining the rows read.
    void rowsAboutToBeAppended(int first, int last);
    void rowsAppended();

private:
    Params keyOf(int row) const;
    QString keyWhere() const;
    // Makes rows the set's rows, read with those columns, and opens it.
    void hold(QStringList cols, QList<QVariantList> rows, bool more);
    // Reads the SQL's rows and holds them; throws DbError before holding any.
    void read();
    // Reads the rows of q in the set's columns.
    QList<QVariantList> readRows(QSqlQuery& q, QStringList* cols);
    // The first batch, or the next one: after the last row read (see
    // Keyset in dataset.cpp), else by position.
    QList<QVariantList> readBatch(int count, QStringList* cols, bool first);
    // Reads up to n further rows of the result and appends them.
    void readOn(int n);
    // Runs a further read; a failure goes to the error reporter and closes the set.
    bool tryReadOn(const std::function<void()>& read);
    // The SQL without its final ORDER BY, and that clause's list.
    QString baseSql() const;
    QString batchOrder() const;

    Db* db_;
    std::weak_ptr<const void> life_; // the connection object's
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
    int batch_ = 0;     // 0: read whole
    QString tail_;      // the batches' unique order after the SQL's own
    int fetched_ = 0;   // rows of the result read so far (the next offset)
    bool more_ = false; // the last batch was full: more may follow
    int total_ = -1;    // the whole result's count while more_, -1 until counted
    struct Keyset;
    std::unique_ptr<Keyset> keyset_; // the batch order's columns and the last row's values
};

// The grid side of a data set: columns are its fields (hidden ones left out),
// headers its labels. Read-only; windows change rows through the data set.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // A grid's model belongs to the grid (parent), the set's own to the set.
    explicit DataSetModel(DataSet* ds, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    DataSet* dataSet() const { return ds_; }
    QString columnName(int section) const;
    // A grid's own column list (names and titles), in place of the fields.
    void setColumns(const QList<Field>& columns);
    // Shows a column's values through f (e.g. a password as "******").
    void setDisplay(const QString& column, std::function<QString(const QVariant&)> f);

private:
    void rebuild();
    QPointer<DataSet> ds_; // a grid's model may outlive its set by a moment
    QList<Field> cols_;
    bool own_ = false;
    QHash<QString, std::function<QString(const QVariant&)>> display_;
};

// A value as grids and labels show it, the same on every engine: a figure
// (money, a quantity, a rate) as its plain decimal without trailing zeros
// and never in exponent form ("1", "4053.6", "0.0001"), dates as text.
// Exact decimals (NUMERIC) come from the server as text with their column's
// scale ("1.0000"); a data set keeps them as that plain text (see readRows),
// so value() reads the same on both engines as well.
QString displayText(const QVariant& v);

} // namespace db
