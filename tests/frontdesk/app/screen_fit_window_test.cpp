// Tests that every window of the front desk fits a cashier's 1366 × 768 screen with its lists
// usable.
#include <QWidget>

#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/Tfrm_xtdl.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/shell/shell.h"
#include "support/frontdesk_env.h"
#include "support/geometry.h"
#include "support/small_salon.h"

using testing_support::FrontdeskTest;

namespace {

class ScreenFit : public FrontdeskTest {};

// Every window the program can open, kept from the start or made when asked
// for, and the main and login windows: on the smallest screen the salons use
// each shrinks to it under a desktop's frame and its lists show rows enough
// to work in.
TEST_F(ScreenFit, EveryWindowFitsACashiersScreenWithItsListsUsable) {
    testing_support::SkinScope skin;
    EXPECT_EQ(testing_support::screenFitFaults(frm_xtdl), QStringList()) << "Tfrm_xtdl";
    ASSERT_TRUE(loginAdmin());
    EXPECT_EQ(testing_support::screenFitFaults(frm_main), QStringList()) << "Tfrm_main";
    frm_main->show();
    testing_support::expectEachFitsTheScreen(
        frontdesk::windows().names(), frontdesk::startWindow,
        [](const QString& cls) { return frontdesk::windows().create(cls, nullptr); });
}

// The front desk on a small salon's data, so that typing opens pick lists.
class ScreenFitOnASalon : public testing_support::OnASmallSalon<FrontdeskTest> {
protected:
    // faults of every window the program can open, the administrator logged in.
    void eachWindow(const std::function<QStringList(QWidget*)>& faults) {
        ASSERT_TRUE(loginAdmin());
        frm_main->show();
        testing_support::expectEachFitsTheScreen(
            frontdesk::windows().names(), frontdesk::startWindow,
            [](const QString& cls) { return frontdesk::windows().create(cls, nullptr); }, faults);
    }
};

// Each window again with each pick list open that a user opens by typing: the
// window keeps its size and its fields, its frame stays on the screen and the
// list lies within the window, whatever list the keys open.
TEST_F(ScreenFitOnASalon, EveryWindowKeepsItsSizeWithEachPickListOpen) {
    testing_support::SkinScope skin;
    eachWindow(testing_support::pickListFaults);
}

// Each pick list a user opens by typing, in every window: Escape closes the
// list and leaves the window, the keys and the typed text where they were; a
// second Escape closes the window.
TEST_F(ScreenFitOnASalon, EscapeInAnOpenPickListClosesTheListOnly) {
    eachWindow(testing_support::pickListEscapeFaults);
}

} // namespace
