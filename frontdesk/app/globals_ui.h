#pragma once
#include "common/ui/window_registry.h"

class Tfrm_main;
class Tdm;
class Tfrm_xtdl;

// The program-wide references of the front desk: the main window, the data
// module and the login window that holds the shop's details for the run.
extern Tfrm_main* frm_main;
extern Tdm* dm;
extern Tfrm_xtdl* frm_xtdl;

namespace frontdesk {

// The front desk's window classes. Each subsystem registers its windows
// (register_windows.cpp of its folder); the main window opens them by name.
ui::WindowRegistry& windows();
// Registers the windows of every subsystem (once).
void registerAllWindows();

// The start-time windows after the first three, in their order of creation:
// the program creates those that are registered, hidden, and keeps them.
const QStringList& startTimeWindowClasses();
// The instance created at start, or nullptr.
QWidget* startWindow(const QString& className);
void setStartWindow(const QString& className, QWidget* w);

// Message titles used across the front desk.
inline constexpr const char* kTitleInfoSystem = "Velatra美容院信息综合管理系统";
inline constexpr const char* kTitleMgmtInfo = "Velatra美容院信息管理系统";
inline constexpr const char* kTitleMgmt = "Velatra美容院管理系统";

} // namespace frontdesk
