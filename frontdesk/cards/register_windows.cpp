// The card windows that the main window opens by name.
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/cards/Tfrm_card.h"
#include "frontdesk/cards/TZhuanKa_F.h"
#include "frontdesk/cards/Tfrm_backcard.h"
#include "frontdesk/cards/Tfrm_cardgrant.h"
#include "frontdesk/cards/Tfrm_fillcard.h"
#include "frontdesk/cards/Tfrm_hykczcx.h"
#include "frontdesk/cards/Tfrm_mendcard.h"
#include "frontdesk/cards/Tfrm_passmo.h"
#include "frontdesk/cards/Tfrm_tkcx.h"

namespace frontdesk {
// Fills the registry returned by windows() with one factory for each card window, under the class
// name as a string. No window is built here: a factory creates a new one on the parent it is
// handed when it is called. The lambdas hold the session by reference, so it must outlive the last
// call of a factory. Code that opens a window by name depends on these exact strings, so a class
// renamed here needs its callers checked.
void registerCardsWindows(Session& s) {
    windows().add("Tfrm_card", [&s](QWidget* p) { return new Tfrm_card(s, p); });
    windows().add("Tfrm_cardgrant", [&s](QWidget* p) { return new Tfrm_cardgrant(s, p); });
    // The card services.
    windows().add("Tfrm_fillcard", [&s](QWidget* p) { return new Tfrm_fillcard(s, p); });
    windows().add("Tfrm_hykczcx", [&s](QWidget* p) { return new Tfrm_hykczcx(s, p); });
    windows().add("Tfrm_backcard", [&s](QWidget* p) { return new Tfrm_backcard(s, p); });
    windows().add("Tfrm_tkcx", [&s](QWidget* p) { return new Tfrm_tkcx(s, p); });
    windows().add("Tfrm_mendcard", [&s](QWidget* p) { return new Tfrm_mendcard(s, p); });
    windows().add("Tfrm_passmo", [&s](QWidget* p) { return new Tfrm_passmo(s, p); });
    windows().add("TZhuanKa_F", [&s](QWidget* p) { return new TZhuanKa_F(s, p); });
}
} // namespace frontdesk
