// The office windows that the main window opens by name.
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/office/TFrmfyzc.h"
#include "frontdesk/office/Tfrm_bespeak.h"
#include "frontdesk/office/Tfrm_database.h"
#include "frontdesk/office/Tfrm_hyyycx.h"
#include "frontdesk/office/Tfrm_membirthday.h"
#include "frontdesk/office/Tfrm_mmxg.h"
#include "frontdesk/office/Tfrm_rhfwh.h"
#include "frontdesk/office/Tfrm_sydwzc.h"
#include "frontdesk/office/Tfrm_sydwzd.h"
#include "frontdesk/office/Tfrm_xtgq.h"
#include "frontdesk/office/Tfrm_xtgy.h"

namespace frontdesk {
// The windows of this concern that the main window opens by name.
void registerOfficeWindows(Session& s) {
    // Fills the window registry with one factory per office window, keyed by the name it is opened
    // with. Nothing is built here: a factory creates its window when it is called and hands it the
    // session and the parent given at that moment. The lambdas hold the session by reference, so
    // it must stay alive as long as a window may still be opened. The key must match the name the
    // opener uses, because the compiler cannot compare the two.
    windows().add("Tfrm_sydwzd", [&s](QWidget* p) { return new Tfrm_sydwzd(s, p); });
    windows().add("Tfrm_sydwzc", [&s](QWidget* p) { return new Tfrm_sydwzc(s, p); });
    windows().add("Tfrm_xtgq", [&s](QWidget* p) { return new Tfrm_xtgq(s, p); });
    windows().add("Tfrm_mmxg", [&s](QWidget* p) { return new Tfrm_mmxg(s, p); });
    windows().add("Tfrm_xtgy", [&s](QWidget* p) { return new Tfrm_xtgy(s, p); });
    windows().add("Tfrm_database", [&s](QWidget* p) { return new Tfrm_database(s, p); });
    windows().add("TFrmfyzc", [&s](QWidget* p) { return new TFrmfyzc(s, p); });
    windows().add("Tfrm_bespeak", [&s](QWidget* p) { return new Tfrm_bespeak(s, p); });
    windows().add("Tfrm_hyyycx", [&s](QWidget* p) { return new Tfrm_hyyycx(s, p); });
    windows().add("Tfrm_membirthday", [&s](QWidget* p) { return new Tfrm_membirthday(s, p); });
    windows().add("Tfrm_rhfwh", [&s](QWidget* p) { return new Tfrm_rhfwh(s, p); });
}
} // namespace frontdesk
