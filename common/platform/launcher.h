// Starting other programs and opening files with the desktop.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Starting other programs and opening files with the desktop: through here,
// so a test can see what would have been started.
namespace platform {

class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool startDetached(const QString& program, const QStringList& args) = 0;
    virtual bool openFile(const QString& path) = 0;
    // The full path of the program on PATH, or empty.
    virtual QString findProgram(const QString& name) const = 0;
};

class RecordingLauncher : public Launcher {
public:
    bool startDetached(const QString& program, const QStringList& args) override;
    bool openFile(const QString& path) override;
    QString findProgram(const QString& name) const override;
    QStringList available; // programs findProgram finds
    QList<QStringList> started;
    QStringList opened;
};

Launcher& launcher();
void setLauncher(Launcher* l);

} // namespace platform
