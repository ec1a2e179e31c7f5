#pragma once
#include "common/ui/window_registry.h"

namespace stockroom {

// The back store's window classes by name ("TFrmvou", "TFrmgoods"). Each part
// of the back store registers its windows (register_windows.cpp of its
// folder); the main window's command table opens them by name and keeps a
// command off while its window is not registered.
ui::WindowRegistry& windows();
// Registers the windows of both folders (once).
void registerAllWindows();

} // namespace stockroom
