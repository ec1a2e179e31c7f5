// A window's close rule: one place that every road out of the window passes.
#pragma once
#include <QDialog>

namespace ui {

// A dialog with a close rule. Every road out of the window comes to
// mayClose(): Escape and a 关闭 button (reject() or close()), the frame's
// close button and Alt+F4 (the close event, which a dialog turns into
// reject()), and the program's main window closing the windows still open
// (closeShownWindows). The rule says why when it keeps the window (false),
// and asks its question or clears what goes with the window when it lets it
// go (true); so each road asks and clears the same. A window that leaves by
// accept() or done() (a save) is past its rule.
class RuledDialog : public QDialog {
public:
    using QDialog::QDialog;
    void reject() final;

protected:
    virtual bool mayClose() = 0;
};

// Closes each window of the program shown now, but `except` (the main window
// that is closing), through its own close, so that each passes its close
// rule. Stops at the first window that stays open and returns false: the
// program then stays as it was.
bool closeShownWindows(const QWidget* except);

} // namespace ui
