// The card windows that the main window opens by name.
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/cards/Tfrm_card.h"
#include "frontdesk/cards/Tfrm_cardgrant.h"

namespace frontdesk {
void registerCardsWindows(Session& s) {
    windows().add("Tfrm_card", [&s](QWidget* p) { return new Tfrm_card(s, p); });
    windows().add("Tfrm_cardgrant", [&s](QWidget* p) { return new Tfrm_cardgrant(s, p); });
}
} // namespace frontdesk
