// The SQLite file a connection opened, by device and inode, and the check that it is still the
// one at the configured path.
#include "common/db/sqlite_file.h"

#include <QFile>
#include <QHash>

#include <cstdlib>
#include <mutex>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db::detail {

namespace {

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId& o) const { return device == o.device && inode == o.inode; }
};

// The file a connection opened: its path, and what was there when it opened, the database and
// the write-ahead log and shared-memory index beside it (the connection holds all three open).
struct Opened {
    QString path;
    FileId id;
    FileId wal;
    FileId shm;
    bool hasWal = false;
    bool hasShm = false;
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

// True when a descriptor of this process is open on the file.
bool heldOpen(const FileId& id) {
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir)
        return false;
    const int own = ::dirfd(dir);
    bool held = false;
    while (const dirent* e = ::readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(e->d_name, &end, 10);
        if (end == e->d_name || *end != '\0' || fd == own)
            continue;
        struct stat st {};
        if (::fstat(int(fd), &st) == 0 && st.st_dev == id.device && st.st_ino == id.inode) {
            held = true;
            break;
        }
    }
    ::closedir(dir);
    return held;
}

// True when a connection of this program other than `self` has `file` open.
bool openedByAnother(const Db* self, const FileId& file) {
    std::lock_guard<std::mutex> hold(filesMutex);
    for (auto it = openedFiles().constBegin(); it != openedFiles().constEnd(); ++it)
        if (it.key() != self && it->id == file)
            return true;
    return false;
}

// The log and the index of the file that was at the path, while the connection still holds
// them: SQLite takes whatever log lies beside a database for that database's own, so the file
// now at the path (or one put there later) would be read with the old file's pages laid over
// it. A log or index another connection has made since for the new file stays: one of another
// program is not held by this one, and one noted at the open is known by its inode. A file in
// rollback mode at the open gets its log and index only at its first use, after the look: one
// of those this program holds is the old file's unless a connection of it has the new file
// open (and may have made them for it).
void removeOldJournal(const Db* self, const Opened& opened) {
    FileId now;
    const bool newFileOpenHere = idOf(opened.path, &now) && openedByAnother(self, now);
    const auto removeIfStill = [&](const QString& path, bool noted, const FileId& id) {
        FileId there;
        if (!idOf(path, &there) || !heldOpen(there))
            return;
        if (noted ? there == id : !newFileOpenHere)
            QFile::remove(path);
    };
    removeIfStill(opened.path + QStringLiteral("-wal"), opened.hasWal, opened.wal);
    removeIfStill(opened.path + QStringLiteral("-shm"), opened.hasShm, opened.shm);
}

} // namespace

void rememberSqliteFile(Db& db) {
    Opened o;
    // Looked at right after the open: the connection holds that file from now on.
    o.path = db.qdb().databaseName();
    const bool found = db.engine() == Engine::SQLite && !o.path.isEmpty() && idOf(o.path, &o.id);
    if (found) {
        o.hasWal = idOf(o.path + QStringLiteral("-wal"), &o.wal);
        o.hasShm = idOf(o.path + QStringLiteral("-shm"), &o.shm);
    }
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
    if (idOf(opened.path, &now) && now == opened.id)
        return;
    // Before the close: SQLite leaves the log of a moved file where it lies, and only while
    // this connection holds them is it sure they are the old file's.
    removeOldJournal(&db, opened);
    // Inside a transaction this loses it; outside one the next use opens what the path names,
    // with a log of its own.
    db.close();
    throw DbError(QStringLiteral("数据库文件已被删除或替换，本次操作没有保存：") + opened.path, {},
                  DbError::Kind::ConnectionLost);
}

} // namespace db::detail
