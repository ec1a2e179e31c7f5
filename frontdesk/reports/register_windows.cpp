// The report windows that the main window opens by name (none built yet).
#include "frontdesk/app/shell/shell.h"

namespace frontdesk {
// The windows of this subsystem that the main window opens by name.
void registerReportsWindows(Session& s) {}
} // namespace frontdesk
