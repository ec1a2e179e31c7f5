// The treatment record windows that the main window opens by name.
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/records/Tfrm_clearskin.h"
#include "frontdesk/records/Tfrm_zp.h"

namespace frontdesk {
// The windows of this subsystem that the main window opens by name.
void registerRecordsWindows(Session& s) {
    windows().add("Tfrm_zp", [&s](QWidget* p) { return new Tfrm_zp(s, p); });
    // Skin-care registration, opened by the skin-care list's 新增.
    windows().add("Tfrm_clearskin", [&s](QWidget* p) { return new Tfrm_clearskin(s, p); });
}
} // namespace frontdesk
