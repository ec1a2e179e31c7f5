// The statements a connection keeps prepared, by their text, and the SQLite schema check that
// guards them against another connection's schema change.
#include "common/db/kept_statements.h"
#include "common/db/kept_statements_detail.h"
#include "common/db/sqlite_file.h"

#include <QHash>
#include <QSqlError>

#include <mutex>

namespace db {

using detail::Kept;

namespace {

// Kept statements per connection at most. The texts are fixed in code, so
// they do not grow with the data; the limit guards against a caller that
// makes many texts.
constexpr qsizetype kMaxKeptStatements = 256;

bool startsWithWord(const QString& sql, QLatin1String word) {
    const QStringView t = QStringView(sql).trimmed();
    return t.startsWith(word, Qt::CaseInsensitive) &&
           (t.size() == word.size() || !t.at(word.size()).isLetterOrNumber());
}

// The named placeholders of a statement as the driver reads them: a colon
// outside quotes, not part of a "::" cast, followed by letters, digits or _.
QStringList placeholderNames(const QString& sql) {
    QStringList names;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (c != u':' || (i + 1 < sql.size() && sql.at(i + 1) == u':')) {
            if (c == u':')
                ++i; // "::", a cast
            continue;
        }
        qsizetype j = i + 1;
        while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == u'_'))
            ++j;
        if (j > i + 1) {
            const QString n = sql.mid(i + 1, j - i - 1);
            if (!names.contains(n))
                names << n;
            i = j - 1;
        }
    }
    return names;
}

// The kept statements of each connection, beside it: a connection is used
// by one thread at a time, the table of connections by all of them.
struct KeptSet {
    QHash<QString, std::shared_ptr<Kept>> statements;
    // Statements dropped while their transaction was aborted: the server
    // refuses to deallocate anything then, so they go once it has ended.
    QList<std::shared_ptr<Kept>> retired;
    int prepared = 0;
    // SQLite: the schema the statements were prepared under (see
    // checkSqliteSchema), and whether the open transaction has looked.
    qlonglong schema = -1;
    bool schemaSeen = false;
};

std::mutex keptMutex;

QHash<const Db*, std::shared_ptr<KeptSet>>& keptSets() {
    static QHash<const Db*, std::shared_ptr<KeptSet>> sets;
    return sets;
}

std::shared_ptr<KeptSet> keptSetOf(const Db* db) {
    std::lock_guard<std::mutex> hold(keptMutex);
    std::shared_ptr<KeptSet>& set = keptSets()[db];
    if (!set)
        set = std::make_shared<KeptSet>();
    return set;
}

// A failure inside a transaction on PostgreSQL aborts it, and a statement
// deallocated then stays on the server until the connection closes: such a
// statement is held until the transaction has ended (transactionEnded).
void retire(Db& db, KeptSet& set, std::shared_ptr<Kept> k) {
    if (k && db.inTransaction() && db.engine() == Engine::PostgreSQL)
        set.retired.append(std::move(k));
}

// The kept statements after a failure that says they are stale: each is
// prepared again on its next use.
void forgetAfterFailure(Db& db, KeptSet& set) {
    for (auto it = set.statements.begin(); it != set.statements.end(); ++it)
        retire(db, set, it.value());
    set.statements.clear();
}

// PostgreSQL refuses to run a kept statement whose result columns changed
// under it (another connection altered a table or view it reads): "cached
// plan must not change result type". Prepared again it runs.
bool isStalePlan(const Db& db, const QSqlError& e) {
    return db.engine() == Engine::PostgreSQL && e.nativeErrorCode() == QLatin1String("0A000");
}

} // namespace

namespace detail {

// A write whose caller reads at most the rows it affected, so that the
// caller's query may share the kept statement's result.
bool isPlainWrite(const QString& sql) {
    return (startsWithWord(sql, QLatin1String("INSERT")) ||
            startsWithWord(sql, QLatin1String("UPDATE")) ||
            startsWithWord(sql, QLatin1String("DELETE"))) &&
           !sql.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive);
}

// DDL, after any comment lines that lead the text (as the schema files
// write them).
bool isSchemaChange(const QString& sql) {
    QString t = sql.trimmed();
    while (t.startsWith(QLatin1String("--"))) {
        const qsizetype end = t.indexOf(u'\n');
        t = end < 0 ? QString() : t.mid(end + 1).trimmed();
    }
    return startsWithWord(t, QLatin1String("CREATE")) ||
           startsWithWord(t, QLatin1String("ALTER")) || startsWithWord(t, QLatin1String("DROP"));
}

void dropKeptSet(const Db* db) {
    std::lock_guard<std::mutex> hold(keptMutex);
    keptSets().remove(db);
}

void retireQuery(Db& db, QSqlQuery&& q) {
    retire(db, *keptSetOf(&db), std::make_shared<Kept>(Kept{std::move(q), {}}));
}

// The end of a transaction: what failed inside it goes, and the next one
// looks at the schema again.
void transactionEnded(Db& db) {
    const std::shared_ptr<KeptSet> set = keptSetOf(&db);
    set->retired.clear();
    set->schemaSeen = false;
}

// SQLite prepares a statement again by itself when another connection has
// changed the schema (an upgrade beside a running program), but Qt's driver
// sizes the first row by the columns the statement had before: a read whose
// columns grew would write past that row, a kept one as much as one prepared
// under the connection's old schema. So before a statement runs, a moved
// schema version drops the kept statements and loads the new schema. Inside a
// write transaction (BEGIN IMMEDIATE) no other connection can change it, so
// the transaction looks once. The same look first checks that the file is
// still the one the connection opened (sqlite_file.h).
void checkSqliteSchema(Db& db) {
    if (db.engine() != Engine::SQLite)
        return;
    KeptSet& set = *keptSetOf(&db);
    if (db.inTransaction() && set.schemaSeen)
        return;
    // The file itself first: one deleted or replaced under the connection takes no more.
    checkOpenedSqliteFile(db);
    QSqlQuery q(db.qdb());
    if (!q.exec(QStringLiteral("PRAGMA schema_version")) || !q.next())
        return; // the statement itself then reports what is wrong
    const qlonglong version = q.value(0).toLongLong();
    q.finish();
    if (version != set.schema) {
        set.statements.clear();
        // The pragma does not load the new schema; a statement on a table
        // does, before any statement is prepared under the old one again.
        q.exec(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
        q.finish();
    }
    set.schema = version;
    set.schemaSeen = db.inTransaction();
}

// Runs a statement through the connection's kept prepared form, prepared
// on first use; `fail` turns a driver error into the connection's error.
// The caller reads the result before it runs the next statement.
std::shared_ptr<Kept> runKept(Db& db, const QString& sql, const Params& params,
                              const std::function<DbError(const QSqlError&)>& fail, bool again) {
    checkSqliteSchema(db);
    const std::shared_ptr<KeptSet> set = keptSetOf(&db);
    std::shared_ptr<Kept> k = set->statements.value(sql);
    if (!k) {
        if (set->statements.size() >= kMaxKeptStatements)
            set->statements.clear();
        k = std::make_shared<Kept>(Kept{QSqlQuery(db.qdb()), placeholderNames(sql)});
        k->query.setForwardOnly(true);
        k->query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!k->query.prepare(sql)) {
            const QSqlError e = k->query.lastError();
            k.reset();
            throw fail(e);
        }
        ++set->prepared;
        set->statements.insert(sql, k);
    }
    // Every placeholder is bound anew: one the caller left out is NULL, as
    // in a statement prepared for this run alone.
    for (const QString& n : std::as_const(k->names))
        k->query.bindValue(':' + n, params.value(n));
    if (!k->query.exec()) {
        const QSqlError e = k->query.lastError();
        // Prepared again on its next use (a table changed under it, say).
        set->statements.remove(sql);
        retire(db, *set, std::move(k));
        if (!isStalePlan(db, e))
            throw fail(e);
        // A schema change: every kept statement may be stale. Outside a
        // transaction the statement is simply run again; inside one the
        // transaction is lost, and the unit of work runs it again from the
        // start as it does after a serialization failure.
        forgetAfterFailure(db, *set);
        if (!db.inTransaction() && !again)
            return runKept(db, sql, params, fail, true);
        const DbError error = fail(e);
        throw DbError(error.message(), error.sql(), DbError::Kind::StalePlan);
    }
    return k;
}

} // namespace detail

void forgetStatements(Db& db) {
    const std::shared_ptr<KeptSet> set = keptSetOf(&db);
    set->statements.clear();
    set->retired.clear();
}

int keptStatementsPrepared(const Db& db) {
    return keptSetOf(&db)->prepared;
}
} // namespace db
