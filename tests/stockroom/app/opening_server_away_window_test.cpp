// Every window the back store's menus open, opened while the server is away: nothing is being
// saved then, so no box says that something was not saved; what the opening could not read is
// said in those words.
#include <QMenuBar>

#include <gtest/gtest.h>

#include "stockroom/app/TMainfrm.h"
#include "stockroom/app/globals_ui.h"
#include "support/core/server_sessions.h"
#include "support/opening_sweep.h"
#include "support/stockroom_env.h"

namespace {

class BackStoreOpeningWhileAway : public testing_support::StockroomTest {};

TEST_F(BackStoreOpeningWhileAway, NoWindowOpenedWhileTheServerIsAwaySaysSomethingWasNotSaved) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite has no server that could go away";
    ASSERT_TRUE(loginAdmin());
    testing_support::ServerSessions server(programDir());
    const QStringList faults = testing_support::unsavedWordsAtOpenings(
        Mainfrm->menuBar(), [&](bool away) { away ? server.away() : server.back(); }, messages_);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

} // namespace
