#include "frontdesk/core/globals.h"
#include "frontdesk/records/Tfrm_zp.h"

namespace frontdesk {
// The windows of this subsystem that the main window opens by name.
void registerRecordsWindows() {
    windows().add("Tfrm_zp", [](QWidget* p) { return new Tfrm_zp(p); });
}
} // namespace frontdesk
