// Tests that every window of the back store fits a 1366 × 768 screen with its lists usable.
#include <QWidget>

#include "stockroom/app/TFrmlogin.h"
#include "stockroom/app/TMainfrm.h"
#include "stockroom/app/globals_ui.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/app/startup_ui.h"
#include "support/geometry.h"
#include "support/small_salon.h"
#include "support/stockroom_env.h"

using testing_support::StockroomTest;

namespace {

class StockroomScreenFit : public StockroomTest {};

// Every window the program can open, kept from the start or made when asked
// for, and the main and login windows: on the smallest screen the salons use
// each shrinks to it under a desktop's frame and its lists show rows enough
// to work in.
TEST_F(StockroomScreenFit, EveryWindowFitsTheScreenWithItsListsUsable) {
    ASSERT_TRUE(started_);
    testing_support::SkinScope skin;
    EXPECT_EQ(testing_support::screenFitFaults(Frmlogin), QStringList()) << "TFrmlogin";
    ASSERT_TRUE(loginAdmin());
    EXPECT_EQ(testing_support::screenFitFaults(Mainfrm), QStringList()) << "TMainfrm";
    testing_support::expectEachFitsTheScreen(
        stockroom::windows().names(), stockroom::startWindow,
        [](const QString& cls) { return stockroom::windows().create(cls, nullptr); });
}

// The back store on a small salon's data, so that typing opens pick lists.
using StockroomScreenFitOnASalon = testing_support::OnASmallSalon<StockroomTest>;

// Each pick list a user opens by typing, a click or Enter, in every window of
// the back store: Escape closes the list and leaves the window, the keys and
// the typed text where they were; a second Escape closes the window.
TEST_F(StockroomScreenFitOnASalon, EscapeInAnOpenPickListClosesTheListOnly) {
    ASSERT_TRUE(started_);
    ASSERT_TRUE(loginAdmin());
    testing_support::expectEachFitsTheScreen(
        stockroom::windows().names(), stockroom::startWindow,
        [](const QString& cls) { return stockroom::windows().create(cls, nullptr); },
        testing_support::pickListEscapeFaults);
}

} // namespace
