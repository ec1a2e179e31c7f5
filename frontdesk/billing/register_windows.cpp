// The billing windows that the main window opens by name.
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/billing/TFrmsrmm.h"
#include "frontdesk/billing/Tfrm_salevou.h"

namespace frontdesk {
void registerBillingWindows(Session& s) {
    windows().add("Tfrm_salevou", [&s](QWidget* p) { return new Tfrm_salevou(s, p); });
    windows().add("TFrmsrmm", [&s](QWidget* p) { return new TFrmsrmm(s, p); });
}
} // namespace frontdesk
