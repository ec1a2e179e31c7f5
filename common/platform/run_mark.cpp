// This running program on its machine: the workstation's name and a mark that tells a copy that
// runs from one that ended.
#include "common/platform/run_mark.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {
QString hostName() {
    const QString h = QSysInfo::machineHostName();
    return h.isEmpty() ? QStringLiteral("localhost") : h;
}

QString accountName() {
    for (const char* var : {"USER", "LOGNAME", "USERNAME"})
        if (const QString u = qEnvironmentVariable(var); !u.isEmpty())
            return u;
    return QString::number(::getuid());
}

// The machine's part of a token: what stands before its last "/".
QString hostOf(const QString& token) {
    const int slash = token.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : token.left(slash);
}
} // namespace

QString workstationName(const QString& configured) {
    const QString c = configured.trimmed();
    return c.isEmpty() ? accountName() + QLatin1Char('@') + hostName() : c;
}

QString RunMark::lockFile(const QString& token) {
    // Named by a digest: a token is never a path.
    const QByteArray digest =
        QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir::tempPath() + QStringLiteral("/salon-run-") + QString::fromLatin1(digest) +
           QStringLiteral(".lock");
}

RunMark::RunMark()
    : token_(hostName() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    // Without its lock file (a temporary folder that takes no file) the run
    // passes for ended: another copy on the workstation may then take over
    // what it holds.
    const QByteArray path = QFile::encodeName(lockFile(token_));
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RunMark::~RunMark() {
    if (fd_ < 0)
        return;
    ::unlink(QFile::encodeName(lockFile(token_)).constData());
    ::close(fd_);
}

bool RunMark::isLive(const QString& token) {
    if (hostOf(token) != hostName())
        return true;
    const QByteArray path = QFile::encodeName(lockFile(token));
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return errno != ENOENT; // gone: the run ended; unreadable: left alone
    // The lock of a live run is held (also by another copy in this process:
    // a lock belongs to the opening of the file, not to the process).
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!held)
        ::unlink(path.constData()); // left by a run that was killed: it never runs again
    ::close(fd);
    return held;
}

} // namespace platform
