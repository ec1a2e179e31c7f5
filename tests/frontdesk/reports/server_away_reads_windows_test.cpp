// The report windows' 统计 pressed while the server is away: the box says that nothing was read,
// never that something was not saved.
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <ostream>

#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/reports/TFrmygryye.h"
#include "frontdesk/reports/TFrmzctj.h"
#include "frontdesk/reports/Tfrm_mrxjsr.h"
#include "frontdesk/reports/Tfrmyysrrbb.h"
#include "support/core/server_sessions.h"
#include "support/frontdesk_env.h"

namespace server_away_reads_windows_test {

// Puts four report windows through one scenario: the window opens while the server answers, the
// server goes away, the report's button is clicked, and the server returns before anything is
// checked. Each row of the suite supplies a factory for its window and the object name of the
// button to press, so the test body knows no concrete window class. The click must leave exactly
// one message, the read-lost text, and no open transaction on the session.
struct AwayReport {
    const char* name;
    std::function<std::unique_ptr<QDialog>(frontdesk::Session&, QWidget*)> make;
    const char* button; // the report's 统计
};
// GoogleTest finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the struct's bytes.
void PrintTo(const AwayReport& r, std::ostream* os) {
    *os << r.name;
}

template <class W> std::unique_ptr<QDialog> window(frontdesk::Session& s, QWidget* parent) {
    return std::make_unique<W>(s, parent);
}

class ReportWithTheServerAway : public testing_support::FrontdeskTest,
                                public ::testing::WithParamInterface<AwayReport> {};

TEST_P(ReportWithTheServerAway, SaysNothingWasRead) {
    if (testing_support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite has no server to go away";
    ASSERT_TRUE(loginAdmin());
    frontdesk::Session& session = frm_main->session();
    const std::unique_ptr<QDialog> w = GetParam().make(session, frm_main);
    w->show();
    auto* button = w->findChild<QPushButton*>(QString::fromLatin1(GetParam().button));
    ASSERT_TRUE(button);
    testing_support::ServerSessions server(programDir());
    // Drops whatever login and opening the window showed, so the list compared below holds only
    // what the click caused.
    messages_.clear();
    server.away();
    QTest::mouseClick(button, Qt::LeftButton);
    server.back();
    EXPECT_EQ(messages_.texts(), QStringList{db::readLostText()});
    EXPECT_FALSE(session.db().inTransaction());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ReportWithTheServerAway,
    ::testing::Values(AwayReport{"revenue", window<Tfrmyysrrbb>, "SpeedButton2"},
                      AwayReport{"cash_income", window<Tfrm_mrxjsr>, "SpeedButton1"},
                      AwayReport{"staff_turnover", window<TFrmygryye>, "SpeedButton4"},
                      AwayReport{"expenses", window<TFrmzctj>, "SpeedButton4"}),
    [](const ::testing::TestParamInfo<AwayReport>& i) { return std::string(i.param.name); });

} // namespace server_away_reads_windows_test
