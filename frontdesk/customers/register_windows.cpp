#include "frontdesk/core/globals.h"
#include "frontdesk/customers/Tfrm_card.h"
#include "frontdesk/customers/Tfrm_cardgrant.h"
#include "frontdesk/customers/Tfrm_djgk.h"
#include "frontdesk/customers/Tfrm_gkxxcx.h"
#include "frontdesk/customers/Tfrm_hykffcx.h"
#include "frontdesk/customers/Tfrm_member.h"

namespace frontdesk {
// The windows of this subsystem that the main window opens by name.
void registerCustomersWindows() {
    windows().add("Tfrm_djgk", [](QWidget* p) { return new Tfrm_djgk(p); });
    windows().add("Tfrm_gkxxcx", [](QWidget* p) { return new Tfrm_gkxxcx(p); });
    windows().add("Tfrm_member", [](QWidget* p) { return new Tfrm_member(p); });
    windows().add("Tfrm_card", [](QWidget* p) { return new Tfrm_card(p); });
    windows().add("Tfrm_cardgrant", [](QWidget* p) { return new Tfrm_cardgrant(p); });
    windows().add("Tfrm_hykffcx", [](QWidget* p) { return new Tfrm_hykffcx(p); });
}
} // namespace frontdesk
