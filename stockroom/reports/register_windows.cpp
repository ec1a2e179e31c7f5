// The windows of this folder that the main window opens by name.
#include "stockroom/app/shell/shell.h"

namespace stockroom {
// The windows of this folder that the main window opens by name.
void registerReportsWindows() {}
} // namespace stockroom
