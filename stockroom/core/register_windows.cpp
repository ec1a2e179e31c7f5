#include "stockroom/core/globals.h"

namespace stockroom {
// The windows of this folder that the main window opens by name.
void registerCoreWindows() {}
} // namespace stockroom
