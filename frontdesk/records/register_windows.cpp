// The treatment record windows that the main window opens by name.
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/records/Tfrm_zp.h"

namespace frontdesk {
// The windows of this subsystem that the main window opens by name.
void registerRecordsWindows(Session& s) {
    windows().add("Tfrm_zp", [&s](QWidget* p) { return new Tfrm_zp(s, p); });
}
} // namespace frontdesk
