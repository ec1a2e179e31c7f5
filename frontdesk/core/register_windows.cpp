#include "frontdesk/core/globals.h"

namespace frontdesk {
// The core's own windows that the main window opens by name.
void registerCoreWindows() {}
} // namespace frontdesk
