// Money in SQL on both engines: balance moves, sums and list totals come out
// exact to the cent, as decimal arithmetic gives them.
#include <functional>

#include "common/base/money.h"
#include "common/db/db.h"
#include "common/db/unit_of_work.h"
#include "db/setup.h"
#include "frontdesk/app/reminders.h"
#include "frontdesk/billing/billing_save.h"
#include "frontdesk/cards/card_rules.h"
#include "stockroom/app/stock_alarm.h"
#include "stockroom/documents/stock_documents.h"
#include "support/core/stock_check.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

// The balance is passed as text and turned into Money, so no binary fraction gets in on the way.
// Every card belongs to member M1, which the withdrawal rule is given and the reminder sums over.
void addCard(db::Db& db, const QString& cardid, const QString& balance) {
    db.insert("tbl_cardgrant", {{"memno", "M1"},
                                {"memname", QStringLiteral("王芳")},
                                {"cardid", cardid},
                                {"cardname", QStringLiteral("金卡")},
                                {"surmoney", Money::fromString(balance).toVariant()},
                                {"grantdate", "2025-01-10"},
                                {"voldate", "2026-12-31"},
                                {"ynvolid", QStringLiteral("是")}});
}

Money balance(db::Db& db, const QString& cardid) {
    return Money::fromVariant(
        db.scalar("SELECT surmoney FROM tbl_cardgrant WHERE cardid = :c", {{"c", cardid}}));
}

// The stored value equals the amount in SQL as it stands, unrounded: what a
// WHERE clause or a later comparison meets.
bool storedAs(db::Db& db, const QString& cardid, const QString& amount) {
    // The amount goes in as text and is cast in SQL, so numbers are compared and 0 matches a
    // stored 0.0000.
    return db.exists("SELECT 1 FROM tbl_cardgrant WHERE cardid = :c AND surmoney = CAST(:a AS "
                     "NUMERIC(19,4))",
                     {{"c", cardid}, {"a", amount}});
}

// Puts the rules that lower a balance behind one signature, so that the same test body runs
// against each. lower returns whether the balance was moved.
struct Lowering {
    const char* name;
    std::function<bool(db::Db&, const QString&, const Money&)> lower;
    bool checked; // refuses to go below zero
};

// GoogleTest finds this by its name and the argument's type and prints the rule's name; without it
// a failure would show the struct's raw bytes.
void PrintTo(const Lowering& l, std::ostream* os) {
    *os << l.name;
}

class ThreeDimes : public DbTest, public ::testing::WithParamInterface<Lowering> {};

TEST_P(ThreeDimes, SpentFromThirtyCentsLeaveExactlyNothing) {
    // In binary doubles 0.30 less 0.10 twice leaves slightly under 0.10, so a rule that checks the
    // balance would refuse the third dime, and one that does not would end just below zero.
    // Decimal arithmetic allows all three and ends at exactly 0.
    addCard(db(), "C1", "0.30");
    const Money dime = Money::fromString("0.10");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(GetParam().lower(db(), "C1", dime)) << "spend " << i + 1;
    EXPECT_EQ(balance(db(), "C1").toString(2), "0.00");
    EXPECT_TRUE(storedAs(db(), "C1", "0"));
    // With the card at zero one more cent has to be refused. A rule without the check is not
    // asked, since it may go below.
    if (GetParam().checked) {
        EXPECT_FALSE(GetParam().lower(db(), "C1", Money::fromString("0.01")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    BalanceRules, ThreeDimes,
    ::testing::Values(Lowering{"spend",
                               [](db::Db& d, const QString& c, const Money& m) {
                                   return db::unitOfWork(d, [&] { return cards::spend(d, c, m); });
                               },
                               true},
                      Lowering{"lowerCardBalance",
                               [](db::Db& d, const QString& c, const Money& m) {
                                   db::Transaction tx(d);
                                   const bool done = billing::lowerCardBalance(d, c, m);
                                   tx.commit();
                                   return done;
                               },
                               true},
                      Lowering{"withdrawRecharge",
                               [](db::Db& d, const QString& c, const Money& m) {
                                   return db::unitOfWork(
                                       d, [&] { return cards::withdrawRecharge(d, c, "M1", m); });
                               },
                               false}),
    [](const ::testing::TestParamInfo<Lowering>& i) { return std::string(i.param.name); });

TEST_F(DbTest, ThreeDimesCreditedAreThirtyCentsToSpend) {
    addCard(db(), "C1", "0");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(db::unitOfWork(
            db(), [&] { return cards::credit(db(), "C1", Money::fromString("0.1")); }));
    // Three times 0.1 added in doubles is slightly more than 0.3. The stored balance has to equal
    // 0.30 as SQL sees it, so 0.3001, one step of the fourth decimal above, is refused and 0.30
    // empties the card.
    EXPECT_TRUE(storedAs(db(), "C1", "0.30"));
    EXPECT_FALSE(db::unitOfWork(
        db(), [&] { return cards::spend(db(), "C1", Money::fromString("0.3001")); }));
    EXPECT_TRUE(
        db::unitOfWork(db(), [&] { return cards::spend(db(), "C1", Money::fromString("0.30")); }));
    EXPECT_TRUE(storedAs(db(), "C1", "0"));
}

// A million lines of one cent in one purchase order: the order list's amount
// is ten thousand exactly, read and compared.
TEST_F(DbTest, AMillionCentsSumToTenThousandInTheOrderList) {
    db().insert("new_purchase", {{"purchase_id", "P1"}, {"purchase_yon", QStringLiteral("否")}});
    // The recursive query counts from 1 to 1000000 inside the engine, so one statement writes all
    // the lines, with the goods numbered G1 to G1000000. A running sum of 0.01 in doubles would
    // drift away from 10000 over that many additions.
    db().exec("INSERT INTO new_goods (voucher_id, voucher_kind, goods_id, goods_num, goods_price) "
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
              "SELECT 'P1', '1', 'G' || CAST(i AS VARCHAR(10)), 1, 0.01 FROM n");
    const QVariant total =
        db().scalar("SELECT purchase_money FROM purchase WHERE purchase_id = 'P1'");
    // Printed to four decimals so that an error smaller than a cent shows as well.
    EXPECT_EQ(Money::fromVariant(total).toString(4), "10000.0000");
    EXPECT_TRUE(
        db().exists("SELECT 1 FROM purchase WHERE purchase_id = 'P1' AND purchase_money = 10000"));
}

// A document's lines whose products run past four decimals: the list's
// amount is the sum of the line amounts the document window adds up, each
// line rounded when it becomes money.
TEST_F(DbTest, OrderListAmountIsTheSumOfItsLines) {
    db().insert("new_purchase", {{"purchase_id", "P2"}, {"purchase_yon", QStringLiteral("否")}});
    auto line = [&](const QString& goods, const char* num, const char* price) {
        db().insert("new_goods", {{"voucher_id", "P2"},
                                  {"voucher_kind", "1"},
                                  {"goods_id", goods},
                                  {"goods_num", Money::fromString(num).toVariant()},
                                  {"goods_price", Money::fromString(price).toVariant()}});
    };
    for (int i = 0; i < 200; ++i)
        line("H" + QString::number(i), "0.5", "0.0001"); // 0.00005 each: 0.0001 as money
    line("A", "3", "19.99");
    line("B", "0.3333", "0.15"); // 0.049995: 0.0500

    // The other side of the comparison: the lines are read back for kind 1, the voucher_kind they
    // were written with, and added up in code instead of by the list's SQL.
    const stockroom::Totals rows =
        stockroom::documentTotals(1, stockroom::documentLines(db(), 1, "P2"));
    const Money listed = Money::fromVariant(
        db().scalar("SELECT purchase_money FROM purchase WHERE purchase_id = 'P2'"));
    EXPECT_EQ(listed, rows.amount);
    // 200 lines at 0.0001 make 0.02, then 59.97 and 0.05: 60.04. Rounded only at the end, the sum
    // would be 0.01 + 59.97 + 0.049995 = 60.029995, which is 60.03, so the cent shows where the
    // rounding takes place.
    EXPECT_EQ(listed.toString(2), "60.04");
}

// The start-up reminder compares each member's summed balance with the
// threshold: 0.70 and 0.10 are 0.80, not below it.
TEST_F(DbTest, LowBalanceReminderComparesTheSummedBalanceExactly) {
    db().insert("tbl_member",
                {{"memno", "M1"}, {"memname", QStringLiteral("王芳")}, {"comdate", "2025-01-10"}});
    // In doubles 0.70 + 0.10 comes out just under 0.80, which would put the member on the list at
    // a threshold of 0.80.
    addCard(db(), "C1", "0.70");
    addCard(db(), "C2", "0.10");
    // The member's comdate lies before the date given here, so the balance alone decides whether
    // he is listed.
    auto listed = [&](const char* threshold) {
        return !db().select(QString::fromUtf8(frontdesk::kAbsentLowBalanceSql),
                            {{"before", "2026-01-01"},
                             {"money", Money::fromString(threshold).toVariant()}})
                    .isEmpty();
    };
    EXPECT_FALSE(listed("0.80"));
    EXPECT_TRUE(listed("0.8001"));
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT surmoney FROM v_member WHERE memno = 'M1'"))
                  .toString(4),
              "0.8000");
}

// Quantities follow the same rules: three receipts of 0.1 are a stock of
// 0.3, at both limits of 0.3.
TEST_F(DbTest, StockAlarmMeetsAFractionalLimitExactly) {
    db().insert("tbl_goods", {{"goods_id", "D1"},
                              {"goods_name", QStringLiteral("试用装")},
                              {"goods_limup", Money::fromString("0.3").toVariant()},
                              {"goods_limdown", Money::fromString("0.3").toVariant()}});
    for (const char* doc : {"RK1", "RK2", "RK3"}) {
        db().insert("new_instore", {{"instore_id", doc}, {"instore_date", "2026-06-01"}});
        db().insert("new_goods", {{"voucher_id", doc},
                                  {"voucher_kind", "3"},
                                  {"goods_id", "D1"},
                                  {"goods_num", Money::fromString("0.1").toVariant()},
                                  {"warehouse", QStringLiteral("主仓库")}});
    }
    // The documents were inserted straight into the tables, so the stock has to be built from them
    // before the alarm queries can see it.
    testing_support::rebuildStock(db());
    // A stock equal to a limit counts as having reached it, for the upper as for the lower one.
    // Added up in doubles, three times 0.1 would lie just above 0.3 and drop out of the lower
    // list.
    EXPECT_EQ(db().select(stockroom::overLimitSql()).size(), 1);
    EXPECT_EQ(db().select(stockroom::underLimitSql()).size(), 1);
}

// A database made before recharge amounts were NUMERIC: the set-up brings
// it under the rules (PostgreSQL changes the column; SQLite's old column
// holds the same values).
TEST_F(DbTest, OlderDoubleMoneyColumnStillComparesExactlyAfterSetUp) {
    if (db().engine() == db::Engine::PostgreSQL) {
        db().exec("ALTER TABLE tbl_fillcard ALTER COLUMN fillmoney TYPE DOUBLE PRECISION");
    } else {
        // SQLite cannot change the type of an existing column, so the old form of the table is
        // made anew, with the two columns this test needs.
        db().exec("DROP TABLE tbl_fillcard");
        db().exec("CREATE TABLE tbl_fillcard (lsid VARCHAR(20) NOT NULL PRIMARY KEY, "
                  "fillmoney DOUBLE PRECISION)");
    }
    // Written before the set-up runs, so the value has to come through the change of the column
    // and not just fit the new one.
    db().insert("tbl_fillcard",
                {{"lsid", "L1"}, {"fillmoney", Money::fromString("0.1").toVariant()}});
    salondb::applySchema(db());
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT fillmoney FROM tbl_fillcard")).toString(4),
              "0.1000");
    // A double holds 0.1 only approximately. Rounding both sides to four decimals lets them meet
    // whether or not the column itself was changed.
    EXPECT_TRUE(db().exists("SELECT 1 FROM tbl_fillcard WHERE ROUND(fillmoney, 4) = ROUND(:a, 4)",
                            {{"a", Money::fromString("0.1").toVariant()}}));
}

} // namespace
