// The customer windows that the main window opens by name.
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/customers/Tfrm_djgk.h"
#include "frontdesk/customers/Tfrm_gkxxcx.h"
#include "frontdesk/customers/Tfrm_hykffcx.h"
#include "frontdesk/customers/Tfrm_member.h"

namespace frontdesk {
// The windows of this subsystem that the main window opens by name.
void registerCustomersWindows(Session& s) {
    windows().add("Tfrm_djgk", [&s](QWidget* p) { return new Tfrm_djgk(s, p); });
    windows().add("Tfrm_gkxxcx", [&s](QWidget* p) { return new Tfrm_gkxxcx(s, p); });
    windows().add("Tfrm_member", [&s](QWidget* p) { return new Tfrm_member(s, p); });
    windows().add("Tfrm_hykffcx", [&s](QWidget* p) { return new Tfrm_hykffcx(s, p); });
}
} // namespace frontdesk
