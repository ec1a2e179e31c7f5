// Backup and restore of the whole database, one file per backup, on either engine.
#include "common/db/backup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDriver>

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "common/db/identifiers.h"
#include "common/db/sqlite_lock.h"

namespace db {

namespace {

std::function<void(const ToolRun&)>& toolObserver() {
    static std::function<void(const ToolRun&)> f;
    return f;
}

QString& keptDatabase() {
    static QString s;
    return s;
}

// The tables every backup of this system holds.
const QStringList& coreTables() {
    static const QStringList t = {QStringLiteral("tbl_employee"), QStringLiteral("tbl_frontid"),
                                  QStringLiteral("tbl_member")};
    return t;
}

QString stamp() {
    return QDateTime::currentDateTime().toString("yyyyMMddhhmmss");
}

// ---- SQLite

struct SqliteHandle {
    sqlite3* h = nullptr;
    ~SqliteHandle() {
        if (h)
            sqlite3_close_v2(h);
    }
    QString error() const { return h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString(); }
};

bool openSqlite(SqliteHandle& s, const QString& file, int flags, QString* error) {
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &s.h, flags, nullptr);
    if (rc != SQLITE_OK) {
        *error = s.h ? s.error() : QStringLiteral("无法打开数据库文件：%1").arg(file);
        return false;
    }
    sqlite3_busy_timeout(s.h, 10000);
    return true;
}

// The first column of the first row of a statement, or empty with *error.
QString firstValue(sqlite3* h, const char* sql, QString* error) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(h));
        return {};
    }
    QString out;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else if (rc != SQLITE_DONE)
        *error = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(st);
    return out;
}

// Copies every page of `from` into `to` in one step.
bool copySqlite(sqlite3* from, sqlite3* to, QString* error) {
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b) {
        *error = QString::fromUtf8(sqlite3_errmsg(to));
        return false;
    }
    const int rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    }
    return true;
}

// A SQLite file that passes the integrity check and holds this system's tables.
bool checkSqliteFile(const QString& file, QString* error) {
    if (!QFileInfo(file).isFile()) {
        *error = QStringLiteral("文件不存在：%1").arg(file);
        return false;
    }
    SqliteHandle s;
    if (!openSqlite(s, file, SQLITE_OPEN_READONLY, error))
        return false;
    QString e;
    const QString check = firstValue(s.h, "PRAGMA quick_check", &e);
    if (!e.isEmpty() || check != QStringLiteral("ok")) {
        *error = e.isEmpty() ? check : e;
        return false;
    }
    for (const QString& t : coreTables()) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s.h, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1,
                           &st, nullptr);
        const QByteArray name = t.toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), -1, SQLITE_TRANSIENT);
        const bool found = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        if (!found) {
            *error = QStringLiteral("不是本系统的数据库备份（缺少 %1）").arg(t);
            return false;
        }
    }
    return true;
}

// Writes `from` into a new single file at `target` and checks it.
bool sqliteCopyToFile(sqlite3* from, const QString& target, QString* error) {
    QFile::remove(target);
    {
        SqliteHandle to;
        if (!openSqlite(to, target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error))
            return false;
        if (!copySqlite(from, to.h, error))
            return false;
        // The copy stands alone: no write-ahead log beside it.
        QString e;
        firstValue(to.h, "PRAGMA journal_mode=DELETE", &e);
        if (!e.isEmpty()) {
            *error = e;
            return false;
        }
    }
    return checkSqliteFile(target, error);
}

sqlite3* sqliteHandleOf(Db& db) {
    db.ensureOpen();
    const QVariant v = db.qdb().driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

// ---- PostgreSQL tools

struct PgTarget {
    QString host = QStringLiteral("localhost");
    QString port = QStringLiteral("5432");
    QString user, password;
};

PgTarget pgTarget(const ConnectionSettings& s) {
    PgTarget t;
    QString host = s.dataSource.trimmed();
    const int colon = host.lastIndexOf(':');
    if (colon > 0) {
        t.port = host.mid(colon + 1);
        host = host.left(colon);
    }
    if (!host.isEmpty())
        t.host = host;
    t.user = s.user;
    t.password = s.password;
    return t;
}

// Runs a backup tool without a shell: every value is its own argument, and
// the password travels in the child's environment only.
bool runTool(const QString& program, QStringList args, const ConnectionSettings& s, QString* out,
             QString* error) {
    const PgTarget t = pgTarget(s);
    QStringList connection = {QStringLiteral("-h"), t.host, QStringLiteral("-p"), t.port};
    if (!t.user.isEmpty())
        connection << QStringLiteral("-U") << t.user;
    args = connection + args;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList added = {QStringLiteral("PGCONNECT_TIMEOUT=10")};
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    if (!t.password.isEmpty()) {
        env.insert(QStringLiteral("PGPASSWORD"), t.password);
        added << QStringLiteral("PGPASSWORD=") + t.password;
    }
    if (toolObserver())
        toolObserver()({program, args, added});
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        *error = QStringLiteral("无法启动 %1：%2").arg(program, p.errorString());
        return false;
    }
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString reason = QString::fromUtf8(p.readAllStandardError()).trimmed();
        *error = QStringLiteral("%1 失败（退出码 %2）%3")
                     .arg(program)
                     .arg(p.exitCode())
                     .arg(reason.isEmpty() ? QString() : "：" + reason);
        return false;
    }
    return true;
}

bool checkArchive(const ConnectionSettings& s, const QString& file, QString* error) {
    if (!QFileInfo(file).isFile()) {
        *error = QStringLiteral("文件不存在：%1").arg(file);
        return false;
    }
    QString listing;
    if (!runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, s, &listing,
                 error))
        return false;
    for (const QString& t : coreTables())
        if (!listing.contains(QStringLiteral(" TABLE public ") + t + ' ')) {
            *error = QStringLiteral("不是本系统的数据库备份（缺少 %1）").arg(t);
            return false;
        }
    return true;
}

ConnectionSettings maintenanceSettings(const ConnectionSettings& s) {
    ConnectionSettings m = s;
    m.database = QStringLiteral("postgres");
    return m;
}

int otherConnections(Db& on, const QString& database, bool excludeSelf) {
    QString sql = QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = :d");
    if (excludeSelf)
        sql += QStringLiteral(" AND pid <> pg_backend_pid()");
    return on.scalar(sql, {{"d", database}}).toInt();
}

// True when no other session uses the database. A session that has just
// disconnected stays listed until its server process has ended, so the
// count is asked again for a short while before another user is assumed.
bool noOtherSessions(Db& on, const QString& database, bool excludeSelf) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (otherConnections(on, database, excludeSelf) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool restorePostgres(Db& db, const QString& file, QString* error) {
    const ConnectionSettings s = db.settings();
    if (!isPlainName(s.database)) {
        *error = QStringLiteral("数据库名不合法：%1").arg(s.database);
        return false;
    }
    if (!noOtherSessions(db, s.database, true)) {
        *error = QStringLiteral("其他工作站或程序正在使用数据库，请先关闭它们再恢复");
        return false;
    }
    Db admin(db.connectionName() + QStringLiteral("_restore"), maintenanceSettings(s), QString());
    if (!admin.open()) {
        *error = admin.lastOpenError();
        return false;
    }
    const QString ts = stamp();
    const QString fresh = s.database + QStringLiteral("_restore_") + ts;
    admin.exec("CREATE DATABASE " + fresh + " ENCODING 'UTF8' TEMPLATE template0");
    auto dropFresh = [&] {
        try {
            admin.exec("DROP DATABASE IF EXISTS " + fresh + " WITH (FORCE)");
        } catch (const DbError&) {
        }
    };
    if (!runTool(QStringLiteral("pg_restore"),
                 {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                  QStringLiteral("--exit-on-error"), QStringLiteral("-d"), fresh, file},
                 s, nullptr, error)) {
        dropFresh();
        return false;
    }
    db.close();
    if (!noOtherSessions(admin, s.database, false)) {
        dropFresh();
        *error = QStringLiteral("其他工作站或程序正在使用数据库，请先关闭它们再恢复");
        return false;
    }
    const QString kept = s.database + QStringLiteral("_old_") + ts;
    try {
        admin.exec("ALTER DATABASE " + s.database + " RENAME TO " + kept);
    } catch (const DbError& e) {
        dropFresh();
        *error = e.message();
        return false;
    }
    try {
        admin.exec("ALTER DATABASE " + fresh + " RENAME TO " + s.database);
    } catch (const DbError& e) {
        // The old data goes back under its name; the message says where it
        // is, also when that rename fails too.
        QString where;
        try {
            admin.exec("ALTER DATABASE " + kept + " RENAME TO " + s.database);
            where = QStringLiteral("原数据仍在数据库 %1 中，未被替换").arg(s.database);
        } catch (const DbError&) {
            keptDatabase() = kept;
            where = QStringLiteral("原数据保存在数据库 %1 中，请由管理员将它改名为 %2")
                        .arg(kept, s.database);
        }
        dropFresh();
        *error = e.message() + QStringLiteral("\n") + where;
        return false;
    }
    keptDatabase() = kept;
    return true;
}

bool restoreSqlite(Db& db, const QString& file, const QString& safetyDir, QString* error) {
    db.ensureOpen();
    const QString liveFile = QFileInfo(db.qdb().databaseName()).absoluteFilePath();
    db.close();
    ExclusiveSqliteLock lock(liveFile);
    if (!lock.held()) {
        *error = QStringLiteral("其他工作站或程序正在使用数据库，请先关闭它们再恢复");
        return false;
    }
    SqliteHandle to;
    if (!openSqlite(to, liveFile, SQLITE_OPEN_READWRITE, error))
        return false;
    QDir().mkpath(safetyDir);
    const QString safety =
        QDir(safetyDir).filePath(QFileInfo(liveFile).completeBaseName() +
                                 QStringLiteral("-恢复前-") + stamp() + QStringLiteral(".sqlite3"));
    if (!sqliteCopyToFile(to.h, safety, error))
        return false;
    SqliteHandle from;
    if (!openSqlite(from, file, SQLITE_OPEN_READONLY, error))
        return false;
    return copySqlite(from.h, to.h, error);
}

} // namespace

namespace {
QString backupExtension(Engine engine) {
    return engine == Engine::SQLite ? QStringLiteral(".sqlite3") : QStringLiteral(".dump");
}
} // namespace

QString backupFileName(const QString& chosen, const QDate& day, Engine engine) {
    const QString ext = backupExtension(engine);
    QString base = chosen;
    if (base.endsWith(ext, Qt::CaseInsensitive))
        base.chop(ext.size());
    return base + day.toString("yyyyMMdd") + ext;
}

QString withBackupExtension(const QString& chosen, Engine engine) {
    const QString ext = backupExtension(engine);
    return chosen.endsWith(ext, Qt::CaseInsensitive) ? chosen : chosen + ext;
}

bool backupDatabase(Db& db, const QString& target, QString* error) {
    QString e;
    const QString temp = target + QStringLiteral(".part");
    bool ok = false;
    try {
        if (db.engine() == Engine::SQLite) {
            sqlite3* h = sqliteHandleOf(db);
            if (!h)
                e = QStringLiteral("数据库连接不可用");
            else
                ok = sqliteCopyToFile(h, temp, &e);
        } else {
            ok = runTool(QStringLiteral("pg_dump"),
                         {QStringLiteral("-Fc"), QStringLiteral("-f"), temp, QStringLiteral("-d"),
                          db.settings().database},
                         db.settings(), nullptr, &e) &&
                 checkArchive(db.settings(), temp, &e);
        }
    } catch (const DbError& x) {
        e = x.message();
        ok = false;
    }
    if (ok) {
        QFile::remove(target);
        ok = QFile::rename(temp, target);
        if (!ok)
            e = QStringLiteral("无法写入文件：%1").arg(target);
    }
    if (!ok) {
        QFile::remove(temp);
        if (error)
            *error = e;
    }
    return ok;
}

bool checkBackupFile(Db& db, const QString& file, QString* error) {
    QString e;
    const bool ok = db.engine() == Engine::SQLite ? checkSqliteFile(file, &e)
                                                  : checkArchive(db.settings(), file, &e);
    if (!ok && error)
        *error = e;
    return ok;
}

bool restoreDatabase(Db& db, const QString& file, const QString& safetyDir, const Upgrade& upgrade,
                     QString* error) {
    QString e;
    bool ok = false;
    try {
        if (checkBackupFile(db, file, &e))
            ok = db.engine() == Engine::SQLite ? restoreSqlite(db, file, safetyDir, &e)
                                               : restorePostgres(db, file, &e);
    } catch (const DbError& x) {
        e = x.message();
        ok = false;
    }
    // The connection comes back in every case: on failure to the old data.
    if (!db.isOpen() && !db.open() && ok) {
        ok = false;
        e = db.lastOpenError();
    }
    if (ok && upgrade) {
        try {
            upgrade(db);
        } catch (const DbError& x) {
            ok = false;
            e = x.message();
        }
    }
    if (!ok && error)
        *error = e;
    return ok;
}

QString lastKeptDatabase() {
    return keptDatabase();
}

void setToolObserver(std::function<void(const ToolRun&)> observer) {
    toolObserver() = std::move(observer);
}

} // namespace db
