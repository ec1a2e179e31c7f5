// Starting other programs and opening files with the desktop.
#include "common/platform/launcher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {
namespace {
// Requests go through launcher(), which returns the installed launcher or else one desktop
// instance made at first use. The recording one starts nothing: it notes each request and reports
// success.
class DesktopLauncher : public Launcher {
public:
    bool startDetached(const QString& program, const QStringList& args) override {
        // True means the program started; its exit code is not seen here.
        return QProcess::startDetached(program, args);
    }
    bool openFile(const QString& path) override {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    QString findProgram(const QString& name) const override {
        return QStandardPaths::findExecutable(name);
    }
};
Launcher* g_launcher = nullptr;
} // namespace

bool RecordingLauncher::startDetached(const QString& program, const QStringList& args) {
    // The program comes first: "a" with {"b", "c"} is kept as {"a", "b", "c"}.
    started.append(QStringList{program} + args);
    return true;
}
bool RecordingLauncher::openFile(const QString& path) {
    opened.append(path);
    return true;
}
QString RecordingLauncher::findProgram(const QString& name) const {
    return available.contains(name) ? "/usr/bin/" + name : QString();
}

Launcher& launcher() {
    static DesktopLauncher desktop;
    return g_launcher ? *g_launcher : desktop;
}
// Not owned: l must outlive its use here, and nullptr brings the desktop one back.
void setLauncher(Launcher* l) { g_launcher = l; }

} // namespace platform
