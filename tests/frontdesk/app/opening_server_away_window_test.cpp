// Every window the front desk's menus open, opened while the server is away: nothing is being
// saved then, so no box says that something was not saved; what the opening could not read or
// take is said in those words, once.
#include <QMenuBar>

#include <gtest/gtest.h>

#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/globals_ui.h"
#include "support/core/server_sessions.h"
#include "support/frontdesk_env.h"
#include "support/opening_sweep.h"

namespace {

class OpeningWhileAway : public testing_support::FrontdeskTest {};

TEST_F(OpeningWhileAway, NoWindowOpenedWhileTheServerIsAwaySaysSomethingWasNotSaved) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite has no server that could go away";
    ASSERT_TRUE(loginAdmin());
    testing_support::ServerSessions server(programDir());
    const QStringList faults = testing_support::unsavedWordsAtOpenings(
        frm_main->menuBar(), [&](bool away) { away ? server.away() : server.back(); }, messages_);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

} // namespace
