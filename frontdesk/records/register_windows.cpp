// The treatment record windows that the main window opens by name.
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/records/Tfrm_clearskin.h"
#include "frontdesk/records/Tfrm_clearskinn.h"
#include "frontdesk/records/Tfrm_hyjfjczlcxfx.h"
#include "frontdesk/records/Tfrm_mrhflcxgdbfx.h"
#include "frontdesk/records/Tfrm_mrxg.h"
#include "frontdesk/records/Tfrm_photon.h"
#include "frontdesk/records/Tfrm_reduceqtxg.h"
#include "frontdesk/records/Tfrm_reduceweightt.h"
#include "frontdesk/records/Tfrm_ygxmtccx.h"
#include "frontdesk/records/Tfrm_zp.h"
#include "frontdesk/records/Tmfdjl.h"

namespace frontdesk {
// The windows of this subsystem that the main window opens by name.
void registerRecordsWindows(Session& s) {
    windows().add("Tfrm_zp", [&s](QWidget* p) { return new Tfrm_zp(s, p); });
    // Skin-care registration, opened by the skin-care list's 新增.
    windows().add("Tfrm_clearskin", [&s](QWidget* p) { return new Tfrm_clearskin(s, p); });
    // The record lists, the start-time edit windows and the course query dialog.
    windows().add("Tfrm_clearskinn", [&s](QWidget* p) { return new Tfrm_clearskinn(s, p); });
    windows().add("Tmfdjl", [&s](QWidget* p) { return new Tmfdjl(s, p); });
    windows().add("Tfrm_reduceweightt", [&s](QWidget* p) { return new Tfrm_reduceweightt(s, p); });
    windows().add("Tfrm_photon", [&s](QWidget* p) { return new Tfrm_photon(s, p); });
    windows().add("Tfrm_mrxg", [&s](QWidget* p) { return new Tfrm_mrxg(s, p); });
    windows().add("Tfrm_reduceqtxg", [&s](QWidget* p) { return new Tfrm_reduceqtxg(s, p); });
    windows().add("Tfrm_ygxmtccx", [&s](QWidget* p) { return new Tfrm_ygxmtccx(s, p); });
    windows().add("Tfrm_mrhflcxgdbfx", [&s](QWidget* p) { return new Tfrm_mrhflcxgdbfx(s, p); });
    windows().add("Tfrm_hyjfjczlcxfx", [&s](QWidget* p) { return new Tfrm_hyjfjczlcxfx(s, p); });
}
} // namespace frontdesk
