// The SQLite file a connection opened, by device and inode, and the check that it is still the
// one at the configured path.
#include "common/db/sqlite_file.h"

#include <QFile>
#include <QHash>

#include <mutex>

#include <sys/stat.h>

namespace db::detail {

namespace {

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
};

// The file a connection opened: its path, and what was there when it opened.
struct Opened {
    QString path;
    FileId id;
};

std::mutex filesMutex;

QHash<const Db*, Opened>& openedFiles() {
    static QHash<const Db*, Opened> files;
    return files;
}

bool idOf(const QString& path, FileId* id) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    id->device = st.st_dev;
    id->inode = st.st_ino;
    return true;
}

} // namespace

void rememberSqliteFile(Db& db) {
    Opened o;
    // Looked at right after the open: the connection holds that file from now on.
    o.path = db.qdb().databaseName();
    const bool found = db.engine() == Engine::SQLite && !o.path.isEmpty() && idOf(o.path, &o.id);
    std::lock_guard<std::mutex> hold(filesMutex);
    if (found)
        openedFiles().insert(&db, o);
    else
        openedFiles().remove(&db);
}

void forgetSqliteFile(const Db* db) {
    std::lock_guard<std::mutex> hold(filesMutex);
    openedFiles().remove(db);
}

void checkOpenedSqliteFile(Db& db) {
    if (db.engine() != Engine::SQLite)
        return;
    Opened opened;
    {
        std::lock_guard<std::mutex> hold(filesMutex);
        const auto it = openedFiles().constFind(&db);
        if (it == openedFiles().constEnd())
            return;
        opened = *it;
    }
    FileId now;
    if (idOf(opened.path, &now) && now.device == opened.id.device && now.inode == opened.id.inode)
        return;
    // Inside a transaction this loses it; outside one the next use opens what the path names.
    db.close();
    forgetSqliteFile(&db);
    throw DbError(QStringLiteral("数据库文件已被删除或替换，本次操作没有保存：") + opened.path, {},
                  DbError::Kind::ConnectionLost);
}

} // namespace db::detail
