// The app folder's own windows that the main window opens by name.
#include "stockroom/app/TFrmabout.h"
#include "stockroom/app/shell/shell.h"

namespace stockroom {
void registerAppWindows() {
    windows().add("TFrmabout", [](QWidget* p) { return new TFrmabout(p); });
}
} // namespace stockroom
