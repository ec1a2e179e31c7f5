// Tests that every panel the front desk shows over a list hides the rows under it.
#include <QWidget>

#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"
#include "support/frontdesk_env.h"
#include "support/geometry.h"
#include "support/panel_sweep.h"

using testing_support::FrontdeskTest;

namespace {

class PanelsOverLists : public FrontdeskTest {};

// Every window the program can open, in the program's skin: a panel placed
// over a list paints its background, and no row shows through it.
TEST_F(PanelsOverLists, EachPaintsOverTheListUnderIt) {
    testing_support::SkinScope skin;
    ASSERT_TRUE(loginAdmin());
    testing_support::expectEachFitsTheScreen(
        frontdesk::windows().names(), frontdesk::startWindow,
        [](const QString& cls) { return frontdesk::windows().create(cls, nullptr); },
        &testing_support::seeThroughPanels);
}

} // namespace
