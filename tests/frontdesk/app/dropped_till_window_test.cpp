// Tests of what a till whose network drops leaves on the server: a card bill's save cut off by
// the drop leaves no session holding its lines or the card, so that once the network is back
// 开单打印 saves the bill once and charges the card once, another workstation locks the card at
// once, and 数据还原 at the same till does not take the till's own dead sessions for another
// workstation.
#include <QAbstractButton>
#include <QDialog>
#include <QDir>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <thread>

#include "common/db/backup.h"
#include "common/ui/dialogs.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/billing/billing_window_fixture.h"
#include "support/core/dropping_link.h"
#include "support/core/pg_relay.h"
#include "support/core/server_sessions.h"

using namespace billing_fixture;
using namespace std::chrono_literals;

namespace dropped_till_window_test {

const QString kPrintQuestion = QStringLiteral("您确实想打印此单据吗?");

class DroppedTill : public BillingWindowTest {
protected:
    void SetUp() override {
        BillingWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        if (testing_support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "SQLite has no network between the till and its file";
        receiptShop();
        db().exec("UPDATE tbl_cardgrant SET surmoney = 500 WHERE cardid = 'C001'");
        // The day as it stood before the bill, for 数据还原.
        QString error;
        backup = programDir() + "/db_backup/before.dump";
        QDir().mkpath(programDir() + "/db_backup");
        ASSERT_TRUE(db::backupDatabase(db(), backup, &error)) << error.toStdString();
        server = std::make_unique<testing_support::ServerSessions>(programDir());
    }
    void TearDown() override {
        if (w && w->isVisible())
            w->close();
        // The till's own way to the server again, before the link goes.
        if (relay || link)
            dm->ADOCon().reconnect(testing_support::testSettings(programDir()), programDir());
        relay.reset();
        link.reset();
        if (!db().isOpen())
            db().open();
        if (!db::lastKeptData().isEmpty())
            db::removeKeptData(db(), db::lastKeptData());
        server.reset();
        BillingWindowTest::TearDown();
    }
    // The till (its Workstation ID till1) reaching the server through `settings`.
    void tillThrough(db::ConnectionSettings settings) {
        settings.workstation = QStringLiteral("till1");
        ASSERT_TRUE(dm->ADOCon().reconnect(settings, programDir()))
            << dm->ADOCon().lastOpenError().toStdString();
        w = openBilling();
        ASSERT_NE(w, nullptr);
        messages_.clear();
    }
    // 张三's card C001 (500.00) pays one line of 370.
    void cardLine() { billLine(w, "370", true); }
    void press() {
        messages_.answers = {ui::Answer::No};
        w->SpeedButton7->click();
    }
    // The till reaches the server through a relay that can close the till's side alone.
    void throughRelay() {
        const db::ConnectionSettings s = testing_support::testSettings(programDir());
        relay = std::make_unique<testing_support::PgRelay>(s.dataSource.section(':', 0, 0),
                                                           s.dataSource.section(':', 1).toInt());
        tillThrough(relay->through(s));
    }
    QVariant tillSession() { return dm->ADOCon().scalar("SELECT pg_backend_pid()"); }
    bool sessionGone(const QVariant& pid) {
        return db().scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = CAST(:p AS integer)",
                           {{"p", pid}})
                   .toInt() == 0;
    }
    // Whether another workstation locks at once the rows the bill's save locks: the bill's lines
    // and the card.
    bool locksAtOnce(const QString& bill) {
        try {
            db::Transaction t(db());
            db().exec("SELECT lsid FROM tbl_salevoumx WHERE saleid = :s FOR UPDATE NOWAIT",
                      {{"s", bill}});
            db().exec("SELECT surmoney FROM tbl_cardgrant WHERE cardid = 'C001' FOR UPDATE NOWAIT");
            t.commit();
            return true;
        } catch (const db::DbError& e) {
            if (e.kind() != db::DbError::Kind::Busy)
                throw;
            return false;
        }
    }
    // The bill stands once, its line saved once, and the card paid for it once.
    void expectSavedOnce(const QString& bill) {
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 1);
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou WHERE saleid = :s", {{"s", bill}}),
                  1);
        EXPECT_EQ(count(db(),
                        "SELECT COUNT(*) FROM tbl_salevoumx WHERE saleid = :s AND ynsave = :y",
                        {{"s", bill}, {"y", QStringLiteral("是")}}),
                  1);
        EXPECT_EQ(balance(db(), "C001").toString(2), "130.00");
    }
    void expectNoDriverWords() {
        for (const QString& t : messages_.texts())
            EXPECT_FALSE(testing_support::hasDriverWords(t)) << t.toStdString();
    }
    // 数据还原 of the day's backup at this till, from the main window's command, no other
    // workstation (the test's own connection closed): what it said last.
    QString restoreAtTheTill() {
        w->close();
        db().close();
        messages_.clear();
        bool shown = false;
        ui::pushDialogScript([&](QDialog& d) {
            shown = true;
            auto* restore = d.findChild<QAbstractButton*>("SpeedButton2");
            ASSERT_NE(restore, nullptr);
            messages_.answers = {ui::Answer::Yes};
            ui::pushFileAnswer(backup);
            restore->click();
            d.reject();
        });
        frm_main->runCommand("N2");
        EXPECT_TRUE(shown);
        EXPECT_TRUE(db().open());
        return messages_.last();
    }

    QString backup;
    std::unique_ptr<testing_support::ServerSessions> server;
    std::unique_ptr<testing_support::PgRelay> relay;
    std::unique_ptr<testing_support::DroppingLink> link;
    Tfrm_salevou* w = nullptr;
};

// The till's side of its connection goes away as the COMMIT is sent, and for a while the server
// takes no new connection: the till says it cannot tell whether the bill stands. The server hears
// nothing of it (the relay keeps the server's side open), so its session waits in its transaction
// holding the bill's lines and the card. Once the server is back the next 开单打印 first ends that
// session, then finds the bill unsaved and saves it, charging the card once; another workstation
// locks the card at once.
TEST_F(DroppedTill, ABillWhoseCommitWasCutOffIsSavedOnceTheServerAnswers) {
    throughRelay();
    cardLine();
    const QString bill = w->saleid->text();
    relay->dropBefore("COMMIT");
    server->refuseConnections(true);
    press();
    server->refuseConnections(false);
    EXPECT_EQ(messages_.texts(),
              (QStringList{kPrintQuestion,
                           db::outcomeUnknownText(QStringLiteral("开单号 %1 的单据").arg(bill),
                                                  QStringLiteral("开单打印"))}));
    expectNoDriverWords();
    EXPECT_FALSE(locksAtOnce(bill)) << "the save's session held nothing";

    messages_.clear();
    press();
    EXPECT_EQ(messages_.texts(), QStringList{kPrintQuestion});
    expectSavedOnce(bill);
    EXPECT_TRUE(locksAtOnce(bill));
}

// The till's idle connection goes away without the server hearing of it, its session left there
// under the till's name: 数据还原 at the till ends it as it reaches the server again, and does not
// take it for another workstation.
TEST_F(DroppedTill, RestoreAtTheTillIsNotRefusedForItsOwnDeadSession) {
    throughRelay();
    const QVariant idle = tillSession();
    relay->dropBefore("SELECT current_schema()");
    EXPECT_TRUE(restoreAtTheTill().startsWith(QStringLiteral("恢复成功\n原数据保存在")))
        << messages_.texts().join('|').toStdString();
    EXPECT_TRUE(sessionGone(idle));
    EXPECT_EQ(relay->cuts(), 1);
}

struct Drop {
    const char* name;
    std::chrono::seconds away;
};
void PrintTo(const Drop& d, std::ostream* os) {
    *os << d.name;
}

class DroppedTillLink : public DroppedTill, public ::testing::WithParamInterface<Drop> {
protected:
    // Drops the link just before the n-th statement of the till's next transaction, until
    // restore() (or, at the latest, a while after the drop was to end).
    void dropInsideTheNextTransaction(int n) {
        dm->ADOCon().beforeStatement(1, [this, n] {
            if (dm->ADOCon().inTransaction() && ++statementsInside_ == n) {
                dropped_ = std::chrono::steady_clock::now();
                link->dropFor(0ms, GetParam().away + 60s);
            } else {
                dropInsideTheNextTransaction(n);
            }
        });
    }
    int statementsInside_ = 0;
    std::optional<std::chrono::steady_clock::time_point> dropped_;
};

// The network drops under 开单打印 just before the save's second statement and stays away (20 s,
// 2 min): the till says nothing was saved; the server, hearing nothing from the till, ends the
// save's session on its own within seconds and lets go of the bill's lines and the card while the
// network is still down. Back, 开单打印 saves the bill once, the card is charged once, another
// workstation locks the card at once, and 数据还原 at the till runs.
TEST_P(DroppedTillLink, TheBillIsSavedOnceWhenTheLinkIsBack) {
    REQUIRE_DROPPING_LINK();
    const db::ConnectionSettings s = testing_support::testSettings(programDir());
    link = std::make_unique<testing_support::DroppingLink>(s);
    tillThrough(link->through(s));
    cardLine();
    const QString bill = w->saleid->text();
    const QVariant saving = tillSession();
    dropInsideTheNextTransaction(2);
    press();
    ASSERT_TRUE(dropped_) << "the save ran no second statement";
    EXPECT_EQ(messages_.texts(), (QStringList{kPrintQuestion, db::connectionLostText()}));
    expectNoDriverWords();
    while (!sessionGone(saving) && std::chrono::steady_clock::now() < *dropped_ + 15s)
        std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(sessionGone(saving)) << "the server keeps the save's session";
    EXPECT_TRUE(locksAtOnce(bill));
    EXPECT_LT(std::chrono::steady_clock::now(), *dropped_ + GetParam().away) << "not in the drop";
    std::this_thread::sleep_until(*dropped_ + GetParam().away);
    link->restore();

    messages_.clear();
    press();
    EXPECT_EQ(messages_.texts(), QStringList{kPrintQuestion});
    expectSavedOnce(bill);
    EXPECT_TRUE(locksAtOnce(bill));
    EXPECT_TRUE(restoreAtTheTill().startsWith(QStringLiteral("恢复成功\n原数据保存在")))
        << messages_.texts().join('|').toStdString();
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevou"), 0);
}

INSTANTIATE_TEST_SUITE_P(Drops, DroppedTillLink,
                         ::testing::Values(Drop{"away_20s", 20s}, Drop{"away_2min", 120s}),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace dropped_till_window_test
