#include "frontdesk/core/TFrmsrmm.h"
#include "frontdesk/core/Tfrm_salevou.h"
#include "frontdesk/core/Twarning_frm.h"
#include "frontdesk/core/globals.h"

namespace frontdesk {
// The core's own windows that the main window opens by name.
void registerCoreWindows() {
    windows().add("Twarning_frm", [](QWidget* p) { return new Twarning_frm(p); });
    windows().add("Tfrm_salevou", [](QWidget* p) { return new Tfrm_salevou(p); });
    windows().add("TFrmsrmm", [](QWidget* p) { return new TFrmsrmm(p); });
}
} // namespace frontdesk
