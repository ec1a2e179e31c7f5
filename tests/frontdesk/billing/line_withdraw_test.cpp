// Tests of the withdraw of an unsaved bill line as a unit of work.
#include "billing_fixture.h"
#include "common/base/flag_words.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/billing/billing_lines.h"
#include "support/core/test_env.h"

using namespace billing;
using namespace billing_fixture;
using testing_support::DbTest;

namespace {

class LineWithdraw : public testing_support::StockChecked<DbTest> {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        addService(db(), "S1", QStringLiteral("面部护理"), "mbhl");
        BillLine l;
        l.saleid = "Bkd1";
        l.lsid = "Bls1";
        l.prokind = QStringLiteral("服务");
        l.proid = "S1";
        l.proname = QStringLiteral("面部护理");
        l.procode = "mbhl";
        l.salemoney = Money::fromString("50");
        l.kwdiscount = 1;
        l.kw = "1.00";
        l.cardname = QStringLiteral("无");
        l.cardid = QStringLiteral("无");
        l.ynsub = kNo;
        l.ynpoint = kNo;
        l.mrsno = "E1";
        l.mrsname = QStringLiteral("李美");
        l.mrstc = "5";
        l.zltc = "0";
        ASSERT_EQ(commitLine(db(), l), CommitVerdict::Committed);
    }
    void TearDown() override {
        db::setRetryPause({});
        testing_support::StockChecked<DbTest>::TearDown();
    }
};

// A deadlock in the middle of the withdraw starts it again from the start,
// as every other write: the cashier sees the line withdrawn, not the engine.
TEST_F(LineWithdraw, DeadlockIsTriedAgain) {
    int retries = 0;
    db::setRetryPause([&](int, const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::Deadlock);
        ++retries;
    });
    db().failAfterStatements(2, db::DbError::Kind::Deadlock);
    Withdrawn w;
    EXPECT_NO_THROW(w = withdrawLine(db(), "Bls1"));
    db().failAfterStatements(0);
    EXPECT_EQ(retries, 1);
    EXPECT_TRUE(w.found);
    EXPECT_EQ(w.worth.toString(2), "50.00");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_salevoumx"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tbl_saleemployee"), 0);
}

} // namespace
