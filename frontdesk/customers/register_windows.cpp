#include "frontdesk/core/globals.h"
#include "frontdesk/customers/Tfrm_hykffcx.h"

namespace frontdesk {
// The windows of this subsystem that the main window opens by name.
void registerCustomersWindows() {
    windows().add("Tfrm_hykffcx", [](QWidget* p) { return new Tfrm_hykffcx(p); });
}
} // namespace frontdesk
