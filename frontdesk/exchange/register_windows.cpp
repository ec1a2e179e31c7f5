// The shop data exchange windows that the main window opens by name.
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/exchange/TForm3.h"
#include "frontdesk/exchange/TForm4.h"
#include "frontdesk/exchange/Tmainfrm.h"
#include "frontdesk/exchange/Toptionfrm.h"

namespace frontdesk {
// The windows of this subsystem that the main window opens by name.
void registerExchangeWindows(Session& s) {
    windows().add("Toptionfrm", [](QWidget* p) { return new Toptionfrm(p); });
    windows().add("TForm4", [&s](QWidget* p) { return new TForm4(s, p); });
    windows().add("TForm3", [](QWidget* p) { return new TForm3(p); });
    windows().add("Tmainfrm", [&s](QWidget* p) { return new Tmainfrm(s, p); });
}
} // namespace frontdesk
