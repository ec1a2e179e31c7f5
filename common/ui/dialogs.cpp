// Modal dialogs and file choosers go through here.
#include "common/ui/dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QQueue>

namespace ui {
namespace {
bool g_scripting = false;
// A function-local static is built at first use, so a script can be queued even during static
// initialization.
QQueue<DialogScript>& scripts() {
    static QQueue<DialogScript> q;
    return q;
}
QQueue<QString>& fileAnswers() {
    static QQueue<QString> q;
    return q;
}
bool g_fileScripting = false;
} // namespace

int execModal(QDialog& d) {
    if (!g_scripting)
        return d.exec();
    // Shown modally as exec() shows it, so that a script meets the dialog as
    // the user does (it blocks the other windows and stands above them).
    const bool wasModal = d.testAttribute(Qt::WA_ShowModal);
    d.setAttribute(Qt::WA_ShowModal, true);
    // Clears the result of an earlier showing: a script that neither accepts nor rejects, or an
    // empty queue, yields Rejected.
    d.setResult(QDialog::Rejected);
    d.show();
    if (!scripts().isEmpty()) {
        // Dequeued before it runs, so a script that opens another dialog through execModal hands
        // that one the next script, not itself.
        DialogScript s = scripts().dequeue();
        s(d);
    }
    int r = d.result();
    if (d.isVisible())
        d.hide();
    d.setAttribute(Qt::WA_ShowModal, wasModal);
    return r;
}

void pushDialogScript(DialogScript script) {
    scripts().enqueue(std::move(script));
}

// Turning scripting off drops unused scripts and answers, so none leak into a later run; turning
// it on keeps what is already queued.
void setDialogScripting(bool on) {
    g_scripting = on;
    g_fileScripting = on;
    if (!on) {
        scripts().clear();
        fileAnswers().clear();
    }
}

int pendingDialogScripts() {
    return int(scripts().size());
}

// While scripted, the arguments are ignored and an exhausted queue reads as a cancelled chooser.
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                        const QString& filter) {
    if (g_fileScripting)
        return fileAnswers().isEmpty() ? QString() : fileAnswers().dequeue();
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                        const QString& filter) {
    if (g_fileScripting)
        return fileAnswers().isEmpty() ? QString() : fileAnswers().dequeue();
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) {
    if (g_fileScripting)
        return fileAnswers().isEmpty() ? QString() : fileAnswers().dequeue();
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

// One queue serves all three choosers, so answers must be pushed in the order the choosers open,
// whatever their kind.
void pushFileAnswer(const QString& path) {
    fileAnswers().enqueue(path);
}

} // namespace ui
