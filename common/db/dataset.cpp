// Data sets: named SQL with bound parameters, fixed field lists, a current row, rows read in
// batches, aggregates over the whole result, and writes to their table. The model a grid shows
// them through is in dataset_model.cpp, how a figure is kept and shown in dataset_figures.cpp.
#include "common/db/dataset.h"
#include "common/db/dataset_figures.h"

#include "common/db/identifiers.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include <algorithm>
#include <limits>
#include <vector>

namespace db {

using detail::figureValue;
using detail::numericColumns;

DataSet::DataSet(Db& db, const QString& name, QObject* parent)
    : QObject(parent), db_(&db), life_(db.lifeToken()) {
    setObjectName(name);
}

Db& DataSet::database() const {
    if (life_.expired())
        qFatal("data set %s used after its connection object was destroyed",
               qPrintable(objectName()));
    return *db_;
}

void DataSet::setDatabase(Db& db) {
    db_ = &db;
    life_ = db.lifeToken();
}

DataSet::~DataSet() = default;

void DataSet::setSql(const QString& sql, const Params& params) {
    sql_ = sql;
    params_ = params;
}

void DataSet::setFields(const QList<Field>& fields) {
    fields_ = fields;
    fixed_ = !fields.isEmpty();
}

QString DataSet::label(const QString& field) const {
    for (const Field& f : fields_)
        if (f.name.compare(field, Qt::CaseInsensitive) == 0)
            return f.label.isEmpty() ? f.name : f.label;
    return field;
}

void DataSet::setTable(const QString& table, const QStringList& keyColumns) {
    table_ = table;
    keys_ = keyColumns;
}

namespace {

bool wordAt(const QString& sql, qsizetype i, QLatin1String word) {
    if (i > 0 && (sql.at(i - 1).isLetterOrNumber() || sql.at(i - 1) == u'_'))
        return false;
    const qsizetype end = i + word.size();
    return QStringView(sql).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
           (end >= sql.size() || !(sql.at(end).isLetterOrNumber() || sql.at(end) == u'_'));
}

// Where the statement's final ORDER BY begins (outside brackets and quotes),
// -1 without one; -2 when a LIMIT ends the statement, which batches cannot
// read.
qsizetype finalOrderBy(const QString& sql) {
    int depth = 0;
    QChar quote;
    qsizetype at = -1;
    bool limit = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && wordAt(sql, i, QLatin1String("ORDER"))) {
            qsizetype j = i + 5;
            while (j < sql.size() && sql.at(j).isSpace())
                ++j;
            if (wordAt(sql, j, QLatin1String("BY"))) {
                at = i;
                limit = false;
            }
        } else if (depth == 0 && wordAt(sql, i, QLatin1String("LIMIT"))) {
            limit = true;
        }
    }
    return limit ? -2 : at;
}

} // namespace

void DataSet::setBatches(int size, const QString& uniqueTail) {
    batch_ = std::max(0, size);
    tail_ = uniqueTail.trimmed();
}

QString DataSet::baseSql() const {
    const qsizetype at = finalOrderBy(sql_);
    return at >= 0 ? sql_.left(at) : sql_;
}

QString DataSet::batchOrder() const {
    const qsizetype at = finalOrderBy(sql_);
    if (at == -2)
        return {};
    QString order = at >= 0 ? sql_.mid(at).trimmed().mid(5).trimmed().mid(2).trimmed() : QString();
    while (order.endsWith(u';'))
        order.chop(1);
    if (!tail_.isEmpty())
        order = order.isEmpty() ? tail_ : order + ", " + tail_;
    return order;
}

// ---- the keyset: a batch after the first reads the rows after the last row
// read, by the values of the batch order's columns in that row. Rows another
// workstation adds or deletes before that row then move nothing: a batch
// read by position would repeat or skip rows.

namespace {

// The terms of an ORDER BY list: split at the commas outside brackets and
// quotes.
QStringList splitTerms(const QString& list) {
    QStringList out;
    int depth = 0;
    QChar quote;
    qsizetype from = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            out << list.mid(from, i - from).trimmed();
            from = i + 1;
        }
    }
    out << list.mid(from).trimmed();
    return out;
}

// Takes a trailing word (case-insensitive) off t.
bool chopWord(QString& t, QLatin1String word) {
    if (t.size() <= word.size() || !t.endsWith(word, Qt::CaseInsensitive))
        return false;
    const QChar before = t.at(t.size() - word.size() - 1);
    if (!before.isSpace())
        return false;
    t.chop(word.size());
    t = t.trimmed();
    return true;
}

// The result column a term names: a position, or a column name (a table's
// prefix taken off), found once among the result's columns; -1 otherwise (an
// expression, a column the result does not show, a name it shows twice).
int termColumn(const QString& expr, const QSqlRecord& rec) {
    bool number = false;
    const int position = expr.toInt(&number);
    int found = -1;
    if (number) {
        found = position >= 1 && position <= rec.count() ? position - 1 : -1;
    } else {
        static const QRegularExpression name(
            R"(^(?:(?:"[^"]*"|[\p{L}_][\p{L}\p{N}_]*)\.)?("[^"]*"|[\p{L}_][\p{L}\p{N}_]*)$)");
        const QRegularExpressionMatch m = name.match(expr);
        if (!m.hasMatch())
            return -1;
        QString n = m.captured(1);
        if (n.startsWith(u'"'))
            n = n.mid(1, n.size() - 2);
        for (int i = 0; i < rec.count() && found != -2; ++i)
            if (rec.fieldName(i).compare(n, Qt::CaseInsensitive) == 0)
                found = found < 0 ? i : -2;
    }
    if (found < 0)
        return -1;
    // The column is named in the next batch's condition: its name must be its own.
    for (int i = 0; i < rec.count(); ++i)
        if (i != found && rec.fieldName(i).compare(rec.fieldName(found), Qt::CaseInsensitive) == 0)
            return -1;
    return found;
}

QString quotedName(QString name) {
    return u'"' + name.replace(u'"', QLatin1String("\"\"")) + u'"';
}

} // namespace

struct DataSet::Keyset {
    // One term of a batch order.
    struct Term {
        QString expr;    // the term without its collation, direction and NULLS
        QString collate; // " COLLATE name", or empty
        bool desc = false;
        int nulls = 0; // 0: the engine's place, 1: NULLS FIRST, 2: NULLS LAST, -1: unknown
    };
    static Term parse(QString t) {
        Term o;
        if (chopWord(t, QLatin1String("FIRST")))
            o.nulls = chopWord(t, QLatin1String("NULLS")) ? 1 : -1;
        else if (chopWord(t, QLatin1String("LAST")))
            o.nulls = chopWord(t, QLatin1String("NULLS")) ? 2 : -1;
        if (chopWord(t, QLatin1String("DESC")))
            o.desc = true;
        else
            chopWord(t, QLatin1String("ASC"));
        static const QRegularExpression collate(R"(\s+COLLATE\s+("[^"]*"|[A-Za-z_][A-Za-z0-9_]*)$)",
                                                QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = collate.match(t);
        if (m.hasMatch()) {
            o.collate = QStringLiteral(" COLLATE ") + m.captured(1);
            t = t.left(m.capturedStart()).trimmed();
        }
        o.expr = t;
        return o;
    }

    QList<Term> terms;
    QStringList names; // each term's result column
    QList<int> columns;
    QVariantList last; // the last row read, in the terms' columns
    bool usable = false;

    // Resolved once the first batch's columns are known; a term that names
    // no single column of the result leaves the batches read by position.
    void resolve(const QString& order, const QSqlRecord& rec) {
        terms.clear();
        names.clear();
        columns.clear();
        last.clear();
        usable = true;
        for (const QString& t : splitTerms(order)) {
            const Term term = parse(t);
            const int c = term.nulls < 0 ? -1 : termColumn(term.expr, rec);
            if (c < 0) {
                usable = false;
                return;
            }
            // A column named again (the tail repeating the SQL's own order)
            // orders nothing more.
            if (columns.contains(c))
                continue;
            terms << term;
            columns << c;
            names << rec.fieldName(c);
        }
    }

    // "Comes after the last row" over the wrapped result dsb, its values
    // bound into p. A NULL sorts where the engine puts it (PostgreSQL: above
    // every value, SQLite: below) unless the term says NULLS FIRST or LAST.
    QString after(Engine engine, Params& p) const {
        const bool nullsHigh = engine == Engine::PostgreSQL;
        QString cond;
        for (qsizetype i = terms.size() - 1; i >= 0; --i) {
            const Term& t = terms[i];
            const QString col = QStringLiteral("dsb.") + quotedName(names[i]) + t.collate;
            const QVariant& v = last[i];
            const bool isNull = !v.isValid() || v.isNull();
            const bool nullsLast = t.nulls ? t.nulls == 2 : nullsHigh != t.desc;
            const QString n = QString::number(i);
            QString beyond;
            if (isNull) {
                if (!nullsLast)
                    beyond = col + QStringLiteral(" IS NOT NULL");
            } else {
                p.insert(QStringLiteral("dsk") + n + u'a', v);
                beyond = col + (t.desc ? QStringLiteral(" < :dsk") : QStringLiteral(" > :dsk")) +
                         n + u'a';
                if (nullsLast)
                    beyond =
                        u'(' + beyond + QStringLiteral(" OR ") + col + QStringLiteral(" IS NULL)");
            }
            if (i == terms.size() - 1) {
                cond = beyond;
                continue;
            }
            QString tied;
            if (!cond.isEmpty()) {
                if (isNull) {
                    tied = col + QStringLiteral(" IS NULL");
                } else {
                    p.insert(QStringLiteral("dsk") + n + u'e', v);
                    tied = col + QStringLiteral(" = :dsk") + n + u'e';
                }
                tied += QStringLiteral(" AND (") + cond + u')';
            }
            cond = beyond.isEmpty() ? tied
                   : tied.isEmpty() ? beyond
                                    : beyond + QStringLiteral(" OR (") + tied + u')';
        }
        // Nothing can follow a row whose every term is at its end.
        return cond.isEmpty() ? QStringLiteral("1 = 0") : cond;
    }

    QString order() const {
        QStringList out;
        for (qsizetype i = 0; i < terms.size(); ++i) {
            const Term& t = terms[i];
            QString s = QStringLiteral("dsb.") + quotedName(names[i]) + t.collate;
            if (t.desc)
                s += QStringLiteral(" DESC");
            if (t.nulls)
                s += t.nulls == 1 ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST");
            out << s;
        }
        return out.join(QStringLiteral(", "));
    }
};

QList<QVariantList> DataSet::readRows(QSqlQuery& q, QStringList* cols) {
    QSqlRecord rec = q.record();
    QList<int> map;
    if (fixed_) {
        for (const Field& f : fields_) {
            if (cols)
                *cols << f.name;
            map << rec.indexOf(f.name);
        }
    } else {
        for (int i = 0; i < rec.count(); ++i) {
            if (cols)
                *cols << rec.fieldName(i);
            map << i;
        }
    }
    // The key columns need not be among the set's fields: they are kept
    // from the result row by row, so the last row's stay.
    const QList<int> keys = keyset_ && keyset_->usable ? keyset_->columns : QList<int>();
    const std::vector<bool> numeric = numericColumns(rec);
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList r;
        r.reserve(map.size());
        for (int i : map)
            r.append(i >= 0 ? figureValue(q, numeric, i) : QVariant());
        rows.append(std::move(r));
        if (!keys.isEmpty()) {
            keyset_->last.resize(keys.size());
            for (qsizetype k = 0; k < keys.size(); ++k)
                keyset_->last[k] = db::columnValue(q, keys[k]);
        }
    }
    return rows;
}

QList<QVariantList> DataSet::readBatch(int count, QStringList* cols, bool first) {
    Params p = params_;
    p.insert(QStringLiteral("dsb_n"), count);
    if (!first && keyset_ && keyset_->usable && !keyset_->last.isEmpty()) {
        const QString after = keyset_->after(database().engine(), p);
        QSqlQuery q = database().exec(
            QStringLiteral("SELECT * FROM (") + baseSql() + QStringLiteral(") dsb WHERE ") + after +
                QStringLiteral(" ORDER BY ") + keyset_->order() + QStringLiteral(" LIMIT :dsb_n"),
            p);
        return readRows(q, cols);
    }
    p.insert(QStringLiteral("dsb_o"), first ? 0 : fetched_);
    QSqlQuery q = database().exec(
        baseSql() + " ORDER BY " + batchOrder() + QStringLiteral(" LIMIT :dsb_n OFFSET :dsb_o"), p);
    if (first) {
        if (!keyset_)
            keyset_ = std::make_unique<Keyset>();
        keyset_->resolve(batchOrder(), q.record());
    }
    return readRows(q, cols);
}

void DataSet::read() {
    QList<QVariantList> rows;
    QStringList cols;
    bool more = false;
    if (batch_ > 0 && !batchOrder().isEmpty()) {
        rows = readBatch(batch_, &cols, true);
        more = rows.size() == batch_;
    } else {
        QSqlQuery q = database().exec(sql_, params_);
        rows = readRows(q, &cols);
    }
    hold(std::move(cols), std::move(rows), more);
}

void DataSet::open() {
    try {
        read();
    } catch (...) {
        close();
        throw;
    }
}

void DataSet::reopenKeeping(const QString& sql, const Params& params) {
    const QString sqlBefore = sql_;
    const Params paramsBefore = params_;
    // A first batch resolves the order's columns and each row read moves the
    // last row's values: the rows held still need those of their own batches.
    std::unique_ptr<Keyset> keysBefore = keyset_ ? std::make_unique<Keyset>(*keyset_) : nullptr;
    setSql(sql, params);
    try {
        read();
    } catch (...) {
        setSql(sqlBefore, paramsBefore);
        keyset_ = std::move(keysBefore);
        throw;
    }
}

void DataSet::openOn(const QStringList& columns, const QList<QVariantMap>& rows) {
    QList<QVariantList> held;
    held.reserve(rows.size());
    for (const QVariantMap& m : rows) {
        QVariantList r;
        r.reserve(columns.size());
        for (const QString& c : columns)
            r.append(m.value(c));
        held.append(std::move(r));
    }
    hold(columns, std::move(held), false);
}

void DataSet::hold(QStringList cols, QList<QVariantList> rows, bool more) {
    columns_ = std::move(cols);
    rows_ = std::move(rows);
    fetched_ = rowCount();
    more_ = more;
    total_ = -1;
    open_ = true;
    cur_ = rows_.isEmpty() ? -1 : 0;
    Q_EMIT reset();
    Q_EMIT currentRowChanged(cur_);
}

void DataSet::fetchMore() {
    // Each batch as large as the rows read before it, up to a bound: reading
    // to the end costs about two reads of the whole, and a scroll never waits
    // for more than one bounded batch.
    constexpr int kLargestBatch = 5000;
    if (canFetchMore())
        readOn(std::clamp(fetched_, batch_, std::max(batch_, kLargestBatch)));
}

void DataSet::fetchAll() {
    if (canFetchMore())
        readOn(std::numeric_limits<int>::max());
}

void DataSet::readOn(int n) {
    QList<QVariantList> rows = readBatch(n, nullptr, false);
    more_ = rows.size() == n;
    fetched_ += int(rows.size());
    if (!rows.isEmpty()) {
        const int first = rowCount();
        Q_EMIT rowsAboutToBeAppended(first, first + int(rows.size()) - 1);
        rows_.append(std::move(rows));
        Q_EMIT rowsAppended();
    }
    // Rows another workstation added since the count show as they come.
    if (total_ >= 0)
        total_ = std::max(total_, rowCount() + (more_ ? 1 : 0));
}

int DataSet::totalCount() {
    if (!more_)
        return rowCount();
    // Counted when first asked for, so a list that shows no count does not
    // wait for one.
    if (total_ < 0 && !tryReadOn([this] {
            total_ = std::max(
                database().scalar("SELECT COUNT(*) FROM (" + baseSql() + ") dsb", params_).toInt(),
                rowCount());
        }))
        return rowCount();
    return total_;
}

QVariantList DataSet::aggregate(const QStringList& expressions) {
    QVariantList out;
    QSqlQuery q = database().exec(
        "SELECT " + expressions.join(", ") + " FROM (" + baseSql() + ") dsb", params_);
    const std::vector<bool> numeric = numericColumns(q.record());
    if (q.next())
        for (int i = 0; i < expressions.size(); ++i)
            out << figureValue(q, numeric, i);
    return out;
}

QList<QVariantList> DataSet::aggregateBy(const QString& groupBy, const QStringList& expressions) {
    QList<QVariantList> out;
    QSqlQuery q =
        database().exec("SELECT " + groupBy + ", " + expressions.join(", ") + " FROM (" +
                            baseSql() + ") dsb GROUP BY " + groupBy + " ORDER BY " + groupBy,
                        params_);
    const std::vector<bool> numeric = numericColumns(q.record());
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i <= expressions.size(); ++i)
            r << figureValue(q, numeric, i);
        out << r;
    }
    return out;
}

namespace {
DataSet::ErrorReporter& errorReporter() {
    static DataSet::ErrorReporter r;
    return r;
}
} // namespace

void DataSet::setErrorReporter(ErrorReporter r) {
    errorReporter() = std::move(r);
}

// A further batch asked for by a grid or a walk: a failure is shown.
bool DataSet::tryFetchMore() {
    return tryReadOn([this] { fetchMore(); });
}

// Runs a read; a failure is shown (or warned of) and leaves the set closed.
bool DataSet::tryReadOn(const std::function<void()>& read) {
    try {
        read();
        return true;
    } catch (const DbError& e) {
        if (errorReporter())
            errorReporter()(e);
        else
            qWarning("%s", qPrintable(e.message()));
        close();
        return false;
    }
}

bool DataSet::tryOpen() {
    // A failed open has closed the set already.
    return tryReadOn([this] { open(); });
}

void DataSet::close() {
    bool had = open_ || !rows_.isEmpty();
    rows_.clear();
    open_ = false;
    fetched_ = 0;
    more_ = false;
    total_ = -1;
    cur_ = -1;
    if (had) {
        Q_EMIT reset();
        Q_EMIT currentRowChanged(-1);
    }
}

void DataSet::reopen(const QString& sql, const Params& params) {
    setSql(sql, params);
    open();
}

void DataSet::setCurrentRow(int row) {
    if (row < -1 || row >= rowCount())
        row = rowCount() > 0 ? rowCount() - 1 : -1;
    if (row == cur_)
        return;
    cur_ = row;
    Q_EMIT currentRowChanged(cur_);
}

bool DataSet::next() {
    if (cur_ + 1 >= rowCount() && canFetchMore())
        tryFetchMore();
    if (cur_ + 1 >= rowCount()) {
        cur_ = rowCount(); // past the end, as Eof
        return false;
    }
    setCurrentRow(cur_ + 1);
    return true;
}

bool DataSet::locate(const QString& column, const QVariant& v) {
    int c = columnIndex(column);
    if (c < 0)
        return false;
    const QString want = v.toString().trimmed();
    for (int i = 0;; ++i) {
        // Not among the rows read: the rest of the result is read at once.
        if (i >= rows_.size() &&
            (!canFetchMore() || !tryReadOn([this] { fetchAll(); }) || i >= rows_.size()))
            return false;
        if (rows_[i][c].toString().trimmed() == want) {
            setCurrentRow(i);
            return true;
        }
    }
}

int DataSet::columnIndex(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant DataSet::value(const QString& column) const {
    return value(cur_, column);
}

QVariant DataSet::value(int row, const QString& column) const {
    if (row < 0 || row >= rows_.size())
        return {};
    int c = columnIndex(column);
    return c < 0 ? QVariant() : rows_[row][c];
}

QVariantMap DataSet::rowMap(int row) const {
    QVariantMap m;
    if (row < 0 || row >= rows_.size())
        return m;
    for (int i = 0; i < columns_.size(); ++i)
        m.insert(columns_[i], rows_[row][i]);
    return m;
}

QString DataSet::keyWhere() const {
    QStringList parts;
    for (int i = 0; i < keys_.size(); ++i)
        parts << sqlName(keys_[i]) + " = :k" + QString::number(i);
    return parts.join(" AND ");
}

Params DataSet::keyOf(int row) const {
    Params p;
    for (int i = 0; i < keys_.size(); ++i)
        p.insert("k" + QString::number(i), value(row, keys_[i]));
    return p;
}

void DataSet::append(const QVariantMap& values) {
    if (table_.isEmpty())
        throw DbError("data set " + objectName() + " has no table to write");
    // The new row joins at the end of the whole result, not amid it.
    fetchAll();
    QVariantMap v;
    if (fixed_) {
        // Only the fields of the fixed list can be written through the set.
        for (auto it = values.begin(); it != values.end(); ++it)
            if (columnIndex(it.key()) >= 0 || !open_)
                v.insert(it.key(), it.value());
    } else {
        v = values;
    }
    database().insert(table_, v);
    // The new row joins the rows in memory, in the set's column order.
    QVariantList r;
    for (const QString& c : columns_) {
        QVariant x;
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key().compare(c, Qt::CaseInsensitive) == 0)
                x = it.value();
        r.append(x);
    }
    if (columns_.isEmpty()) {
        columns_ = v.keys();
        r = v.values();
    }
    int at = rowCount();
    Q_EMIT rowAboutToBeInserted(at);
    rows_.append(r);
    open_ = true;
    Q_EMIT rowInserted();
    cur_ = at;
    Q_EMIT currentRowChanged(cur_);
}

void DataSet::edit(const QVariantMap& values) {
    if (!writer_.edit && (table_.isEmpty() || keys_.isEmpty()))
        throw DbError("data set " + objectName() + " has no table key to write");
    if (cur_ < 0 || cur_ >= rowCount())
        throw DbError("no current record");
    if (writer_.edit) {
        writer_.edit(database(), currentMap(), values);
    } else if (database().update(table_, values, keyWhere(), keyOf(cur_)) == 0) {
        throw DbError(rowGoneText());
    }
    for (auto it = values.begin(); it != values.end(); ++it) {
        int c = columnIndex(it.key());
        if (c >= 0)
            rows_[cur_][c] = it.value();
    }
    Q_EMIT rowChanged(cur_);
}

void DataSet::remove() {
    if (!writer_.remove && (table_.isEmpty() || keys_.isEmpty()))
        throw DbError("data set " + objectName() + " has no table key to delete");
    if (cur_ < 0 || cur_ >= rowCount())
        throw DbError("no current record");
    // No row by the key: another workstation removed or renumbered it, and
    // the window must not report a delete that did not happen.
    if (writer_.remove)
        writer_.remove(database(), currentMap());
    else if (database().execAffected("DELETE FROM " + sqlName(table_) + " WHERE " + keyWhere(),
                                     keyOf(cur_)) == 0)
        throw DbError(rowGoneText());
    int at = cur_;
    // The rows not read yet move up by the one gone.
    if (more_) {
        --fetched_;
        if (total_ > 0)
            --total_;
    }
    Q_EMIT rowAboutToBeRemoved(at);
    rows_.removeAt(at);
    Q_EMIT rowRemoved();
    cur_ = rows_.isEmpty() ? -1 : std::min(at, rowCount() - 1);
    Q_EMIT currentRowChanged(cur_);
}

DataSetModel* DataSet::model() {
    if (!model_)
        model_ = new DataSetModel(this);
    return model_;
}

} // namespace db
