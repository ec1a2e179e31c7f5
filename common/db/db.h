#pragma once
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <stdexcept>

#include "common/db/dialect.h"
#include "common/db/settings.h"

namespace db {

// A database refusal or a lost connection. Rules let it pass up; windows show
// it with ui::showDbError and stay usable.
class DbError : public std::runtime_error {
public:
    // What went wrong, from the engine's native code: a unit of work retries
    // Busy and Deadlock, a window shows its own message for Duplicate and the
    // database's reason for the rest.
    enum class Kind { Other, Duplicate, Busy, Deadlock, ConnectionLost };

    explicit DbError(const QString& message, const QString& sql = {}, Kind kind = Kind::Other);
    QString message() const { return message_; }
    QString sql() const { return sql_; }
    Kind kind() const { return kind_; }
    bool retryable() const { return kind_ == Kind::Busy || kind_ == Kind::Deadlock; }

private:
    QString message_;
    QString sql_;
    Kind kind_ = Kind::Other;
};

using Params = QVariantMap; // ":name" placeholders; keys without the colon

// One connection, with the engine's dialect. It reopens itself on the next use
// after it was lost or could not be opened. Every statement is fixed text with
// bound parameters.
// The value of column i of the current row. A NULL comes back as an empty
// QVariant on every engine (drivers differ: some give a typed null whose text
// is "0"), so a NULL always shows as empty text.
inline QVariant columnValue(const QSqlQuery& q, int i) {
    QVariant v = q.value(i);
    return v.isNull() ? QVariant() : v;
}

class Db {
public:
    Db(QString connectionName, ConnectionSettings settings, QString programDir);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Opens (or reopens) the connection; false with lastOpenError() set.
    bool open();
    void close();
    bool isOpen() const;
    QString lastOpenError() const { return openError_; }
    // Opens the connection when it is not open; throws DbError when it cannot.
    void ensureOpen();

    const Dialect& dialect() const { return *dialect_; }
    Engine engine() const { return settings_.engine; }
    const ConnectionSettings& settings() const { return settings_; }
    QSqlDatabase qdb() const;
    QString connectionName() const { return name_; }

    // Runs one statement; throws DbError on failure. The returned query is
    // positioned before the first row; numeric columns come back as exact text.
    QSqlQuery exec(const QString& sql, const Params& params = {});
    // Rows affected by an INSERT / UPDATE / DELETE.
    int execAffected(const QString& sql, const Params& params = {});
    // The first column of the first row, or an invalid QVariant without a row.
    QVariant scalar(const QString& sql, const Params& params = {});
    // Every row, each a map of column name -> value.
    QList<QVariantMap> select(const QString& sql, const Params& params = {});
    bool exists(const QString& sql, const Params& params = {});

    // INSERT / UPDATE of named columns, after the width check below. The
    // where clause is fixed text whose parameters are in whereParams.
    void insert(const QString& table, const QVariantMap& values);
    int update(const QString& table, const QVariantMap& values, const QString& where,
               const Params& whereParams = {});
    // The newest identity value of this connection's last insert.
    qint64 lastInsertId(const QString& table, const QString& idColumn);

    // Text widths in GBK bytes (a Chinese character counts two). A value
    // longer than its column is refused as the database would refuse it,
    // on both engines: nothing is ever cut.
    int columnWidth(const QString& table, const QString& column);
    void checkWidths(const QString& table, const QVariantMap& values);
    QStringList columns(const QString& table);
    void forgetTableInfo() { tableInfo_.clear(); }

    // Transactions: use db::Transaction, not these.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return depth_ > 0; }
    int transactionDepth() const { return depth_; }
    // Rules that change money or stock call this first.
    void requireTransaction() const;

    // Test hook: the n-th statement from now fails as a refusal would (0 = off).
    void failAfterStatements(int n) { failAfter_ = n; }

private:
    friend class Transaction;
    struct ColumnInfo {
        QString name;
        int width = 0; // 0: not a bounded text column
    };
    const QList<ColumnInfo>& tableInfo(const QString& table);
    void prepareAndBind(QSqlQuery& q, const QString& sql, const Params& params);
    void countStatement(const QString& sql);

    QString name_;
    ConnectionSettings settings_;
    QString programDir_;
    std::unique_ptr<Dialect> dialect_;
    QString openError_;
    int depth_ = 0;
    bool rollbackOnly_ = false;
    int failAfter_ = 0;
    QHash<QString, QList<ColumnInfo>> tableInfo_;
};

// Writes that belong together: commit() makes them stick; leaving the scope
// without commit() (an exception, an early return) rolls all of them back.
// A guard inside another joins it: only the outermost one commits.
class Transaction {
public:
    explicit Transaction(Db& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Db& db_;
    bool done_ = false;
};

} // namespace db
