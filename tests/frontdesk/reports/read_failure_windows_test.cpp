// A report window whose read fails: the error box shows once the report's read has ended (none is
// refused inside it), and nothing is left open.
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

#include "common/ui/messages.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/reports/TFrmmltj.h"
#include "frontdesk/reports/TFrmygryye.h"
#include "frontdesk/reports/TFrmzctj.h"
#include "frontdesk/reports/Tfrm_hydkcxfx.h"
#include "frontdesk/reports/Tfrm_kdmxcxfx.h"
#include "frontdesk/reports/Tfrm_mrxjsr.h"
#include "frontdesk/reports/Tfrm_tdmxcx.h"
#include "frontdesk/reports/Tfrmyysrrbb.h"
#include "support/frontdesk_env.h"

using testing_support::FrontdeskTest;

namespace read_failure_windows_test {

// One report window to test. It holds a factory and not a window because test parameters are built
// before a test has logged in, when there is no session to pass.
struct FailingReport {
    const char* name;
    std::function<std::unique_ptr<QDialog>(frontdesk::Session&, QWidget*)> make;
    const char* button; // the report's 统计
};

// Gives the different window classes one common factory signature. W must derive from QDialog and
// take the session and a parent; QObject's virtual destructor makes deletion through the base
// pointer correct.
template <class W> std::unique_ptr<QDialog> window(frontdesk::Session& s, QWidget* parent) {
    return std::make_unique<W>(s, parent);
}

class ReportReadFailure : public FrontdeskTest,
                          public ::testing::WithParamInterface<FailingReport> {};

TEST_P(ReportReadFailure, ShowsTheBoxOnceTheReadHasEnded) {
    ASSERT_TRUE(loginAdmin());
    frontdesk::Session& session = frm_main->session();
    const std::unique_ptr<QDialog> w = GetParam().make(session, frm_main);
    w->show();
    auto* button = w->findChild<QPushButton*>(QString::fromLatin1(GetParam().button));
    ASSERT_TRUE(button);
    // Empties what login and opening the window may have left behind, so the checks below see the
    // click alone.
    ui::Messages::takeRefusals();
    messages_.clear();
    // Armed after the window is open, so that the failure falls in the report's read and not in
    // its constructor.
    session.db().failAfterStatements(1);
    QTest::mouseClick(button, Qt::LeftButton);
    session.db().failAfterStatements(0);
    // A box requested while the read was still running would be listed here as refused.
    EXPECT_EQ(ui::Messages::takeRefusals(), QStringList());
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].kind, ui::MsgKind::Error);
    // The failed read must have ended its transaction, both on this connection and in the count
    // for the whole thread.
    EXPECT_FALSE(session.db().inTransaction());
    EXPECT_EQ(db::openTransactionsOnThisThread(), 0);
}

// The button that starts the report has a different object name from window to window, so it is
// given with each case.
INSTANTIATE_TEST_SUITE_P(
    Windows, ReportReadFailure,
    ::testing::Values(FailingReport{"revenue", window<Tfrmyysrrbb>, "SpeedButton2"},
                      FailingReport{"cash_income", window<Tfrm_mrxjsr>, "SpeedButton1"},
                      FailingReport{"gross_profit", window<TFrmmltj>, "SpeedButton4"},
                      FailingReport{"expenses", window<TFrmzctj>, "SpeedButton4"},
                      FailingReport{"staff_turnover", window<TFrmygryye>, "SpeedButton4"},
                      FailingReport{"sale_detail", window<Tfrm_kdmxcxfx>, "SpeedButton1"},
                      FailingReport{"void_lines", window<Tfrm_tdmxcx>, "SpeedButton1"},
                      FailingReport{"designated_staff", window<Tfrm_hydkcxfx>, "SpeedButton1"}),
    [](const ::testing::TestParamInfo<FailingReport>& i) { return std::string(i.param.name); });

} // namespace read_failure_windows_test
