// While a write of the program waits for another program's lock: a wait cursor and a line in the
// main window's status bar.
#include "common/ui/lock_wait_notice.h"

#include <QApplication>
#include <QPointer>
#include <QStatusBar>
#include <QThread>

#include "common/db/lock_wait.h"
#include "common/ui/status_note.h"

namespace ui {

namespace {

class LockWaitNotice : public db::LockWaitListener {
public:
    void lockWaitStarted() override {
        if (!onGuiThread())
            return;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        cursor_ = true;
        bar_ = statusBarOf(QApplication::activeWindow());
        if (bar_)
            bar_->showMessage(lockWaitText());
        // The event loop stands still until the statement returns: paint now
        // what a closed question box uncovered, and the status line.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->repaint();
    }
    void lockWaitEnded() override {
        if (!onGuiThread())
            return;
        if (cursor_)
            QGuiApplication::restoreOverrideCursor();
        cursor_ = false;
        if (bar_ && bar_->currentMessage() == lockWaitText()) {
            bar_->clearMessage();
            bar_->repaint();
        }
        bar_ = nullptr;
    }

private:
    static bool onGuiThread() { return qApp && QThread::currentThread() == qApp->thread(); }
    bool cursor_ = false;
    QPointer<QStatusBar> bar_;
};

} // namespace

QString lockWaitText() {
    return QStringLiteral("另一个程序正在写入数据库，正在等待……");
}

db::LockWaitListener& lockWaitNotice() {
    static LockWaitNotice notice;
    return notice;
}

void installLockWaitNotice() {
    db::setLockWaitListener(&lockWaitNotice());
}

} // namespace ui
