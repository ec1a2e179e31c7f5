// The back store's report windows pressed while the server is away: the box says that nothing was
// read, never that something was not saved.
#include <QAbstractButton>
#include <QDialog>

#include <ostream>
#include <string>

#include "common/ui/dialogs.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/TMainfrm.h"
#include "stockroom/app/globals_ui.h"
#include "support/core/server_sessions.h"
#include "support/stockroom_env.h"

namespace server_away_reads_window_test {

// A report command and the button that reads.
struct AwayRead {
    const char* name;
    const char* command;
    // Object name of the button, looked up among the window's children.
    const char* button;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AwayRead.
void PrintTo(const AwayRead& r, std::ostream* os) {
    *os << r.name;
}

class StockroomReadWithTheServerAway : public testing_support::StockroomTest,
                                       public testing::WithParamInterface<AwayRead> {};

TEST_P(StockroomReadWithTheServerAway, SaysNothingWasRead) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite has no server to go away";
    ASSERT_TRUE(started_);
    ASSERT_TRUE(loginAdmin());
    testing_support::ServerSessions server(programDir());
    // Checked after the command, so that the test cannot pass when no window opened and the script
    // never ran.
    bool ran = false;
    ui::pushDialogScript([&](QDialog& w) {
        ran = true;
        auto* button = w.findChild<QAbstractButton*>(QString::fromLatin1(GetParam().button));
        ASSERT_TRUE(button);
        // Drops earlier messages, because the whole list is compared below and must hold the one
        // text.
        messages_.clear();
        // The server goes only once the window is open, so the loss meets the read behind the
        // button and not the opening.
        server.away();
        button->click();
        server.back();
        EXPECT_EQ(messages_.texts(), QStringList{db::readLostText()});
        // The lost read must not leave a transaction open on the shared connection.
        EXPECT_FALSE(DataFrm->ADOConnection1().inTransaction());
        w.reject();
    });
    ASSERT_TRUE(Mainfrm->runCommand(QString::fromLatin1(GetParam().command)));
    EXPECT_TRUE(ran);
}

// The name becomes part of the test's name, so it must be unique and contain only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Reports, StockroomReadWithTheServerAway,
                         testing::Values(AwayRead{"StockAmounts", "N132", "SpeedButton1"},
                                         AwayRead{"StockBrowse", "N22", "tb_browse"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace server_away_reads_window_test
