#include "common/db/db.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include "common/base/gbk.h"

namespace db {

DbError::DbError(const QString& message, const QString& sql, Kind kind)
    : std::runtime_error(message.toStdString()), message_(message), sql_(sql), kind_(kind) {}

Db::Db(QString connectionName, ConnectionSettings settings, QString programDir)
    : name_(std::move(connectionName)), settings_(std::move(settings)),
      programDir_(std::move(programDir)), dialect_(Dialect::create(settings_.engine)) {}

Db::~Db() {
    close();
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase Db::qdb() const {
    return QSqlDatabase::database(name_, false);
}

bool Db::open() {
    close();
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
    QSqlDatabase d = QSqlDatabase::addDatabase(dialect_->driver(), name_);
    if (settings_.engine == Engine::SQLite) {
        d.setDatabaseName(settings_.sqliteFile(programDir_));
        d.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
    } else {
        // Each value goes to the driver as its own setting, never spliced
        // into one connection string.
        QString host = settings_.dataSource.trimmed();
        int port = 5432;
        int colon = host.lastIndexOf(':');
        if (colon > 0) {
            bool ok = false;
            int p = host.mid(colon + 1).toInt(&ok);
            if (ok) {
                port = p;
                host = host.left(colon);
            }
        }
        d.setHostName(host.isEmpty() ? QStringLiteral("localhost") : host);
        d.setPort(port);
        d.setDatabaseName(settings_.database);
        d.setUserName(settings_.user);
        d.setPassword(settings_.password);
        QString app =
            settings_.workstation.isEmpty() ? QStringLiteral("salon") : settings_.workstation;
        app.remove(QRegularExpression("[^A-Za-z0-9_.-]"));
        d.setConnectOptions("connect_timeout=5;application_name=" +
                            (app.isEmpty() ? "salon" : app));
    }
    if (!d.open()) {
        openError_ = d.lastError().text();
        return false;
    }
    openError_.clear();
    QSqlQuery q(d);
    if (settings_.engine == Engine::SQLite) {
        q.exec("PRAGMA journal_mode=WAL");
        q.exec("PRAGMA synchronous=FULL");
        q.exec("PRAGMA case_sensitive_like=ON");
        q.exec("PRAGMA foreign_keys=ON");
    } else {
        q.exec("SET client_min_messages TO warning");
    }
    depth_ = 0;
    return true;
}

void Db::close() {
    if (QSqlDatabase::contains(name_)) {
        QSqlDatabase d = QSqlDatabase::database(name_, false);
        if (d.isOpen())
            d.close();
    }
    depth_ = 0;
}

bool Db::isOpen() const {
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

void Db::ensureOpen() {
    if (isOpen())
        return;
    if (!open())
        throw DbError(openError_.isEmpty() ? QStringLiteral("数据库连接失败") : openError_);
}

void Db::countStatement(const QString& sql) {
    if (failAfter_ > 0 && --failAfter_ == 0)
        throw DbError("injected failure", sql);
}

void Db::prepareAndBind(QSqlQuery& q, const QString& sql, const Params& params) {
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql))
        throw DbError(q.lastError().text(), sql);
    for (auto it = params.begin(); it != params.end(); ++it) {
        const QString ph = ':' + it.key();
        if (sql.contains(ph))
            q.bindValue(ph, it.value());
    }
}

QSqlQuery Db::exec(const QString& sql, const Params& params) {
    ensureOpen();
    countStatement(sql);
    QSqlQuery q(qdb());
    bool ok;
    if (params.isEmpty()) {
        // Without parameters the text runs as it is: statements such as DDL
        // cannot be prepared on the server engine.
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        ok = q.exec(sql);
    } else {
        prepareAndBind(q, sql, params);
        ok = q.exec();
    }
    if (!ok) {
        QSqlError e = q.lastError();
        // A connection that died under us is reopened on the next use.
        if (!qdb().isValid() || e.type() == QSqlError::ConnectionError)
            close();
        throw DbError(e.text(), sql);
    }
    return q;
}

int Db::execAffected(const QString& sql, const Params& params) {
    QSqlQuery q = exec(sql, params);
    return q.numRowsAffected();
}

QVariant Db::scalar(const QString& sql, const Params& params) {
    QSqlQuery q = exec(sql, params);
    if (q.next())
        return columnValue(q, 0);
    return {};
}

QList<QVariantMap> Db::select(const QString& sql, const Params& params) {
    QSqlQuery q = exec(sql, params);
    QList<QVariantMap> rows;
    QSqlRecord rec = q.record();
    while (q.next()) {
        QVariantMap m;
        for (int i = 0; i < rec.count(); ++i)
            m.insert(rec.fieldName(i), columnValue(q, i));
        rows.append(m);
    }
    return rows;
}

bool Db::exists(const QString& sql, const Params& params) {
    QSqlQuery q = exec(sql, params);
    return q.next();
}

void Db::insert(const QString& table, const QVariantMap& values) {
    checkWidths(table, values);
    QStringList cols, phs;
    Params p;
    int i = 0;
    for (auto it = values.begin(); it != values.end(); ++it, ++i) {
        cols << it.key();
        phs << ":v" + QString::number(i);
        p.insert("v" + QString::number(i), it.value());
    }
    exec("INSERT INTO " + table + " (" + cols.join(',') + ") VALUES (" + phs.join(',') + ")", p);
}

int Db::update(const QString& table, const QVariantMap& values, const QString& where,
               const Params& whereParams) {
    checkWidths(table, values);
    QStringList sets;
    Params p = whereParams;
    int i = 0;
    for (auto it = values.begin(); it != values.end(); ++it, ++i) {
        sets << it.key() + " = :u" + QString::number(i);
        p.insert("u" + QString::number(i), it.value());
    }
    QString sql = "UPDATE " + table + " SET " + sets.join(", ");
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
        // The table name comes from code, never from input; it is checked anyway.
        static const QRegularExpression ident("^[A-Za-z_][A-Za-z0-9_]*$");
        if (ident.match(table).hasMatch()) {
            for (const QVariantMap& r : select("PRAGMA table_info(" + table + ")")) {
                ColumnInfo c;
                c.name = r.value("name").toString();
                auto m = widthRe.match(r.value("type").toString());
                if (m.hasMatch())
                    c.width = m.captured(1).toInt();
                cols.append(c);
            }
        }
    } else {
        for (const QVariantMap& r :
             select("SELECT column_name, character_maximum_length FROM information_schema.columns "
                    "WHERE table_schema = current_schema() AND table_name = :t ORDER BY "
                    "ordinal_position",
                    {{"t", key}})) {
            ColumnInfo c;
            c.name = r.value("column_name").toString();
            c.width = r.value("character_maximum_length").toInt();
            cols.append(c);
        }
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
        if (len > w)
            throw DbError(QStringLiteral("字段 %1.%2 的值过长（%3 字节，最多 %4 字节）：%5")
                              .arg(table, it.key())
                              .arg(len)
                              .arg(w)
                              .arg(s));
    }
}

void Db::begin() {
    if (depth_ == 0) {
        ensureOpen();
        QSqlQuery q(qdb());
        if (!q.exec(dialect_->beginWrite()))
            throw DbError(q.lastError().text(), dialect_->beginWrite());
        rollbackOnly_ = false;
    }
    ++depth_;
}

void Db::commit() {
    if (depth_ <= 0)
        return;
    if (--depth_ > 0)
        return;
    QSqlQuery q(qdb());
    if (rollbackOnly_) {
        q.exec("ROLLBACK");
        throw DbError("transaction rolled back by an inner failure");
    }
    if (!q.exec("COMMIT")) {
        QString err = q.lastError().text();
        QSqlQuery r(qdb());
        r.exec("ROLLBACK");
        throw DbError(err, "COMMIT");
    }
}

void Db::rollback() {
    if (depth_ <= 0)
        return;
    if (--depth_ > 0) {
        rollbackOnly_ = true;
        return;
    }
    if (isOpen()) {
        QSqlQuery q(qdb());
        q.exec("ROLLBACK");
    }
}

void Db::requireTransaction() const {
    if (depth_ <= 0)
        throw DbError("internal error: a money or stock change ran outside a transaction");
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
