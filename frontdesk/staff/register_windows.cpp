// The staff and service windows that the main window opens by name.
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/staff/TForm31.h"
#include "frontdesk/staff/Tf_ccset.h"
#include "frontdesk/staff/Tfrm_cardsergoodsbegin.h"
#include "frontdesk/staff/Tfrm_empdraw.h"
#include "frontdesk/staff/Tfrm_employee.h"
#include "frontdesk/staff/Tfrm_guestdraw.h"
#include "frontdesk/staff/Tfrm_section.h"
#include "frontdesk/staff/Tfrm_servergoods.h"
#include "frontdesk/staff/Tfrm_servername.h"
#include "frontdesk/staff/Tfrm_unit.h"
#include "frontdesk/staff/Tfrm_ygdctcmx.h"
#include "frontdesk/staff/Tfrm_yggz.h"
#include "frontdesk/staff/Tfrm_yggzcx.h"
#include "frontdesk/staff/Tfrm_ygjf.h"

namespace frontdesk {
// The windows of this subsystem that the main window opens by name.
void registerStaffWindows(Session& s) {
    // Each entry registers a function that builds a new window on every call and hands it the p of
    // that call. The function holds the Session by reference, so s must outlive the last call of
    // any entry.
    windows().add("Tfrm_employee", [&s](QWidget* p) { return new Tfrm_employee(s, p); });
    windows().add("Tfrm_section", [&s](QWidget* p) { return new Tfrm_section(s, p); });
    windows().add("Tfrm_unit", [&s](QWidget* p) { return new Tfrm_unit(s, p); });
    windows().add("Tfrm_servername", [&s](QWidget* p) { return new Tfrm_servername(s, p); });
    windows().add("Tfrm_servergoods", [&s](QWidget* p) { return new Tfrm_servergoods(s, p); });
    // The key is plain text that the compiler cannot compare with the class, so renaming a class
    // means changing its key by hand. Every entry here uses the exact class name as its key.
    windows().add("Tfrm_cardsergoodsbegin",
                  [&s](QWidget* p) { return new Tfrm_cardsergoodsbegin(s, p); });
    // Commissions, rewards and penalties, wages.
    windows().add("Tfrm_guestdraw", [&s](QWidget* p) { return new Tfrm_guestdraw(s, p); });
    // This key starts with Tf_ and the one for TForm31 fits neither prefix, so a key has to be
    // copied from the class and cannot be put together from a common prefix.
    windows().add("Tf_ccset", [&s](QWidget* p) { return new Tf_ccset(s, p); });
    windows().add("Tfrm_empdraw", [&s](QWidget* p) { return new Tfrm_empdraw(s, p); });
    windows().add("TForm31", [&s](QWidget* p) { return new TForm31(s, p); });
    windows().add("Tfrm_ygdctcmx", [&s](QWidget* p) { return new Tfrm_ygdctcmx(s, p); });
    windows().add("Tfrm_ygjf", [&s](QWidget* p) { return new Tfrm_ygjf(s, p); });
    windows().add("Tfrm_yggz", [&s](QWidget* p) { return new Tfrm_yggz(s, p); });
    windows().add("Tfrm_yggzcx", [&s](QWidget* p) { return new Tfrm_yggzcx(s, p); });
}
} // namespace frontdesk
