// The attendance windows that the main window opens by name.
#include "frontdesk/app/shell/shell.h"

namespace frontdesk {
// The windows of this concern that the main window opens by name.
void registerAttendanceWindows(Session& s) {
    (void)s;
}
} // namespace frontdesk
