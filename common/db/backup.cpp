// Backup and restore of the whole database, one file per backup, on either engine.
#include "common/db/backup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "common/db/backup_detail.h"
#include "common/db/sqlite_lock.h"

namespace db {

namespace {

QString& keptData() {
    static QString s;
    return s;
}

// A backup holds every member's data and the staff's password hashes: its
// file is made anew, readable and writable by its owner only from the moment
// it exists (the mode given at its creation, which no umask can widen), and
// the tools then write into it. Whatever stood at the path goes first.
bool createOwnerOnly(const QString& path, QString* error) {
    QFile::remove(path);
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    ::close(fd);
    return true;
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
        *error = QStringLiteral("文件不存在：%1").arg(QDir::toNativeSeparators(file));
        return false;
    }
    QFile head(file);
    if (head.open(QIODevice::ReadOnly) && head.read(5) == "PGDMP") {
        *error = QStringLiteral("文件 %1 是服务器上的数据库（PostgreSQL）的备份，不能恢复到 SQLite "
                                "数据库：请选择“数据备份”写出的 .sqlite3 文件")
                     .arg(QDir::toNativeSeparators(file));
        return false;
    }
    head.close();
    SqliteHandle s;
    QString e;
    if (!openSqlite(s, file, SQLITE_OPEN_READONLY, &e) ||
        firstValue(s.h, "PRAGMA quick_check", &e) != QStringLiteral("ok")) {
        // SQLite's own words ("file is not a database") name no file and are English.
        *error =
            backup_detail::notABackupText(file, QStringLiteral("文件已损坏，或不是数据库文件"));
        return false;
    }
    for (const QString& t : backup_detail::coreTables()) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s.h, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1,
                           &st, nullptr);
        const QByteArray name = t.toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), -1, SQLITE_TRANSIENT);
        const bool found = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        if (!found) {
            *error = backup_detail::notABackupText(file, QStringLiteral("缺少 %1").arg(t));
            return false;
        }
    }
    return true;
}

// Writes `from` into a new single file at `target`, its owner's only, and
// checks it. SQLite takes an empty file for an empty database, and gives the
// journal it keeps beside it the file's own mode.
bool sqliteCopyToFile(sqlite3* from, const QString& target, QString* error) {
    if (!createOwnerOnly(target, error))
        return false;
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

// A file name in `dir` that is not taken yet: base, then "-2", "-3" … before the extension.
QString freeFileName(const QString& dir, const QString& base, const QString& extension) {
    QString path = QDir(dir).filePath(base + extension);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(dir).filePath(base + '-' + QString::number(n) + extension);
    return path;
}

bool restoreSqlite(Db& db, const QString& file, const QString& safetyDir, QString* kept,
                   QString* error) {
    db.ensureOpen();
    const QString liveFile = QFileInfo(db.qdb().databaseName()).absoluteFilePath();
    db.close();
    ExclusiveSqliteLock lock(liveFile);
    if (!lock.held()) {
        *error = backup_detail::inUseText();
        return false;
    }
    SqliteHandle to;
    if (!openSqlite(to, liveFile, SQLITE_OPEN_READWRITE, error))
        return false;
    QDir().mkpath(safetyDir);
    const QString safety = freeFileName(safetyDir,
                                        QFileInfo(liveFile).completeBaseName() +
                                            QStringLiteral("-恢复前-") + backup_detail::stamp(),
                                        QStringLiteral(".sqlite3"));
    if (!sqliteCopyToFile(to.h, safety, error))
        return false;
    SqliteHandle from;
    if (!openSqlite(from, file, SQLITE_OPEN_READONLY, error) || !copySqlite(from.h, to.h, error))
        return false;
    *kept = safety;
    return true;
}

QString backupExtension(Engine engine) {
    return engine == Engine::SQLite ? QStringLiteral(".sqlite3") : QStringLiteral(".dump");
}

} // namespace

namespace backup_detail {

const QStringList& coreTables() {
    static const QStringList t = {QStringLiteral("tbl_employee"), QStringLiteral("tbl_frontid"),
                                  QStringLiteral("tbl_member")};
    return t;
}

QString notABackupText(const QString& file, const QString& why) {
    return QStringLiteral("文件 %1 不是本系统的数据库备份").arg(QDir::toNativeSeparators(file)) +
           (why.isEmpty() ? QString() : QStringLiteral("（%1）").arg(why));
}

QString inUseText(const QStringList& who) {
    return QStringLiteral("其他工作站或程序正在使用数据库") +
           (who.isEmpty() ? QString()
                          : QStringLiteral("（%1）").arg(who.join(QStringLiteral("、")))) +
           QStringLiteral("，请先关闭它们再恢复");
}

QString stamp() {
    return QDateTime::currentDateTime().toString("yyyyMMddhhmmss");
}

} // namespace backup_detail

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
            // pg_dump writes into the file as it is, keeping its mode.
            ok = createOwnerOnly(temp, &e) && backup_detail::dumpServer(db, temp, &e);
        }
    } catch (const DbError& x) {
        e = x.message();
        ok = false;
    }
    if (ok) {
        QFile::remove(target);
        ok = QFile::rename(temp, target);
        if (!ok)
            e = QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(target));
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
    bool ok = false;
    try {
        ok = db.engine() == Engine::SQLite ? checkSqliteFile(file, &e)
                                           : backup_detail::checkArchive(db, file, &e);
    } catch (const DbError& x) {
        e = x.message();
    }
    if (!ok && error)
        *error = e;
    return ok;
}

bool restoreDatabase(Db& db, const QString& file, const QString& safetyDir, const Upgrade& upgrade,
                     QString* error) {
    QString e, kept;
    bool ok = false;
    try {
        if (checkBackupFile(db, file, &e))
            ok = db.engine() == Engine::SQLite ? restoreSqlite(db, file, safetyDir, &kept, &e)
                                               : backup_detail::restoreServer(db, file, &kept, &e);
    } catch (const DbError& x) {
        e = x.message();
        ok = false;
    }
    if (!kept.isEmpty())
        keptData() = kept;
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

QString lastKeptData() {
    return keptData();
}

QString keptDataText(Db& db, const QString& kept) {
    if (db.engine() == Engine::PostgreSQL)
        return QStringLiteral("原数据保存在数据库 %1 的模式 %2 中")
            .arg(db.settings().database, kept);
    return QStringLiteral("原数据保存在文件 %1 中").arg(QDir::toNativeSeparators(kept));
}

void removeKeptData(Db& db, const QString& kept) {
    if (db.engine() == Engine::PostgreSQL)
        backup_detail::dropKeptSchema(db, kept);
    else
        QFile::remove(kept);
}

} // namespace db
