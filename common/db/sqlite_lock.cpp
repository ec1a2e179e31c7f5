// The lock file beside a SQLite database: shared while connected, exclusive for a restore.
#include "common/db/sqlite_lock.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace db {

namespace {
// Connections and restores exclude each other through flock() on a file beside the database. A
// shared hold is an open descriptor kept in a mutex-guarded table under its connection name; an
// exclusive one lives in its object. Closing the descriptor drops the lock.
QMutex g_mutex;
QHash<QString, int>& heldLocks() {
    static QHash<QString, int> h;
    return h;
}

int openLockFile(const QString& databaseFile) {
    const QByteArray path = QFile::encodeName(databaseFile + QStringLiteral(".lock"));
    return ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0664);
}
} // namespace

bool holdSharedSqliteLock(const QString& connectionName, const QString& databaseFile,
                          QString* error) {
    // Comes first, since inserting over an earlier descriptor of this name would leave that one
    // open and its lock held.
    releaseSharedSqliteLock(connectionName);
    if (databaseFile.isEmpty() || databaseFile.endsWith(QStringLiteral(":memory:")))
        return true;
    const int fd = openLockFile(databaseFile);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        if (error)
            *error = QStringLiteral("数据库正在恢复，请稍后再试");
        return false;
    }
    QMutexLocker l(&g_mutex);
    heldLocks().insert(connectionName, fd);
    return true;
}

void releaseSharedSqliteLock(const QString& connectionName) {
    QMutexLocker l(&g_mutex);
    // take() gives 0 for a name without a hold, so a repeated release does nothing.
    const int fd = heldLocks().take(connectionName);
    if (fd > 0)
        ::close(fd);
}

ExclusiveSqliteLock::ExclusiveSqliteLock(const QString& databaseFile) {
    const int fd = openLockFile(databaseFile);
    if (fd < 0)
        return;
    // Locks belong to each opening of the file, so shared holds of this same program block it too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

ExclusiveSqliteLock::~ExclusiveSqliteLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace db
