// Modal dialogs and file choosers go through here.
#pragma once
#include <QString>

#include <functional>

class QDialog;
class QWidget;

// Modal dialogs and file choosers go through here. In a test a script takes
// the place of the user: it gets the dialog, already shown, fills its controls
// and accepts or rejects it, and the caller goes on as after a real exec().
namespace ui {

using DialogScript = std::function<void(QDialog&)>;

// Shows d modally and returns its result (QDialog::Accepted / Rejected).
int execModal(QDialog& d);
// Test hook: every execModal calls the front script instead of blocking; with
// no script left the dialog is rejected at once.
void pushDialogScript(DialogScript script);
void setDialogScripting(bool on);
int pendingDialogScripts();

// File choosers: a file path, or empty when cancelled.
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir = {},
                        const QString& filter = {});
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir = {},
                        const QString& filter = {});
// Folder chooser: a folder path, or empty when cancelled.
QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir = {});
// Test hook: the next choosers return these paths, in order (empty: cancelled).
void pushFileAnswer(const QString& path);

} // namespace ui
