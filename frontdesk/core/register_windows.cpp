#include "frontdesk/core/Twarning_frm.h"
#include "frontdesk/core/globals.h"

namespace frontdesk {
// The core's own windows that the main window opens by name.
void registerCoreWindows() {
    windows().add("Twarning_frm", [](QWidget* p) { return new Twarning_frm(p); });
}
} // namespace frontdesk
