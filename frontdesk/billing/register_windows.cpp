// The billing windows that the main window opens by name.
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/billing/TFrmchange.h"
#include "frontdesk/billing/TFrmsrmm.h"
#include "frontdesk/billing/Tfrm_salevou.h"
#include "frontdesk/billing/Tfrm_usegoods.h"
#include "frontdesk/billing/Tfrm_xfmx.h"

namespace frontdesk {
void registerBillingWindows(Session& s) {
    windows().add("Tfrm_salevou", [&s](QWidget* p) { return new Tfrm_salevou(s, p); });
    windows().add("TFrmsrmm", [&s](QWidget* p) { return new TFrmsrmm(s, p); });
    // Course visits: the visit window (made at start) and the bill's goods-used
    // and consumption-detail dialogs.
    windows().add("TFrmchange", [&s](QWidget* p) { return new TFrmchange(s, p); });
    windows().add("Tfrm_usegoods", [&s](QWidget* p) { return new Tfrm_usegoods(s, p); });
    windows().add("Tfrm_xfmx", [&s](QWidget* p) { return new Tfrm_xfmx(s, p); });
}
} // namespace frontdesk
