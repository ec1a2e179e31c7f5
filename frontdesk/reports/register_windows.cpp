// The report windows that the main window opens by name.
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/reports/Tfrm_mrxjsr.h"
#include "frontdesk/reports/Tfrmyysrrbb.h"

namespace frontdesk {
// The windows of this subsystem that the main window opens by name.
void registerReportsWindows(Session& s) {
    windows().add("Tfrmyysrrbb", [&s](QWidget* p) { return new Tfrmyysrrbb(s, p); });
    windows().add("Tfrm_mrxjsr", [&s](QWidget* p) { return new Tfrm_mrxjsr(s, p); });
}
} // namespace frontdesk
