// The attendance windows that the main window opens by name.
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/attendance/Tfrm_hkkq.h"
#include "frontdesk/attendance/Tfrm_kqcssz.h"
#include "frontdesk/attendance/Tfrm_kqhz.h"
#include "frontdesk/attendance/Tfrm_kqyb.h"
#include "frontdesk/attendance/Tfrm_pb.h"
#include "frontdesk/attendance/Tfrm_ygkq.h"
#include "frontdesk/attendance/Tkqbt.h"

namespace frontdesk {
// The windows of this concern that the main window opens by name.
void registerAttendanceWindows(Session& s) {
    windows().add("Tfrm_kqcssz", [&s](QWidget* p) { return new Tfrm_kqcssz(s, p); });
    windows().add("Tfrm_hkkq", [&s](QWidget* p) { return new Tfrm_hkkq(s, p); });
    windows().add("Tfrm_ygkq", [&s](QWidget* p) { return new Tfrm_ygkq(s, p); });
    windows().add("Tfrm_pb", [&s](QWidget* p) { return new Tfrm_pb(s, p); });
    windows().add("Tfrm_kqyb", [&s](QWidget* p) { return new Tfrm_kqyb(s, p); });
    windows().add("Tfrm_kqhz", [&s](QWidget* p) { return new Tfrm_kqhz(s, p); });
    windows().add("Tkqbt", [&s](QWidget* p) { return new Tkqbt(s, p); });
}
} // namespace frontdesk
