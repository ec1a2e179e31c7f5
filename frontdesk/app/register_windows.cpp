// The app folder's own windows that the main window opens by name.
#include "frontdesk/app/Twarning_frm.h"
#include "frontdesk/app/globals_ui.h"

namespace frontdesk {
void registerCoreWindows(Session& s) {
    windows().add("Twarning_frm", [&s](QWidget* p) { return new Twarning_frm(s, p); });
}
} // namespace frontdesk
