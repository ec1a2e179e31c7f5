// What every back-store window shares: the window registry, the request to
// end the program, and the message titles.
#pragma once
#include <functional>

#include <QString>

class QWidget;

#include "common/ui/window_registry.h"

namespace stockroom {

// The back store's window classes by name ("TFrmvou", "TFrmgoods"). Each part
// of the back store registers its windows (register_windows.cpp of its
// folder); the main window's command table opens them by name and keeps a
// command off while its window is not registered.
ui::WindowRegistry& windows();

// Runs the main window's command that shows the window of this class (for
// this document kind when several kinds share the window; -1: any), as its
// menu item runs it: through the rights gate and its message, with the state
// the command sets, on the window made at start (an entry window keeps its
// reserved number between openings), kept above the window `from` it is
// opened from. A window opens another guarded window only this way, so every
// road to it meets the same gate. False when the gate refused, no command
// shows the class, or the program has not started (the start-up installs the
// runner).
bool runWindowCommand(const QString& className, int kind, QWidget* from);
using WindowCommandRunner = std::function<bool(const QString&, int, QWidget*)>;
void setWindowCommandRunner(WindowCommandRunner runner);

// Asks the program to end (取消 on the login, 退出系统, a failed connection).
// The program installs a handler that quits its event loop; the request is
// remembered either way.
void requestTerminate();
bool terminateRequested();
void setTerminateHandler(std::function<void()> handler);
void resetTerminate(); // tests

// Message titles and the administrator's name.
inline constexpr const char* kTitleSystem = "Velatra美容院综合管理系统";
inline constexpr const char* kTitleMgmt = "Velatra美容院管理系统";
inline constexpr const char* kTitlePrompt = "系统提示：";
inline constexpr const char* kAdministrator = "管理员";

} // namespace stockroom
