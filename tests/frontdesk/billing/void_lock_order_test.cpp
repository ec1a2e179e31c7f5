// The void of a card-paid goods line beside a bill save of the same card and goods: both take the
// stock before the card, so neither waits for what the other holds.

#include <atomic>
#include <chrono>
#include <thread>

#include "billing_fixture.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/billing/bill_void.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_save.h"
#include "support/concurrent.h"
#include "support/core/stock_check.h"
#include "support/core/test_env.h"

using namespace billing;
using namespace billing_fixture;
using testing_support::DbTest;

namespace {

const QDateTime kLockOrderNow(QDate(2026, 12, 15), QTime(9, 30));

class VoidLockOrder : public testing_support::StockChecked<DbTest> {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        addMember(db(), "M001", QStringLiteral("张三"), "zs");
        addCard(db(), Card{});
        addStock(db(), "G1", QStringLiteral("洗发水"), "xfs", 10);
        // One card-paid goods line, committed and saved by the rules.
        BillLine l;
        l.saleid = "Bkd1";
        l.lsid = "Bls1";
        l.prokind = QStringLiteral("货品");
        l.proid = "G1";
        l.proname = QStringLiteral("洗发水");
        l.procode = "xfs";
        l.salemoney = Money::fromString("35");
        l.kwdiscount = 1;
        l.kw = "1.00";
        l.cardname = QStringLiteral("金卡");
        l.cardid = "C001";
        l.ynsub = QStringLiteral("是");
        l.ynpoint = QStringLiteral("否");
        l.mrsno = "E1";
        l.mrsname = QStringLiteral("李美");
        l.mrstc = "0";
        l.zltc = "0";
        l.stock = openingPick();
        ASSERT_EQ(commitLine(db(), l), CommitVerdict::Committed);
        SaveRequest r;
        r.saleid = "Bkd1";
        r.lsids = {"Bls1"};
        r.memname = QStringLiteral("张三");
        r.billmemno = "M001";
        r.cardid = "C001";
        r.operno = "9999";
        r.opername = QStringLiteral("管理员");
        r.today = kLockOrderNow.date();
        ASSERT_EQ(saveBill(db(), r).verdict, SaveVerdict::Saved);
        db::setRetryPause([this](int, const db::DbError& e) {
            ++retries_;
            lastRetry_ = e.message().toStdString();
        });
    }
    void TearDown() override {
        db::setRetryPause({});
        testing_support::StockChecked<DbTest>::TearDown();
    }
    std::atomic<int> retries_{0};
    std::string lastRetry_;
};

// A save holds the goods' balance row (its stock, taken first) while the
// void starts; the save then takes the card. With the void holding the card
// while waiting for that row, PostgreSQL found a deadlock after a second and
// one side started again.
TEST_F(VoidLockOrder, VoidWaitsForTheStockBeforeItTakesTheCard) {
    auto watcher = secondConnection("watcher");
    db::Transaction save(db());
    db().select(QStringLiteral("SELECT store_num FROM store_balance WHERE goods_id = 'G1'") +
                db().dialect().forNoKeyUpdate());

    std::atomic<bool> done{false};
    VoidVerdict verdict = VoidVerdict::LineGone;
    std::string error;
    std::thread till([&] {
        try {
            db::Db conn("voiding", testing_support::testSettings(programDir()), programDir());
            if (!conn.open())
                error = conn.lastOpenError().toStdString();
            else
                verdict = voidLine(conn, "Bls1", VoidMode::Card, kLockOrderNow).verdict;
        } catch (const db::DbError& e) {
            error = e.message().toStdString();
        }
        done = true;
    });
    // Until the void waits on a lock (the server says so); SQLite's void
    // waits for the whole write transaction, which cannot be seen, so it is
    // given a moment.
    if (db().engine() == db::Engine::PostgreSQL) {
        testing_support::waitForALockWait(*watcher, done);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(done) << "the void did not wait for the stock";

    // The save's next lock: the card.
    EXPECT_NO_THROW(db().select("SELECT surmoney FROM tbl_cardgrant WHERE cardid = 'C001'" +
                                db().dialect().forUpdate()));
    save.commit();
    till.join();
    EXPECT_EQ(error, "");
    EXPECT_EQ(verdict, VoidVerdict::Voided);
    EXPECT_EQ(retries_.load(), 0) << lastRetry_;
    EXPECT_EQ(balance(db(), "C001").toString(2), "100.00");
    EXPECT_EQ(storeNum(db(), "G1").toString(0), "10");
}

} // namespace
