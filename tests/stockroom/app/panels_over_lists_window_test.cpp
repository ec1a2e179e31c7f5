// Tests that every panel the back store shows over a list hides the rows under it.
#include <QWidget>

#include "stockroom/app/shell/shell.h"
#include "stockroom/app/startup_ui.h"
#include "support/geometry.h"
#include "support/panel_sweep.h"
#include "support/stockroom_env.h"

using testing_support::StockroomTest;

namespace {

class StockroomPanelsOverLists : public StockroomTest {};

// Every window the program can open, in the program's skin: a panel placed
// over a list (the partners' entry and search panels among them) paints its
// background, and no row shows through it.
TEST_F(StockroomPanelsOverLists, EachPaintsOverTheListUnderIt) {
    ASSERT_TRUE(started_);
    testing_support::SkinScope skin;
    ASSERT_TRUE(loginAdmin());
    testing_support::expectEachFitsTheScreen(
        stockroom::windows().names(), stockroom::startWindow,
        [](const QString& cls) { return stockroom::windows().create(cls, nullptr); },
        &testing_support::seeThroughPanels);
}

} // namespace
