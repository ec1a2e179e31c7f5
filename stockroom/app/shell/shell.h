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

// The window of a class as the program created it at start (an entry window
// keeps its reserved number between openings); nullptr while the program has
// not started or the class is not registered. The start-up installs the finder.
QWidget* startTimeWindow(const QString& className);
void setStartTimeWindowFinder(std::function<QWidget*(const QString&)> finder);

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
