// The program folder.
#include "common/platform/program_dir.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {
namespace {
// A folder set through setProgramDir() wins over the executable's own, and programFile() follows
// whichever applies.
QString& overrideDir() {
    static QString dir;
    return dir;
}
} // namespace

QString programDir() {
    if (!overrideDir().isEmpty())
        return overrideDir();
    return QCoreApplication::applicationDirPath();
}

QString programFile(const QString& name) { return QDir(programDir()).filePath(name); }

// An empty dir brings the executable's folder back.
void setProgramDir(const QString& dir) { overrideDir() = dir; }
} // namespace platform
