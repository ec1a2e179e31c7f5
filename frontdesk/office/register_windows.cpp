// The office windows that the main window opens by name.
#include "frontdesk/app/shell/shell.h"

namespace frontdesk {
// The windows of this concern that the main window opens by name.
void registerOfficeWindows(Session& s) {
    (void)s;
}
} // namespace frontdesk
