#include "frontdesk/core/globals.h"

namespace frontdesk {
// The windows of this subsystem that the main window opens by name.
void registerCustomersWindows() {}
} // namespace frontdesk
