// The billing windows that the main window opens by name.
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/billing/TDaiJin_F.h"
#include "frontdesk/billing/TFDaiJin_F.h"
#include "frontdesk/billing/TFrmgz.h"
#include "frontdesk/billing/TFrmgzgl.h"
#include "frontdesk/billing/TFrmchange.h"
#include "frontdesk/billing/TFrmsrmm.h"
#include "frontdesk/billing/Tdj_frm.h"
#include "frontdesk/billing/Tfrm_delete.h"
#include "frontdesk/billing/Tfrm_mend.h"
#include "frontdesk/billing/Tfrm_salevou.h"
#include "frontdesk/billing/Tfrm_usegoods.h"
#include "frontdesk/billing/Tfrm_xfmx.h"

namespace frontdesk {
void registerBillingWindows(Session& s) {
    windows().add("Tfrm_salevou", [&s](QWidget* p) { return new Tfrm_salevou(s, p); });
    windows().add("TFrmsrmm", [&s](QWidget* p) { return new TFrmsrmm(s, p); });
    // The void, the reissue, deposits and on-account items, cash vouchers.
    windows().add("Tfrm_delete", [&s](QWidget* p) { return new Tfrm_delete(s, p); });
    windows().add("Tfrm_mend", [&s](QWidget* p) { return new Tfrm_mend(s, p); });
    windows().add("TFrmgz", [&s](QWidget* p) { return new TFrmgz(s, p); });
    windows().add("TFrmgzgl", [&s](QWidget* p) { return new TFrmgzgl(s, p); });
    windows().add("Tdj_frm", [&s](QWidget* p) { return new Tdj_frm(s, p); });
    windows().add("TDaiJin_F", [&s](QWidget* p) { return new TDaiJin_F(s, p); });
    windows().add("TFDaiJin_F", [&s](QWidget* p) { return new TFDaiJin_F(s, p); });
    // Course visits: the visit window (made at start) and the bill's goods-used
    // and consumption-detail dialogs.
    windows().add("TFrmchange", [&s](QWidget* p) { return new TFrmchange(s, p); });
    windows().add("Tfrm_usegoods", [&s](QWidget* p) { return new Tfrm_usegoods(s, p); });
    windows().add("Tfrm_xfmx", [&s](QWidget* p) { return new Tfrm_xfmx(s, p); });
}
} // namespace frontdesk
