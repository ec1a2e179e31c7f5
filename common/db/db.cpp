// One database connection with its engine's dialect: statements with bound parameters,
// transactions, and errors that know their kind. Opening the connection, and opening it again
// after it was lost, is in db_connection.cpp.
#include "common/db/db.h"

#include "common/db/identifiers.h"
#include "common/db/kept_statements.h"
#include "common/db/kept_statements_detail.h"
#include "common/db/only_reads.h"
#include "common/db/sqlite_file.h"
#include "common/db/unit_of_work.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include "common/base/gbk.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace db {

using namespace detail;

namespace {

std::atomic<int> g_openTransactions{0};
thread_local int t_openTransactions = 0;

const QString kLostText = connectionLostText();

RetryPause& retryPause() {
    static RetryPause p;
    return p;
}

} // namespace

int openTransactions() {
    return g_openTransactions.load();
}

int openTransactionsOnThisThread() {
    return t_openTransactions;
}

void setRetryPause(RetryPause pause) {
    retryPause() = std::move(pause);
}

void pauseBeforeRetry(int attempt, const DbError& e) {
    if (retryPause()) {
        retryPause()(attempt, e);
        return;
    }
    // A little longer each time, and never the same for two workstations, so
    // that two units that deadlocked do not meet again at once.
    const int ms =
        20 * attempt + int(std::hash<std::thread::id>{}(std::this_thread::get_id()) % 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

DbError::DbError(const QString& message, const QString& sql, Kind kind, bool serverAway)
    : std::runtime_error(message.toStdString()), message_(message), sql_(sql), kind_(kind),
      serverAway_(serverAway && (kind == Kind::ConnectionLost || kind == Kind::OutcomeUnknown)) {}

DbError::DbError(const QString& message, const QString& sql, Kind kind, const RefusedValue& refusal)
    : DbError(message, sql, kind) {
    refused_ = refusal;
}

DbError DbError::withMessage(const QString& message) const {
    DbError e(message, sql_, kind_, refused_);
    e.serverAway_ = serverAway_;
    e.readFailed_ = readFailed_;
    return e;
}

DbError DbError::asReadFailure(const QString& message) const {
    DbError e = withMessage(message);
    e.readFailed_ = true;
    return e;
}

DbError::Kind DbError::kindOf(Engine engine, const QString& code) {
    const QString c = code.trimmed();
    if (c.isEmpty())
        return Kind::Other;
    if (engine == Engine::SQLite) {
        bool ok = false;
        const int n = c.toInt(&ok);
        if (!ok)
            return Kind::Other;
        // SQLITE_CONSTRAINT_PRIMARYKEY and _UNIQUE; a bare SQLITE_CONSTRAINT
        // (19) may be NOT NULL or CHECK as well, so it is no duplicate.
        if (n == 1555 || n == 2067)
            return Kind::Duplicate;
        // SQLITE_BUSY, SQLITE_LOCKED and their extended codes.
        if ((n & 0xff) == 5 || (n & 0xff) == 6)
            return Kind::Busy;
        return Kind::Other;
    }
    if (c == QLatin1String("23505"))
        return Kind::Duplicate;
    if (c == QLatin1String("40P01") || c == QLatin1String("40001"))
        return Kind::Deadlock;
    if (c == QLatin1String("55P03")) // lock_not_available: lock_timeout or NOWAIT
        return Kind::Busy;
    // Class 08 (connection exception); 57P01..57P03: the server shut the
    // connection down, is shutting down, or cannot take it yet.
    if (c.startsWith(QLatin1String("08")) || c == QLatin1String("57P01") ||
        c == QLatin1String("57P02") || c == QLatin1String("57P03"))
        return Kind::ConnectionLost;
    return Kind::Other;
}

void Db::countStatement(const QString& sql) {
    if (hookAfter_ > 0 && --hookAfter_ == 0)
        std::exchange(hook_, {})();
    if (failAfter_ > 0 && --failAfter_ == 0) {
        // As the real failure of that kind leaves the connection.
        if (failKind_ == DbError::Kind::ConnectionLost) {
            closeHandle();
            if (depth_ > 0)
                lost_ = true;
        } else if (depth_ > 0) {
            statementFailed_ = true;
        }
        throw DbError("injected failure", sql, failKind_, settings_.engine == Engine::PostgreSQL);
    }
}

bool Db::reads(const QString& sql) const {
    // Inside a transaction that only reads (a report's), nothing can have been written.
    return depth_ > 0 ? readOnly_ : onlyReads(sql);
}

DbError Db::lostError(const QString& sql) const {
    const DbError lost(kLostText, sql, DbError::Kind::ConnectionLost,
                       settings_.engine == Engine::PostgreSQL);
    return reads(sql) ? lost.asReadFailure(readLostText()) : lost;
}

void Db::openFor(const QString& sql) {
    try {
        ensureOpen();
    } catch (const DbError& e) {
        // A connection that had opened and cannot open again is told as lost: for a read, that
        // nothing was read.
        if (e.kind() == DbError::Kind::ConnectionLost && e.message() == kLostText && reads(sql))
            throw e.asReadFailure(readLostText());
        throw;
    }
}

DbError Db::failure(const QSqlError& e, const QString& sql) {
    DbError::Kind kind = DbError::kindOf(settings_.engine, e.nativeErrorCode());
    // A driver that lost its connection closes itself, whatever code it gave.
    if (!isOpen())
        kind = DbError::Kind::ConnectionLost;
    if (kind == DbError::Kind::ConnectionLost) {
        const DbError lost = lostError(sql);
        // The server may not know yet that its client has gone: the next open ends the session.
        leaveSession();
        closeHandle(); // reopened on the next use outside a transaction
        if (depth_ > 0)
            lost_ = true;
        else
            dropped_ = true;
        // The driver's words say the same in English ("server closed the connection
        // unexpectedly", "terminating connection due to administrator command").
        return lost;
    }
    if (depth_ > 0)
        statementFailed_ = true;
    // A value the database refused is said in the user's words, by the field's label: the
    // driver's text is English ("duplicate key value violates unique constraint").
    const RefusedValue refusal = refusalOf(settings_.engine, e, sql);
    if (refusal.reason != RefusedValue::Reason::None)
        return DbError(refusalText(refusal), sql, kind, refusal);
    QString text = e.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("数据库操作失败");
    return DbError(text, sql, kind);
}

void Db::prepareAndBind(QSqlQuery& q, const QString& sql, const Params& params) {
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql))
        throw failure(q.lastError(), sql);
    for (auto it = params.begin(); it != params.end(); ++it) {
        const QString ph = ':' + it.key();
        if (sql.contains(ph))
            q.bindValue(ph, it.value());
    }
}

template <class Run> auto Db::waitingForLocks(Run&& run) -> decltype(run()) {
    struct Nested {
        int& depth;
        explicit Nested(int& d) : depth(d) { ++depth; }
        ~Nested() { --depth; }
    };
    if (statementDepth_ > 0 || depth_ > 0 || unitOpen_ || settings_.engine != Engine::PostgreSQL ||
        lockTimeout_ >= 0) {
        const Nested n(statementDepth_);
        return run();
    }
    const auto start = std::chrono::steady_clock::now();
    try {
        const Nested n(statementDepth_);
        return run();
    } catch (const DbError& e) {
        if (e.kind() != DbError::Kind::Busy || !isOpen())
            throw;
    }
    // The first try's short wait is over without a word from the server: the
    // wait is told, and the statement waits the rest of the bounded wait.
    lockWaitBegins();
    struct Restore {
        Db& db;
        ~Restore() { db.applyLockTimeout(); }
    } restore{*this};
    QSqlQuery(qdb()).exec("SET lock_timeout = " + QString::number(restOfLockWait(start)));
    const Nested n(statementDepth_);
    return run();
}

template <class Run> auto Db::readingAgain(const QString& sql, Run&& run) -> decltype(run()) {
    if (statementDepth_ > 0 || depth_ > 0 || !onlyReads(sql))
        return run();
    dropped_ = false;
    try {
        return run();
    } catch (const DbError&) {
        // Only a connection that was there and went under this read: one that could not be
        // opened at all has just been tried.
        if (!dropped_)
            throw;
    }
    dropped_ = false;
    return run();
}

std::shared_ptr<Kept> Db::runKeptStatement(const QString& sql, const Params& params) {
    openFor(sql);
    countStatement(sql);
    return runKept(*this, sql, params, [&](const QSqlError& e) { return failure(e, sql); });
}

QSqlQuery Db::exec(const QString& sql, const Params& params) {
    return readingAgain(sql,
                        [&] { return waitingForLocks([&] { return execOnce(sql, params); }); });
}

QSqlQuery Db::execOnce(const QString& sql, const Params& params) {
    const StatementEnd end{*this};
    if (!params.isEmpty() && isPlainWrite(sql)) {
        // The caller's query shares the kept statement's result: a write's
        // caller reads at most the rows it affected, before the next run.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        return runKeptStatement(sql, params)->query;
        QT_WARNING_POP
    }
    openFor(sql);
    countStatement(sql);
    checkSqliteSchema(*this);
    QSqlQuery q(qdb());
    bool ok;
    if (params.isEmpty()) {
        // Without parameters the text runs as it is: statements such as DDL
        // cannot be prepared on the server engine. A schema change may leave
        // kept statements reading what is no longer there.
        if (isSchemaChange(sql))
            forgetStatements(*this);
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        ok = q.exec(sql);
    } else {
        prepareAndBind(q, sql, params);
        ok = q.exec();
    }
    if (!ok) {
        const DbError error = failure(q.lastError(), sql);
        retireQuery(*this, std::move(q));
        throw error;
    }
    return q;
}

int Db::execAffected(const QString& sql, const Params& params) {
    if (params.isEmpty())
        return exec(sql).numRowsAffected();
    return waitingForLocks([&] {
        const StatementEnd end{*this};
        const auto k = runKeptStatement(sql, params);
        const int n = k->query.numRowsAffected();
        k->query.finish();
        return n;
    });
}

QVariant Db::scalar(const QString& sql, const Params& params) {
    if (params.isEmpty()) {
        QSqlQuery q = exec(sql);
        return q.next() ? columnValue(q, 0) : QVariant();
    }
    return readingAgain(sql, [&] {
        return waitingForLocks([&] {
            const StatementEnd end{*this};
            const auto k = runKeptStatement(sql, params);
            const QVariant v = k->query.next() ? columnValue(k->query, 0) : QVariant();
            // Finished, so that SQLite holds no statement open across the next one.
            k->query.finish();
            return v;
        });
    });
}

QList<QVariantMap> Db::select(const QString& sql, const Params& params) {
    return readingAgain(sql, [&] {
        return waitingForLocks([&] {
            const StatementEnd end{*this};
            std::shared_ptr<Kept> k;
            QSqlQuery own;
            if (params.isEmpty())
                own = exec(sql);
            else {
                k = runKeptStatement(sql, params);
            }
            QSqlQuery& q = k ? k->query : own;
            QList<QVariantMap> rows;
            QSqlRecord rec = q.record();
            while (q.next()) {
                QVariantMap m;
                for (int i = 0; i < rec.count(); ++i)
                    m.insert(rec.fieldName(i), columnValue(q, i));
                rows.append(m);
            }
            q.finish();
            return rows;
        });
    });
}

bool Db::exists(const QString& sql, const Params& params) {
    if (params.isEmpty())
        return exec(sql).next();
    return readingAgain(sql, [&] {
        return waitingForLocks([&] {
            const StatementEnd end{*this};
            const auto k = runKeptStatement(sql, params);
            const bool found = k->query.next();
            k->query.finish();
            return found;
        });
    });
}

namespace {
// The names of the given columns as the table's catalogue spells them. A
// name that is not a column of the table (or a table that is not there) is
// refused before any SQL text is made: only the table's own column names
// ever reach a statement.
QStringList writableColumns(Db& db, const QString& table, const QVariantMap& values) {
    auto lookUp = [&](const QStringList& known) {
        QStringList out;
        for (auto it = values.begin(); it != values.end(); ++it) {
            QString found;
            for (const QString& c : known)
                if (c.compare(it.key(), Qt::CaseInsensitive) == 0)
                    found = c;
            if (found.isEmpty())
                return QStringList();
            out << found;
        }
        return out;
    };
    QStringList names = lookUp(db.columns(table));
    if (names.size() != values.size()) {
        // A column added since the catalogue was read (an upgrade): read it again once.
        db.forgetTableInfo();
        names = lookUp(db.columns(table));
    }
    if (names.size() != values.size()) {
        const QStringList known = db.columns(table);
        for (auto it = values.begin(); it != values.end(); ++it)
            if (!known.contains(it.key(), Qt::CaseInsensitive))
                throw DbError(QStringLiteral("表 %1 没有字段 %2").arg(table, it.key()));
    }
    return names;
}
} // namespace

void Db::insert(const QString& table, const QVariantMap& values) {
    const QStringList names = writableColumns(*this, table, values);
    checkWidths(table, values);
    QStringList cols, phs;
    Params p;
    int i = 0;
    for (auto it = values.begin(); it != values.end(); ++it, ++i) {
        cols << sqlName(names.at(i));
        phs << ":v" + QString::number(i);
        p.insert("v" + QString::number(i), it.value());
    }
    exec("INSERT INTO " + sqlName(table) + " (" + cols.join(',') + ") VALUES (" + phs.join(',') +
             ")",
         p);
}

int Db::update(const QString& table, const QVariantMap& values, const QString& where,
               const Params& whereParams) {
    const QStringList names = writableColumns(*this, table, values);
    checkWidths(table, values);
    QStringList sets;
    Params p = whereParams;
    int i = 0;
    for (auto it = values.begin(); it != values.end(); ++it, ++i) {
        sets << sqlName(names.at(i)) + " = :u" + QString::number(i);
        p.insert("u" + QString::number(i), it.value());
    }
    QString sql = "UPDATE " + sqlName(table) + " SET " + sets.join(", ");
    if (!where.isEmpty())
        sql += " WHERE " + where;
    return execAffected(sql, p);
}

qint64 Db::lastInsertId(const QString& table, const QString& idColumn) {
    if (settings_.engine == Engine::SQLite)
        return scalar("SELECT last_insert_rowid()").toLongLong();
    return scalar("SELECT currval(pg_get_serial_sequence('" + table + "', '" + idColumn + "'))")
        .toLongLong();
}

const QList<Db::ColumnInfo>& Db::tableInfo(const QString& table) {
    const QString key = table.toLower();
    auto it = tableInfo_.find(key);
    if (it != tableInfo_.end())
        return *it;
    QList<ColumnInfo> cols;
    // Reading the catalogue is no statement of the caller's: the failure hook skips it.
    const int failAfter = failAfter_;
    failAfter_ = 0;
    struct Restore {
        int& slot;
        int value;
        ~Restore() { slot = value; }
    } restore{failAfter_, failAfter};
    static const QRegularExpression widthRe(
        R"(^\s*(?:n?var)?char(?:acter)?(?:\s+varying)?\s*\((\d+)\))",
        QRegularExpression::CaseInsensitiveOption);
    if (settings_.engine == Engine::SQLite) {
        // The table name comes from code, never from input; it is checked
        // anyway (sqlName refuses what is no name) and quoted when it is not
        // plain ASCII (the Chinese expense table).
        QString name;
        try {
            name = sqlName(table);
        } catch (const DbError&) {
        }
        if (!name.isEmpty()) {
            for (const QVariantMap& r : select("PRAGMA table_info(" + name + ")")) {
                ColumnInfo c;
                c.name = r.value("name").toString();
                auto m = widthRe.match(r.value("type").toString());
                if (m.hasMatch())
                    c.width = m.captured(1).toInt();
                cols.append(c);
            }
        }
    } else {
        // From the catalog itself: the information_schema view over it took
        // 5-15 ms a table, paid at each connection's first write of a table.
        // The width as that view gives it: the declared length of a
        // character column (typmod less its 4-byte header), else none.
        for (const QVariantMap& r :
             select("SELECT a.attname AS column_name, CASE WHEN a.atttypid IN ('bpchar'::regtype, "
                    "'varchar'::regtype) AND a.atttypmod >= 4 THEN a.atttypmod - 4 END AS "
                    "character_maximum_length FROM pg_attribute a JOIN pg_class c ON c.oid = "
                    "a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = "
                    "current_schema() AND c.relname = :t AND a.attnum > 0 AND NOT a.attisdropped "
                    "ORDER BY a.attnum",
                    {{"t", key}})) {
            ColumnInfo c;
            c.name = r.value("column_name").toString();
            c.width = r.value("character_maximum_length").toInt();
            cols.append(c);
        }
    }
    // A table not there yet (set-up still to run) is looked up again next time.
    if (cols.isEmpty()) {
        static const QList<ColumnInfo> none;
        return none;
    }
    return *tableInfo_.insert(key, cols);
}

int Db::columnWidth(const QString& table, const QString& column) {
    for (const ColumnInfo& c : tableInfo(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.width;
    return 0;
}

QStringList Db::columns(const QString& table) {
    QStringList out;
    for (const ColumnInfo& c : tableInfo(table))
        out << c.name;
    return out;
}

void Db::checkWidths(const QString& table, const QVariantMap& values) {
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.value().isNull())
            continue;
        int w = columnWidth(table, it.key());
        if (w <= 0)
            continue;
        QString s = it.value().toString();
        int len = text::gbkLength(s);
        if (len > w) {
            RefusedValue r;
            r.reason = RefusedValue::Reason::TooLong;
            r.table = table;
            r.column = it.key();
            r.value = s;
            r.width = w;
            r.length = len;
            throw DbError(refusalText(r), {}, DbError::Kind::Other, r);
        }
    }
}

void Db::begin() {
    beginWith(dialect_->beginWrite(), false);
}

void Db::beginRead() {
    beginWith(dialect_->beginRead(), true);
}

void Db::beginWith(const QString& statement, bool reads) {
    if (depth_ == 0) {
        const StatementEnd end{*this};
        // A read that finds the connection lost has read nothing.
        const auto told = [reads](const DbError& e) {
            return reads && e.kind() == DbError::Kind::ConnectionLost && e.message() == kLostText
                       ? e.asReadFailure(readLostText())
                       : e;
        };
        try {
            ensureOpen();
        } catch (const DbError& e) {
            throw told(e);
        }
        QSqlQuery q(qdb());
        if (!q.exec(statement)) {
            DbError e = failure(q.lastError(), statement);
            // A connection that died while idle (a server restart) is replaced
            // once: nothing of the transaction has run yet.
            if (e.kind() != DbError::Kind::ConnectionLost || !open())
                throw told(e);
            QSqlQuery again(qdb());
            if (!again.exec(statement))
                throw told(failure(again.lastError(), statement));
        }
        // On the server, a unit's try after a lock wait waits what is left of
        // the bounded wait; a transaction of no unit, which nobody tries
        // again, the whole of it.
        const int wait = settings_.engine != Engine::PostgreSQL || lockTimeout_ >= 0 ? 0
                         : !unitOpen_    ? std::max(1, settings_.lockWaitMs)
                         : lockWaitFrom_ ? restOfLockWait(*lockWaitFrom_)
                                         : 0;
        if (wait > 0)
            QSqlQuery(qdb()).exec("SET LOCAL lock_timeout = " + QString::number(wait));
        rollbackOnly_ = false;
        lost_ = false;
        readOnly_ = reads;
        statementFailed_ = false;
        savepoints_.clear();
        ++g_openTransactions;
        ++t_openTransactions;
    }
    ++depth_;
}

void Db::endTransaction() {
    depth_ = 0;
    --g_openTransactions;
    --t_openTransactions;
    if (lost_)
        closeHandle();
    lost_ = false;
    readOnly_ = false;
    rollbackOnly_ = false;
    statementFailed_ = false;
    savepoints_.clear();
    // Statements that failed inside it can be deallocated now.
    transactionEnded(*this);
}

void Db::commit() {
    if (depth_ <= 0)
        return;
    if (--depth_ > 0)
        return;
    ++depth_; // still inside until the outcome is known
    const StatementEnd end{*this};
    struct Leave {
        Db* db;
        bool left = false;
        void now() {
            if (!std::exchange(left, true))
                db->endTransaction();
        }
        ~Leave() { now(); }
    } leave{this};
    const bool server = settings_.engine == Engine::PostgreSQL;
    if (lost_)
        throw DbError(kLostText, "COMMIT", DbError::Kind::ConnectionLost, server);
    auto rollbackQuietly = [this] {
        if (isOpen()) {
            QSqlQuery r(qdb());
            r.exec("ROLLBACK");
        }
    };
    if (rollbackOnly_) {
        rollbackQuietly();
        throw DbError("transaction rolled back by an inner failure");
    }
    if (statementFailed_) {
        rollbackQuietly();
        throw DbError("transaction rolled back: a statement inside it failed", "COMMIT");
    }
    if (failCommits_ > 0) {
        --failCommits_;
        rollbackQuietly();
        throw DbError("injected commit failure", "COMMIT", failCommitKind_);
    }
    if (loseAnswers_ > 0) {
        --loseAnswers_;
        QSqlQuery(qdb()).exec(loseAnswerCommits_ ? "COMMIT" : "ROLLBACK");
        throw DbError(outcomeUnknownText(), "COMMIT", DbError::Kind::OutcomeUnknown, server);
    }
    // The server's transaction id, taken before the COMMIT goes out: should its answer be lost,
    // a new connection asks the server what became of it. SQLite, in the process, never loses
    // an answer.
    QVariant txid;
    if (server) {
        QSqlQuery t(qdb());
        if (!t.exec("SELECT txid_current_if_assigned()") || !t.next()) {
            // Lost here, the COMMIT never went out: the server rolls the transaction back.
            const DbError e = failure(t.lastError(), "COMMIT");
            if (e.kind() != DbError::Kind::ConnectionLost)
                rollbackQuietly();
            throw e;
        }
        txid = t.value(0);
    }
    QSqlQuery q(qdb());
    if (q.exec("COMMIT"))
        return;
    const DbError e = failure(q.lastError(), "COMMIT");
    if (e.kind() != DbError::Kind::ConnectionLost) {
        rollbackQuietly();
        throw e;
    }
    if (!server)
        throw e;
    // Out of the transaction, so that the connection opens again.
    leave.now();
    settleLostCommit(txid);
}

void Db::settleLostCommit(const QVariant& txid) {
    // A transaction that wrote nothing was given no id: there is nothing to be lost.
    if (txid.isNull())
        return;
    const DbError unknown(outcomeUnknownText(), "COMMIT", DbError::Kind::OutcomeUnknown, true);
    const DbError notSaved(kLostText, "COMMIT", DbError::Kind::ConnectionLost, true);
    // The server process that ran it may not have seen its connection go yet (a network that
    // dropped leaves it waiting): the new connection ends that session as it opens, and the
    // transaction is settled either way. A process slow to go is given a few seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        if (!isOpen() && !open())
            throw unknown;
        QSqlQuery q(qdb());
        q.prepare("SELECT txid_status(:id)");
        q.bindValue(":id", txid);
        if (!q.exec() || !q.next()) {
            failure(q.lastError(), "COMMIT");
            throw unknown;
        }
        const QString status = q.value(0).toString();
        if (status == QLatin1String("committed"))
            return;
        // Aborted, or (NULL) too old to be known: a transaction that is not committed by now
        // never was.
        if (status != QLatin1String("in progress"))
            throw notSaved;
        if (std::chrono::steady_clock::now() >= deadline)
            throw unknown;
        endLeftSessions();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void Db::rollback() {
    if (depth_ <= 0)
        return;
    if (--depth_ > 0) {
        rollbackOnly_ = true;
        return;
    }
    if (!lost_ && isOpen()) {
        QSqlQuery q(qdb());
        q.exec("ROLLBACK");
    }
    ++depth_;
    endTransaction();
}

void Db::requireTransaction() const {
    if (depth_ <= 0)
        throw DbError("internal error: a money or stock change ran outside a transaction");
}

namespace {
QString checkedSavepoint(const QString& name) {
    static const QRegularExpression ident("^[A-Za-z_][A-Za-z0-9_]*$");
    if (!ident.match(name).hasMatch())
        throw DbError("internal error: bad savepoint name " + name);
    return name;
}
} // namespace

void Db::savepoint(const QString& name) {
    requireTransaction();
    exec("SAVEPOINT " + checkedSavepoint(name));
    savepoints_.append({name, statementFailed_});
}

void Db::rollbackToSavepoint(const QString& name) {
    requireTransaction();
    exec("ROLLBACK TO SAVEPOINT " + checkedSavepoint(name));
    // Everything after the savepoint is undone, failures included; the ones
    // that came before it still count. Later savepoints are gone.
    for (qsizetype i = savepoints_.size() - 1; i >= 0; --i) {
        if (savepoints_[i].first == name) {
            statementFailed_ = savepoints_[i].second;
            savepoints_.resize(i + 1);
            break;
        }
    }
}

void Db::releaseSavepoint(const QString& name) {
    requireTransaction();
    exec("RELEASE SAVEPOINT " + checkedSavepoint(name));
    for (qsizetype i = savepoints_.size() - 1; i >= 0; --i) {
        if (savepoints_[i].first == name) {
            savepoints_.resize(i);
            break;
        }
    }
}

Transaction::Transaction(Db& db) : db_(db) {
    db_.begin();
}

Transaction::~Transaction() {
    if (!done_)
        db_.rollback();
}

void Transaction::commit() {
    done_ = true;
    db_.commit();
}

} // namespace db
