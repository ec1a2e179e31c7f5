// The club windows that the main window opens by name.
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/club/TF_JSXiao.h"
#include "frontdesk/club/Tfrm_cwgjg.h"

namespace frontdesk {
void registerClubWindows(Session& s) {
    windows().add("TF_JSXiao", [&s](QWidget* p) { return new TF_JSXiao(s, p); });
    windows().add("Tfrm_cwgjg", [&s](QWidget* p) { return new Tfrm_cwgjg(s, p); });
}
} // namespace frontdesk
