// 挂帐管理's 销帐 behind another program's write: the wait shown while it lasts, the message after
// the bounded wait with nothing written, and the settle once the other program is done.
#include <QCursor>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>

#include <chrono>
#include <future>
#include <thread>

#include "billing_window_fixture.h"
#include "common/db/dataset.h"
#include "common/db/lock_wait.h"
#include "common/ui/db_error.h"
#include "common/ui/lock_wait_notice.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/billing/TFrmgzgl.h"

using namespace billing_fixture;

namespace {

// The programs' own notice, watched: what the windows showed once the wait
// had begun, and once it was over.
struct WatchedNotice : db::LockWaitListener {
    struct Seen {
        bool waitCursor = false;
        QString status;
    };
    QList<Seen> started, ended;
    QStatusBar* bar = nullptr;
    explicit WatchedNotice(QStatusBar* b) : bar(b) { db::setLockWaitListener(this); }
    ~WatchedNotice() override { ui::installLockWaitNotice(); }
    Seen now() const {
        const QCursor* c = QGuiApplication::overrideCursor();
        return {c && c->shape() == Qt::WaitCursor, bar->currentMessage()};
    }
    void lockWaitStarted() override {
        ui::lockWaitNotice().lockWaitStarted();
        started << now();
    }
    void lockWaitEnded() override {
        ui::lockWaitNotice().lockWaitEnded();
        ended << now();
    }
};

// Another program's write: on a thread of its own (a transaction of this
// thread would keep the window's boxes from showing), its own connection
// writes the item and holds its transaction until release().
class OtherProgramsWrite {
public:
    OtherProgramsWrite(const QString& dir, const QString& sql) {
        std::promise<void> holding;
        auto held = holding.get_future();
        thread_ = std::thread([this, dir, sql, p = std::move(holding)]() mutable {
            db::Db d("backstore", testing_support::testSettings(dir), dir);
            if (d.open()) {
                d.begin();
                d.exec(sql);
            }
            p.set_value();
            release_.get_future().wait();
            if (d.inTransaction())
                d.rollback();
        });
        held.wait();
    }
    ~OtherProgramsWrite() { release(); }
    void release() {
        if (!thread_.joinable())
            return;
        release_.set_value();
        thread_.join();
    }

private:
    std::promise<void> release_;
    std::thread thread_;
};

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
    OtherProgramsWrite backStore(programDir(), "UPDATE tbl_gzqk SET bz = 'x' WHERE bhno = 'B1'");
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
