// 挂帐管理's 销帐 behind another program's write: the wait shown while it lasts, the message after
// the bounded wait with nothing written, and the settle once the other program is done.
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>

#include <chrono>

#include "billing_window_fixture.h"
#include "common/db/dataset.h"
#include "common/db/lock_wait.h"
#include "common/ui/db_error.h"
#include "common/ui/lock_wait_notice.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/billing/TFrmgzgl.h"
#include "support/lock_wait_watch.h"

using namespace billing_fixture;

namespace {

using testing_support::OtherProgramsWrite;
using testing_support::WatchedNotice;

class LockWaitWindow : public BillingWindowTest {
protected:
    QString settled() {
        return db()
            .scalar("SELECT COALESCE(hkrq, '') || '/' || COALESCE(ynvoid, '') FROM tbl_gzqk "
                    "WHERE bhno = 'B1'")
            .toString();
    }
};

TEST_F(LockWaitWindow, SettleBehindAnotherProgramsWriteShowsTheWaitThenSaysSoAndWritesNothing) {
    constexpr int kBound = 600; // the setting, shortened from its few seconds
    db().insert("tbl_gzqk", {{"bhno", "B1"},
                             {"flag", "1"},
                             {"qkmoney", "190"},
                             {"fsrq", "2026-12-15"},
                             {"hkrq", ""},
                             {"ynvoid", ""},
                             {"memname", QStringLiteral("张三")},
                             {"proname", QStringLiteral("面部护理")},
                             {"sx", QStringLiteral("开单")}});
    frm_main->session().dm->ADOCon().setLockWait(kBound);
    auto* m = qobject_cast<TFrmgzgl*>(frontdesk::startWindow(QStringLiteral("TFrmgzgl")));
    ASSERT_NE(m, nullptr);
    m->show();
    m->SpeedButton1->click();
    ASSERT_EQ(m->openSet()->rowCount(), 1);

    // The back store writes the same item and has not committed yet.
    OtherProgramsWrite backStore(
        programDir(), [](db::Db& d) { d.exec("UPDATE tbl_gzqk SET bz = 'x' WHERE bhno = 'B1'"); });
    WatchedNotice watch(frm_main->statusBar());
    messages_.clear();
    messages_.answers = {ui::Answer::Yes};
    const auto start = std::chrono::steady_clock::now();
    m->SpeedButton2->click();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
    EXPECT_EQ(messages_.texts(),
              QStringList({QStringLiteral("您确实想销帐吗?"), ui::lockBusyText()}));
    ASSERT_EQ(watch.started.size(), 1);
    EXPECT_TRUE(watch.started[0].waitCursor);
    EXPECT_EQ(watch.started[0].status, ui::lockWaitText());
    ASSERT_EQ(watch.ended.size(), 1);
    EXPECT_FALSE(watch.ended[0].waitCursor);
    EXPECT_TRUE(watch.ended[0].status.isEmpty());
    // The bounded wait, not the engine's timeout four times over.
    EXPECT_GE(took, kBound - 50);
    EXPECT_LT(took, 4 * kBound);
    backStore.release();
    EXPECT_EQ(settled(), "/");
    EXPECT_EQ(m->openSet()->rowCount(), 1);

    // The other program is done: the same settle goes through, without a wait.
    messages_.clear();
    messages_.answers = {ui::Answer::Yes};
    m->SpeedButton2->click();
    EXPECT_EQ(messages_.texts(), QStringList({QStringLiteral("您确实想销帐吗?")}));
    EXPECT_EQ(settled(), QStringLiteral("2026-12-15/消帐"));
    EXPECT_EQ(watch.started.size(), 1);
    m->close();
}

} // namespace
