// While a write of the program waits for another program's lock: a wait cursor and a line in the
// main window's status bar.
#pragma once
#include <QString>

namespace db {
class LockWaitListener;
}

namespace ui {
// "另一个程序正在写入数据库，正在等待……": the status line while a write waits.
QString lockWaitText();
// The data layer's lock-wait listener of the user interface: while a statement of
// the GUI thread waits, the wait cursor is up and the status bar of the main
// window says so, painted at once since the window cannot paint while it
// waits. Waits on other threads (the file transfer's workers) show nothing.
db::LockWaitListener& lockWaitNotice();
// Makes the data layer tell lockWaitNotice() (installDbErrorReporter does).
void installLockWaitNotice();
} // namespace ui
