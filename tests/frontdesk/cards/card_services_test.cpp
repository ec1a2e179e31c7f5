// Tests of the card services: recharge, its commission and delete, refund, reissue, password,
// transfer.
#include <functional>

#include "common/base/flag_words.h"
#include "common/base/money.h"
#include "common/db/db.h"
#include "common/security/password.h"
#include "frontdesk/cards/card_rules.h"
#include "frontdesk/cards/card_services.h"
#include "support/concurrent.h"
#include "support/core/test_env.h"

using namespace cards;
using testing_support::DbTest;
using testing_support::runOnConnections;

namespace {

// The two kinds differ in their bounds: SetUp gives the gold kind 100 to 5000 and leaves the
// package kind without any.
const QString kGold = QStringLiteral("金卡");
const QString kPack = QStringLiteral("包卡");

// Member M1 holds two gold cards, C1 with 100 and C2 with 50, so a test can show that work on one
// card leaves the other alone. The helpers build a checked request the way a window does: check
// first, then save with the result of that check.
class CardServices : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        db().insert("tbl_card", {{"cardkind", QStringLiteral("金额卡")},
                                 {"cardname", kGold},
                                 {"cardmoney", "1000"},
                                 {"limup", "5000"},
                                 {"limdown", "100"},
                                 {"ynvolid", kYes}});
        db().insert("tbl_card", {{"cardkind", kPack}, {"cardname", kPack}, {"ynvolid", kYes}});
        addCard("C1", "M1", kGold, "100");
        addCard("C2", "M1", kGold, "50");
    }
    // The balance is a parameter since nearly every test turns on it; other columns are overridden
    // through changes, as with {"voldate", "2020-01-01"} for an expired card.
    void addCard(const QString& id, const QString& memno, const QString& kind,
                 const QString& balance, const QVariantMap& changes = {}) {
        QVariantMap row{{"memno", memno},
                        {"memname", QStringLiteral("王芳")},
                        {"memcode", "wf"},
                        {"cardid", id},
                        {"cardname", kind},
                        {"password", security::hashPassword("123")},
                        {"surmoney", balance},
                        {"cardyj", "20"},
                        {"sellmoney", "500"},
                        {"cardmoney", "1000"},
                        {"sellname", QStringLiteral("李美")},
                        {"limdown", "0"},
                        {"grantdate", "2026-01-01"},
                        {"voldate", "2026-12-31"},
                        {"ynvolid", kYes}};
        // Runs after the defaults are in the map, so a changed column replaces its default.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            row.insert(it.key(), it.value());
        db().insert("tbl_cardgrant", row);
    }
    // Rules are in force unless prokind says otherwise. The order of calls matters, because the
    // first rule in force is the one that applies.
    void addRule(const QString& kind, double tnum, const QString& flag,
                 const QString& prokind = QStringLiteral("是")) {
        db().insert("tbl_brand",
                    {{"cardname", kind}, {"tnum", tnum}, {"flag", flag}, {"prokind", prokind}});
    }
    // Sends the right password "123", so a refusal comes from the card, the member or the window's
    // own rules.
    CardCheck check(CardUse use, const QString& cardid, const QString& memno = "M1") {
        return checkCard(db(), use, {cardid, "123", memno, clock_.now()});
    }
    // The check is made here, while the request is built, and stays as it was. A test that changes
    // the card afterwards therefore hands saveRecharge an outdated check, which is how a second
    // till's work is imitated.
    RechargeRequest recharge(const QString& cardid, const QString& amount,
                             const QString& lsid = "Bcz1") {
        RechargeRequest r;
        r.check = check(CardUse::Recharge, cardid);
        // The default number is the same on each call, so a second save in one test needs its own
        // lsid unless the clash is what it tests.
        r.lsid = lsid;
        r.memno = "M1";
        r.memname = QStringLiteral("王芳");
        r.memcode = "wf";
        r.cardid = cardid;
        r.password = "123";
        r.cardname = kGold;
        // Paid and credited amounts are equal here; the bounds and the balance tests below speak
        // of this one figure.
        r.getmoney = amount;
        r.fillmoney = amount;
        r.mrsname = QStringLiteral("李美");
        r.operno = "9999";
        r.opername = QStringLiteral("管理员");
        r.filldate = QDate(2026, 6, 15);
        return r;
    }
    // Formats to two decimals, so 400 and 400.0 from the database both compare as "400.00".
    QString balance(const QString& cardid) {
        return Money::fromVariant(
                   db().scalar("SELECT surmoney FROM tbl_cardgrant WHERE cardid = :c",
                               {{"c", cardid}}))
            .toString(2);
    }
    int count(const QString& sql, const db::Params& p = {}) { return db().scalar(sql, p).toInt(); }
};

// ---- recharge

struct RechargeAmountCase {
    // The kind picks the card: "gold" uses C1, "pack" a package card that the test adds for
    // itself.
    const char* name;
    const char* kind; // "gold" or "pack"
    const char* amount;
    RechargeVerdict verdict;
};
class RechargeBounds : public CardServices,
                       public ::testing::WithParamInterface<RechargeAmountCase> {};

// Pushes the amount through the whole save, so both the verdict and the absence of a row after a
// refusal are checked.
TEST_P(RechargeBounds, BoundsIncludedAndEmptyBoundsNoBound) {
    const RechargeAmountCase& c = GetParam();
    if (QByteArray(c.kind) == "pack")
        addCard("P1", "M1", kPack, "0");
    // The request names the gold kind even for P1. The package case still expects an amount of 1
    // to be saved, below gold's lower bound of 100, so the bounds must come from the card's stored
    // kind and not from the name in the request.
    RechargeRequest r = recharge(QByteArray(c.kind) == "pack" ? "P1" : "C1", c.amount);
    const RechargeResult res = saveRecharge(db(), r);
    EXPECT_EQ(res.verdict, c.verdict) << rechargeMessage(res).toStdString();
    // The comparison turns into 1 or 0, so this reads: one row when saved, none otherwise.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_fillcard"), c.verdict == RechargeVerdict::Saved);
}

// Zero and -100 are below the gold minimum too, but get BadFill: whether the amount is usable at
// all is decided before the bounds. "1e3" is refused as no number rather than read as 1000, and
// eighteen digits have a verdict of their own instead of AboveLimit.
INSTANTIATE_TEST_SUITE_P(
    Cases, RechargeBounds,
    ::testing::Values(RechargeAmountCase{"at_upper", "gold", "5000", RechargeVerdict::Saved},
                      RechargeAmountCase{"at_lower", "gold", "100", RechargeVerdict::Saved},
                      RechargeAmountCase{"above", "gold", "5000.01", RechargeVerdict::AboveLimit},
                      RechargeAmountCase{"below", "gold", "99.99", RechargeVerdict::BelowLimit},
                      RechargeAmountCase{"package_without_bounds", "pack", "1",
                                         RechargeVerdict::Saved},
                      RechargeAmountCase{"zero", "gold", "0", RechargeVerdict::BadFill},
                      RechargeAmountCase{"negative", "gold", "-100", RechargeVerdict::BadFill},
                      RechargeAmountCase{"no_number", "gold", "1e3", RechargeVerdict::BadFill},
                      RechargeAmountCase{"eighteen_digits", "gold", "123456789012345678",
                                         RechargeVerdict::FillTooLarge}),
    [](const auto& info) { return std::string(info.param.name); });

// The rules are inserted in the order listed, so the first of them has the lowest id. Commission
// is written as the text the window shows, without trailing zeros.
struct RuleCase {
    const char* name;
    std::vector<std::tuple<double, const char*, const char*>> rules; // tnum, flag, prokind
    const char* fill;
    const char* commission;
};
class CommissionRules : public CardServices, public ::testing::WithParamInterface<RuleCase> {};

// The commission is worked out twice, once as text from the rule and once inside the save. Both
// must agree, or the cashier would see one figure and the database keep another.
TEST_P(CommissionRules, StoredCommissionFollowsTheFirstRuleInForce) {
    const RuleCase& c = GetParam();
    for (const auto& [tnum, flag, prokind] : c.rules)
        addRule(kGold, tnum, QString::fromUtf8(flag), QString::fromUtf8(prokind));
    const CommissionRule rule = readCommissionRule(db(), kGold);
    EXPECT_EQ(commissionText(rule, c.fill), QString::fromUtf8(c.commission));
    ASSERT_EQ(saveRecharge(db(), recharge("C1", c.fill)).verdict, RechargeVerdict::Saved);
    // Compared to four decimals because 123.45 at 0.03 is 3.7035; at two decimals a commission
    // stored as 3.70 would pass.
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT cktcmoney FROM tbl_fillcard")).toString(4),
              Money::fromString(c.commission).toString(4));
}

// A rate multiplies the amount, 1000 x 0.05 = 50, while 金额 pays its figure whatever the recharge,
// 20 on 3000. No rule, a withdrawn one and an unknown flag give 0 and do not stop the recharge.
// With two rules the first wins: 1000 x 0.1 = 100, not 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommissionRules,
    ::testing::Values(RuleCase{"rate", {{0.05, "提成率", "是"}}, "1000", "50"},
                      RuleCase{"rate_of_cents", {{0.03, "提成率", "是"}}, "123.45", "3.7035"},
                      RuleCase{"amount", {{20, "金额", "是"}}, "3000", "20"},
                      RuleCase{"no_rule", {}, "1000", "0"},
                      RuleCase{"withdrawn_rule", {{0.05, "提成率", "否"}}, "1000", "0"},
                      RuleCase{"unknown_flag", {{0.05, "比例", "是"}}, "1000", "0"},
                      RuleCase{"two_rules_lowest_id",
                               {{0.1, "提成率", "是"}, {30, "金额", "是"}},
                               "1000",
                               "100"}),
    [](const auto& info) { return std::string(info.param.name); });

// 100 on the card plus 300 gives 400.00, with one row under the request's number.
TEST_F(CardServices, RechargeRaisesTheBalanceAndWritesTheRow) {
    const RechargeResult r = saveRecharge(db(), recharge("C1", "300"));
    ASSERT_EQ(r.verdict, RechargeVerdict::Saved);
    EXPECT_EQ(balance("C1"), "400.00");
    auto rows = db().select("SELECT * FROM tbl_fillcard");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("lsid").toString(), "Bcz1");
    EXPECT_EQ(rows[0].value("filldate").toString(), "2026-06-15");
    EXPECT_EQ(rows[0].value("cardname").toString(), kGold);
    EXPECT_EQ(rows[0].value("mrsname").toString(), QStringLiteral("李美"));
}

// A check is good for the card and member it was made for. The three cases change the card, change
// the member, and pass a check that was itself refused; all end as NotChecked with both balances
// untouched.
TEST_F(CardServices, RechargeNeedsTheCheckOfThatCardAndMember) {
    RechargeRequest r = recharge("C1", "300");
    r.cardid = "C2"; // typed after C1 was checked
    EXPECT_EQ(saveRecharge(db(), r).verdict, RechargeVerdict::NotChecked);
    r = recharge("C1", "300");
    // The check was made for M1, so the request no longer matches it.
    r.memno = "M2";
    EXPECT_EQ(saveRecharge(db(), r).verdict, RechargeVerdict::NotChecked);
    r = recharge("C1", "300");
    r.check = check(CardUse::Recharge, "C1", "M2"); // refused: another member's card
    EXPECT_EQ(saveRecharge(db(), r).verdict, RechargeVerdict::NotChecked);
    EXPECT_EQ(balance("C1"), "100.00");
    EXPECT_EQ(balance("C2"), "50.00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_fillcard"), 0);
}

// The check in the request was accepted, then the card changes before the save. The save must look
// at the stored row again and refuse for the reason that holds now, in the recharge window's own
// words.
TEST_F(CardServices, RechargeChecksTheCardAgainOnTheLockedRow) {
    struct {
        const char* change;
        const char* message;
    } cases[] = {
        {"UPDATE tbl_cardgrant SET ynvolid = '否' WHERE cardid = 'C1'", "此卡已停用,请核对!"},
        {"UPDATE tbl_cardgrant SET memno = 'M2' WHERE cardid = 'C1'", "此卡不是您的,请核对!"},
        {"UPDATE tbl_cardgrant SET password = 'x' WHERE cardid = 'C1'", "密码输入错误!"},
        {"DELETE FROM tbl_cardgrant WHERE cardid = 'C1'", "此卡已作废,请核对!"},
    };
    for (const auto& c : cases) {
        // Built before the change, so that it carries an accepted check; built after it, the save
        // would stop at NotChecked and the second look would go untested.
        RechargeRequest r = recharge("C1", "300");
        db().exec(QString::fromUtf8(c.change));
        const RechargeResult res = saveRecharge(db(), r);
        EXPECT_EQ(res.verdict, RechargeVerdict::CardRefused) << c.change;
        EXPECT_EQ(rechargeMessage(res), QString::fromUtf8(c.message)) << c.change;
        EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_fillcard"), 0);
        // Puts back the card as SetUp made it, so one case's change does not reach the next. After
        // the last case the row is already gone and this deletes nothing.
        db().exec("DELETE FROM tbl_cardgrant WHERE cardid = 'C1'");
        addCard("C1", "M1", kGold, "100");
    }
}

// Expiry stops billing but not a recharge, here on a card that ran out in 2020.
TEST_F(CardServices, ExpiredCardIsRecharged) {
    addCard("E1", "M1", kGold, "10", {{"voldate", "2020-01-01"}});
    EXPECT_EQ(saveRecharge(db(), recharge("E1", "100")).verdict, RechargeVerdict::Saved);
    EXPECT_EQ(balance("E1"), "110.00");
}

// Makes the save fail one statement later on each pass, until a pass gets through. After a failure
// the balance, the recharge rows and the number counter must all be as before, which holds only if
// they are written in one unit of work.
TEST_F(CardServices, FailureAtAnyStatementWritesNothing) {
    const QVariant counter = db().scalar("SELECT basenum FROM tbl_frontid WHERE flag = 'cz'");
    for (int n = 1; n <= 8; ++n) {
        // The request runs its card check here, before the failure is armed, so the count covers
        // the statements of the save alone.
        RechargeRequest r = recharge("C1", "300");
        db().failAfterStatements(n);
        try {
            if (saveRecharge(db(), r).verdict == RechargeVerdict::Saved) {
                db().failAfterStatements(0);
                // Guards the test itself: a pass at n = 5 or less would mean the save has fewer
                // statements than the loop is meant to break. A save with eight or more would need
                // a higher loop limit to reach its successful pass.
                EXPECT_GT(n, 5); // each of the five statements of the save failed once
                break;
            }
        } catch (const db::DbError&) {
        }
        // Switched off before the checks below, which run statements of their own and would
        // otherwise fail.
        db().failAfterStatements(0);
        EXPECT_EQ(balance("C1"), "100.00") << n;
        EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_fillcard"), 0) << n;
        EXPECT_EQ(db().scalar("SELECT basenum FROM tbl_frontid WHERE flag = 'cz'"), counter);
    }
}

// Both requests carry Bcz1. The second is for another card, yet the number decides: C2 gets no
// money and no second row appears.
TEST_F(CardServices, NumberUsedRaisesNothing) {
    ASSERT_EQ(saveRecharge(db(), recharge("C1", "300")).verdict, RechargeVerdict::Saved);
    const RechargeResult r = saveRecharge(db(), recharge("C2", "300"));
    EXPECT_EQ(r.verdict, RechargeVerdict::NumberUsed);
    EXPECT_EQ(rechargeMessage(r), QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!"));
    EXPECT_EQ(balance("C2"), "50.00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_fillcard"), 1);
}

// Both requests are checked while the card holds 100, then saved at once. The result must be 100 +
// 200 + 200 = 500; a save that wrote back a balance worked out from its earlier check would leave
// 300.
TEST_F(CardServices, TwoTillsRechargingOneCardBothCount) {
    RechargeResult results[2];
    // Built one after the other on the main connection, with different numbers, so that the two
    // saves meet on the card and not on the recharge number.
    const RechargeRequest reqs[2] = {recharge("C1", "200", "Bcz1"), recharge("C1", "200", "Bcz2")};
    // Each worker writes its own element of results, and they are read after both have finished.
    const auto errors = runOnConnections(
        2, programDir(), [&](db::Db& conn, int i) { results[i] = saveRecharge(conn, reqs[i]); });
    // One entry per connection; an empty text means that it ended without an error.
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(results[0].verdict, RechargeVerdict::Saved);
    EXPECT_EQ(results[1].verdict, RechargeVerdict::Saved);
    EXPECT_EQ(balance("C1"), "500.00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_fillcard"), 2);
}

// ---- delete a recharge

TEST_F(CardServices, DeleteTakesTheAmountBackWhenCovered) {
    // The card goes 1000, then 1300 with the recharge, then back to 1000 when it is deleted. Both
    // the row and the money go.
    db().exec("UPDATE tbl_cardgrant SET surmoney = 1000 WHERE cardid = 'C1'");
    ASSERT_EQ(saveRecharge(db(), recharge("C1", "300")).verdict, RechargeVerdict::Saved);
    const DeleteRechargeResult r = deleteRecharge(db(), "Bcz1");
    EXPECT_EQ(r.verdict, DeleteRechargeVerdict::Deleted);
    EXPECT_TRUE(r.balanceLowered);
    EXPECT_EQ(balance("C1"), "1000.00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_fillcard"), 0);
}

TEST_F(CardServices, DeleteOfASpentRechargeChangesNothing) {
    ASSERT_EQ(saveRecharge(db(), recharge("C1", "300")).verdict, RechargeVerdict::Saved);
    // One cent less than the 300 to be taken back. The delete is refused as a whole: the row stays
    // and the balance is not lowered in part.
    db().exec("UPDATE tbl_cardgrant SET surmoney = 299.99 WHERE cardid = 'C1'");
    const DeleteRechargeResult r = deleteRecharge(db(), "Bcz1");
    EXPECT_EQ(r.verdict, DeleteRechargeVerdict::NotCovered);
    EXPECT_FALSE(deleteRechargeMessage(r.verdict).isEmpty());
    EXPECT_EQ(balance("C1"), "299.99");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_fillcard"), 1);
}

// ---- refund

TEST_F(CardServices, RefundCopiesTheCardAsCheckedAndStopsIt) {
    // An amount with cents, so a refund row that lost them would show.
    db().exec("UPDATE tbl_cardgrant SET surmoney = 250.5 WHERE cardid = 'C1'");
    const CardCheck c = check(CardUse::Refund, "C1");
    ASSERT_EQ(refundCard(db(), c, "9999", QStringLiteral("管理员"), QDate(2026, 6, 15)).verdict,
              RefundVerdict::Refunded);
    auto rows = db().select("SELECT * FROM tbl_backcard");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(Money::fromVariant(rows[0].value("surmoney")).toString(2), "250.50");
    EXPECT_EQ(Money::fromVariant(rows[0].value("cardyj")).toString(2), "20.00");
    EXPECT_EQ(Money::fromVariant(rows[0].value("sellmoney")).toString(2), "500.00");
    EXPECT_EQ(rows[0].value("backdate").toString(), "2026-06-15");
    EXPECT_EQ(rows[0].value("operno").toString(), "9999");
    // The stored hash is copied as it is, so the old password still verifies against the refund
    // row.
    EXPECT_TRUE(security::verifyPassword("123", rows[0].value("password").toString()));
    // The refund does not empty the card. What stops it being used again is ynvolid, checked next,
    // so the balance on the card and in the refund row stay equal.
    EXPECT_EQ(balance("C1"), "250.50");
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_cardgrant WHERE cardid = 'C1'").toString(), kNo);
    EXPECT_TRUE(isRefunded(db(), "C1"));
    EXPECT_TRUE(deleteRefund(db(), "C1"));
    // Whether a card counts as refunded hangs on its row in tbl_backcard, so deleting that row is
    // enough to lift it.
    EXPECT_FALSE(isRefunded(db(), "C1"));
}

// A figure of the card that moved between the check, which the window shows,
// and the refund: what the refund would pay out and keep.
struct MovedFigure {
    // The word is the exact refusal text, which tells a moved balance from a moved deposit or sale
    // amount.
    const char* name;
    const char* change; // the other workstation's write to C1 (balance 250.50)
    const char* word;
    friend void PrintTo(const MovedFigure& f, std::ostream* os) { *os << f.name; }
};

class RefundOfAMovedFigure : public CardServices,
                             public ::testing::WithParamInterface<MovedFigure> {};

// The refund is refused with its word and writes nothing; the card as it
// stands comes with the refusal, and a refund of that is taken.
TEST_P(RefundOfAMovedFigure, IsRefusedAndTheCardAsItStandsIsRefundedOnlyOnceShown) {
    // Fixes the figures the cashier is shown: balance 250.50, deposit 20, sale amount 500. Each
    // case then moves one of them.
    db().exec("UPDATE tbl_cardgrant SET surmoney = 250.5 WHERE cardid = 'C1'");
    const CardCheck shown = check(CardUse::Refund, "C1");
    // Written on another connection after the check, so the refund holds figures that no longer
    // match the row.
    secondConnection()->exec(QString::fromUtf8(GetParam().change));
    // Read after the other till's write and before the refund, so the comparison further down
    // covers the whole row, the stopped flag included.
    const QVariantMap before = db().select("SELECT * FROM tbl_cardgrant WHERE cardid = 'C1'")[0];
    const RefundResult r =
        refundCard(db(), shown, "9999", QStringLiteral("管理员"), QDate(2026, 6, 15));
    ASSERT_EQ(r.verdict, RefundVerdict::FiguresMoved);
    // Takes both the shown check and the result, since the wording depends on which figures differ
    // between them.
    EXPECT_EQ(refundMessage(shown, r), QString::fromUtf8(GetParam().word));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_backcard"), 0);
    EXPECT_EQ(db().select("SELECT * FROM tbl_cardgrant WHERE cardid = 'C1'")[0], before);
    // The refusal must bring the current figures with it, so the window can show them without a
    // query of its own.
    for (const char* c : {"surmoney", "cardyj", "sellmoney"})
        EXPECT_EQ(Money::fromVariant(r.now.value(c)), Money::fromVariant(before.value(c))) << c;

    // Does what the window does after the refusal: the returned row becomes the shown card, and a
    // second attempt goes through because nothing has moved since.
    const CardCheck again{Verdict::Accepted, r.now};
    ASSERT_EQ(refundCard(db(), again, "9999", QStringLiteral("管理员"), QDate(2026, 6, 15)).verdict,
              RefundVerdict::Refunded);
    // Compares the three figures as one text, for example 170.5/20/500, between refund row and
    // card, so the refund has paid out the current figures and not the ones shown first.
    EXPECT_EQ(db().scalar("SELECT ROUND(surmoney, 2) || '/' || ROUND(cardyj, 2) || '/' || "
                          "ROUND(sellmoney, 2) FROM tbl_backcard")
                  .toString(),
              db().scalar("SELECT ROUND(surmoney, 2) || '/' || ROUND(cardyj, 2) || '/' || "
                          "ROUND(sellmoney, 2) FROM tbl_cardgrant WHERE cardid = 'C1'")
                  .toString());
}

// A move in either direction is refused, not just a loss, and so is a single cent, 250.50 to
// 250.49. Deposit and sale amount share the second wording.
INSTANTIATE_TEST_SUITE_P(
    Figures, RefundOfAMovedFigure,
    ::testing::Values(
        MovedFigure{"Spent", "UPDATE tbl_cardgrant SET surmoney = 170.5 WHERE cardid = 'C1'",
                    "此卡余额已变动,请核对后再退卡!"},
        MovedFigure{"Recharged", "UPDATE tbl_cardgrant SET surmoney = 300.5 WHERE cardid = 'C1'",
                    "此卡余额已变动,请核对后再退卡!"},
        MovedFigure{"ByACent", "UPDATE tbl_cardgrant SET surmoney = 250.49 WHERE cardid = 'C1'",
                    "此卡余额已变动,请核对后再退卡!"},
        MovedFigure{"Deposit", "UPDATE tbl_cardgrant SET cardyj = 0 WHERE cardid = 'C1'",
                    "此卡押金或售卡金额已变动,请核对后再退卡!"},
        MovedFigure{"SaleAmount", "UPDATE tbl_cardgrant SET sellmoney = 480 WHERE cardid = 'C1'",
                    "此卡押金或售卡金额已变动,请核对后再退卡!"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both tills use the same accepted check. The first refund stops the card; the other must then
// find it stopped and write nothing, or the money would be paid out twice.
TEST_F(CardServices, TwoTillsRefundingOneCardRefundItOnce) {
    const CardCheck c = check(CardUse::Refund, "C1");
    RefundResult results[2];
    const auto errors = runOnConnections(2, programDir(), [&](db::Db& conn, int i) {
        results[i] = refundCard(conn, c, "9999", QStringLiteral("管理员"), QDate(2026, 6, 15));
    });
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
    const int refunded = (results[0].verdict == RefundVerdict::Refunded) +
                         (results[1].verdict == RefundVerdict::Refunded);
    EXPECT_EQ(refunded, 1);
    // Which till wins is left open, so the loser is picked out by verdict before its message is
    // checked.
    const RefundResult& other =
        results[0].verdict == RefundVerdict::Refunded ? results[1] : results[0];
    EXPECT_EQ(verdictMessage(CardUse::Refund, other.card), QStringLiteral("此卡已停用,请核对!"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_backcard"), 1);
}

// ---- reissue

class Reissue : public CardServices {
protected:
    // Lays out rows that should follow a new card number next to rows that merely look alike, so
    // the tests can show that the reissue changes the first and leaves the others.
    void SetUp() override {
        CardServices::SetUp();
        if (HasFatalFailure())
            return;
        auto line = [&](const char* lsid, const char* prokind, const char* proid,
                        const char* cardid) {
            db().insert("tbl_salevoumx", {{"saleid", "Bkd1"},
                                          {"lsid", lsid},
                                          {"prokind", QString::fromUtf8(prokind)},
                                          {"proid", proid},
                                          {"cardid", cardid}});
        };
        line("L1", "售卡", "C1", "C1"); // the card sale
        line("L2", "服务", "S1", "C1"); // a service paid with the card
        line("L3", "服务", "C1", "C2"); // an item whose number looks like the card's
        line("L4", "货品", "G1", "C2"); // the member's other card
        // Part of the card sale left on account, and an item on account of
        // a bill line.
        db().insert("tbl_gzqk", {{"bhno", "C1"}, {"qkmoney", 50}, {"flag", "1"}});
        // This debt belongs to a bill line, not to the card, so its bhno must survive the reissue;
        // the one above carries the card's number and must follow it.
        db().insert("tbl_gzqk", {{"bhno", "L2"}, {"qkmoney", 20}, {"flag", "1"}});
        // The two recharges bring C1 to 300 and C2 to 250, and give each card one row in
        // tbl_fillcard.
        ASSERT_EQ(saveRecharge(db(), recharge("C1", "200", "Bcz1")).verdict,
                  RechargeVerdict::Saved);
        ASSERT_EQ(saveRecharge(db(), recharge("C2", "200", "Bcz2")).verdict,
                  RechargeVerdict::Saved);
    }
    // Joins both numbers as "proid/cardid", so one comparison shows whether either of them
    // changed. A missing line gives an empty text.
    QString lineOf(const char* lsid) {
        auto r =
            db().select("SELECT proid, cardid FROM tbl_salevoumx WHERE lsid = :l", {{"l", lsid}});
        return r.isEmpty() ? QString()
                           : r[0].value("proid").toString() + "/" + r[0].value("cardid").toString();
    }
};

// The new number is typed as " N1 " and must be stored without the blanks, as all the lookups
// below ask for "N1".
TEST_F(Reissue, LinesCardSaleAndRechargesFollowTheNewNumber) {
    ASSERT_EQ(reissueCard(db(), check(CardUse::Reissue, "C1"), " N1 ").verdict,
              ReissueVerdict::Reissued);
    // The balance of 300 moves with the card, and the old number must be gone, not left behind as
    // a second card.
    EXPECT_EQ(balance("N1"), "300.00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_cardgrant WHERE cardid = 'C1'"), 0);
    // The card sale changes in both columns, because there the card is also the item sold. A
    // service paid with the card changes in cardid alone.
    EXPECT_EQ(lineOf("L1"), "N1/N1");
    EXPECT_EQ(lineOf("L2"), "S1/N1");
    // The item number equals the old card number, but this is a service paid with C2. Replacing
    // proid without looking at prokind would turn it into N1.
    EXPECT_EQ(lineOf("L3"), "C1/C2");
    EXPECT_EQ(lineOf("L4"), "G1/C2");
    EXPECT_EQ(db().scalar("SELECT cardid FROM tbl_fillcard WHERE lsid = 'Bcz1'").toString(), "N1");
    EXPECT_EQ(db().scalar("SELECT cardid FROM tbl_fillcard WHERE lsid = 'Bcz2'").toString(), "C2");
    // The debt on the card sale is found under the new number, while the debt on bill line L2
    // keeps its own.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_gzqk WHERE bhno = 'N1'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_gzqk WHERE bhno = 'L2'"), 1);
    // The password went with the card.
    EXPECT_TRUE(check(CardUse::Reissue, "N1").accepted());
}

// Blanks alone count as empty, the second number has 13 characters and is too long, and C2 is
// already in use. In each case both the lines and the card stay as they were.
TEST_F(Reissue, RefusedNumbersChangeNothing) {
    struct {
        const char* to;
        ReissueVerdict verdict;
    } cases[] = {{"  ", ReissueVerdict::Empty},
                 {"N123456789012", ReissueVerdict::TooLong},
                 {"C2", ReissueVerdict::Taken}};
    for (const auto& c : cases) {
        EXPECT_EQ(reissueCard(db(), check(CardUse::Reissue, "C1"), c.to).verdict, c.verdict)
            << c.to;
        EXPECT_EQ(lineOf("L1"), "C1/C1");
        EXPECT_EQ(balance("C1"), "300.00");
    }
}

TEST_F(Reissue, FailureMidwayWritesNothing) {
    // Unlike the recharge test, this loop expects a failure on all seven passes, so it relies on
    // the reissue running at least seven statements. If it is ever made to need fewer, the last
    // pass succeeds and the ASSERT_NE below trips; the limit then has to follow.
    for (int n = 1; n <= 7; ++n) {
        // Made before the failure is armed, so its own queries are not counted.
        const CardCheck c = check(CardUse::Reissue, "C1");
        db().failAfterStatements(n);
        // Starts as something other than Reissued, so a pass that ends in an exception counts as
        // not done.
        ReissueVerdict v = ReissueVerdict::Empty;
        try {
            v = reissueCard(db(), c, "N1").verdict;
        } catch (const db::DbError&) {
        }
        // Must come before the queries below, which would otherwise run into the armed failure.
        db().failAfterStatements(0);
        ASSERT_NE(v, ReissueVerdict::Reissued) << n;
        EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_cardgrant WHERE cardid = 'C1'"), 1) << n;
        EXPECT_EQ(lineOf("L1"), "C1/C1") << n;
        EXPECT_EQ(db().scalar("SELECT cardid FROM tbl_fillcard WHERE lsid = 'Bcz1'").toString(),
                  "C1");
        EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_gzqk WHERE bhno = 'C1'"), 1) << n;
    }
}

TEST_F(Reissue, StoppedMeanwhileIsRefused) {
    // Accepted now and outdated one statement later. The reissue has to look at the stored card
    // again, and passes on the reason so the window can show its own wording.
    const CardCheck c = check(CardUse::Reissue, "C1");
    db().exec("UPDATE tbl_cardgrant SET ynvolid = '否' WHERE cardid = 'C1'");
    const ReissueResult r = reissueCard(db(), c, "N1");
    EXPECT_EQ(r.verdict, ReissueVerdict::CardRefused);
    EXPECT_EQ(verdictMessage(CardUse::Reissue, r.card), QStringLiteral("此卡已停用,请核对!"));
}

// ---- password

TEST_F(CardServices, TrimmedPasswordIsAcceptedInBilling) {
    // Card number, password and confirmation are compared without the blanks around them: "  abc "
    // and "abc" are the same password. What is stored is the trimmed one, so both typings below
    // are accepted.
    ASSERT_EQ(setCardPassword(db(), " C1 ", "  abc ", "abc"), PasswordVerdict::Set);
    for (const char* typed : {"abc", " abc  "})
        EXPECT_TRUE(checkCard(db(), CardUse::Billing, {"C1", typed, "", clock_.now()}).accepted())
            << typed;
    // The old password must stop working, which shows that it was replaced.
    EXPECT_FALSE(checkCard(db(), CardUse::Billing, {"C1", "123", "", clock_.now()}).accepted());
}

// The refusals run against the same cards one after another, so a password changed by mistake in
// one case would show in the check after the loop.
TEST_F(CardServices, PasswordRefusals) {
    addCard("S1", "M1", kGold, "0", {{"ynvolid", kNo}});
    struct {
        const char* card;
        const char* pw;
        const char* confirm;
        PasswordVerdict verdict;
    } cases[] = {{"C1", "", "", PasswordVerdict::Empty},
                 {"C1", "   ", "   ", PasswordVerdict::Empty},
                 {"C9", "abc", "abc", PasswordVerdict::NotFound},
                 {"C1", "abc", "abd", PasswordVerdict::Mismatch},
                 {"S1", "abc", "abc", PasswordVerdict::Set}}; // a stopped card too
    for (const auto& c : cases)
        EXPECT_EQ(setCardPassword(db(), c.card, c.pw, c.confirm), c.verdict) << c.card << c.pw;
    EXPECT_TRUE(check(CardUse::Reissue, "C1").accepted()); // kept "123"
    // The optional last argument is the old password. When given it must match, here 999 against
    // 123; without it, as in the calls above, the password is set unasked. Blanks around it are
    // dropped too.
    EXPECT_EQ(setCardPassword(db(), "C1", "new", "new", QString("999")), PasswordVerdict::OldWrong);
    EXPECT_EQ(setCardPassword(db(), "C1", "new", "new", QString(" 123 ")), PasswordVerdict::Set);
}

// ---- transfer

class Transfer : public CardServices {
protected:
    // Holds what the cashier was shown of C1 next to what is wanted. The shown holder, kind and
    // balance must match the stored card or the transfer is refused. With no holder typed or
    // picked, the request names no new one.
    TransferRequest request(const QString& balanceText = "100") {
        TransferRequest r;
        r.memcode = "wf";
        r.cardid = "C1";
        r.newCardname = kPack;
        r.shownHolder = {"M1", "wf", QStringLiteral("王芳")};
        r.shownCardname = kGold;
        // The balance the card had when picked, used to notice a move; balanceText is the balance
        // it is to have afterwards. The two may differ, as in a transfer from 100 to 80.
        r.pickedBalance = Money::fromString("100");
        r.balanceText = balanceText;
        r.operno = "9999";
        r.opername = QStringLiteral("管理员");
        r.now = QDateTime(QDate(2026, 6, 15), QTime(10, 0, 0));
        return r;
    }
};

// Changes everything at once: kind, holder and balance. The record must keep both sides, since the
// card row afterwards holds just the new values.
TEST_F(Transfer, MovesKindHolderAndBalanceAndKeepsARecord) {
    TransferRequest r = request("80");
    // The typed name and the member picked for it go together; the name alone is refused as
    // HolderNotPicked.
    r.typedHolder = QStringLiteral("李四");
    r.pickedHolder = TransferHolder{"M2", "ls", QStringLiteral("李四")};
    ASSERT_EQ(transferCard(db(), r), TransferVerdict::Transferred);
    auto card = db().select("SELECT * FROM tbl_cardgrant WHERE cardid = 'C1'")[0];
    EXPECT_EQ(card.value("cardname").toString(), kPack);
    EXPECT_EQ(card.value("memno").toString(), "M2");
    EXPECT_EQ(card.value("memcode").toString(), "ls");
    EXPECT_EQ(card.value("memname").toString(), QStringLiteral("李四"));
    EXPECT_EQ(balance("C1"), "80.00");
    auto rec = db().select("SELECT * FROM tbl_cardtransfer");
    ASSERT_EQ(rec.size(), 1);
    EXPECT_EQ(rec[0].value("oldcardname").toString(), kGold);
    EXPECT_EQ(rec[0].value("newcardname").toString(), kPack);
    EXPECT_EQ(rec[0].value("oldmemno").toString(), "M1");
    EXPECT_EQ(rec[0].value("newmemno").toString(), "M2");
    EXPECT_EQ(Money::fromVariant(rec[0].value("oldsurmoney")).toString(2), "100.00");
    EXPECT_EQ(Money::fromVariant(rec[0].value("newsurmoney")).toString(2), "80.00");
    EXPECT_EQ(rec[0].value("operno").toString(), "9999");
    // Date and time come from the request's now, which makes them predictable here.
    EXPECT_EQ(rec[0].value("transtime").toString(), "2026-06-15 10:00:00");
    EXPECT_EQ(balance("C2"), "50.00");
}

// Each refusal leaves the kind of C1 as it was and writes no record, whichever check it stops at.
TEST_F(Transfer, RefusalsChangeNothing) {
    struct {
        const char* name;
        TransferRequest req;
        TransferVerdict verdict;
    } cases[] = {
        {"negative", request("-1"), TransferVerdict::BadBalance},
        {"no_number", request("12a"), TransferVerdict::BadBalance},
        {"empty_balance", request(""), TransferVerdict::BadBalance},
        {"typed_holder", request(), TransferVerdict::HolderNotPicked},
        {"no_kind", request(), TransferVerdict::Empty},
        {"unknown_kind", request(), TransferVerdict::KindMissing},
        {"no_card", request(), TransferVerdict::NoCard},
    };
    // These lines reach into the table by position, so a case inserted or moved above them needs
    // the indexes changed as well.
    cases[3].req.typedHolder = QStringLiteral("李四");
    cases[4].req.newCardname = " ";
    // SetUp creates no such kind, so it is unknown, whereas the blank one above counts as not
    // filled in.
    cases[5].req.newCardname = QStringLiteral("银卡");
    cases[6].req.cardid = "C9";
    for (const auto& c : cases) {
        EXPECT_EQ(transferCard(db(), c.req), c.verdict) << c.name;
        EXPECT_EQ(db().scalar("SELECT cardname FROM tbl_cardgrant WHERE cardid = 'C1'").toString(),
                  kGold);
        EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_cardtransfer"), 0);
    }
}

// A recharge deleted after the card changed hands: the money is on the card
// whoever holds it; a card gone lets the row go; a refunded card keeps it.
TEST_F(Transfer, RechargeDeleteFindsTheCardByItsNumberAlone) {
    // Each case recharges C1 from 100 to 400, lets something happen to the card, then deletes the
    // recharge. What is left of the balance and of the rows tells whether the money was taken
    // back.
    struct {
        const char* name;
        std::function<void()> after; // what happened after the recharge
        DeleteRechargeVerdict verdict;
        const char* balance; // C1 afterwards ("" when gone)
        int rowsLeft;
    } cases[] = {
        {"transferred",
         [this] {
             TransferRequest r = request("400");
             // The recharge has brought the card to 400, so the picked balance must say so too;
             // with the default of 100 the transfer would be refused as Changed. After it M2 holds
             // the card, and the delete still takes 300 off, leaving 100.
             r.pickedBalance = Money::fromString("400");
             r.typedHolder = QStringLiteral("李四");
             r.pickedHolder = TransferHolder{"M2", "ls", QStringLiteral("李四")};
             ASSERT_EQ(transferCard(db(), r), TransferVerdict::Transferred);
         },
         DeleteRechargeVerdict::Deleted, "100.00", 0},
        {"card_gone", [this] { db().exec("DELETE FROM tbl_cardgrant WHERE cardid = 'C1'"); },
         DeleteRechargeVerdict::Deleted, "", 0},
        {"refunded",
         [this] {
             // The refund paid out the recharged money, so the delete is refused: the balance
             // stays 400 and the recharge row is kept.
             ASSERT_EQ(refundCard(db(), check(CardUse::Refund, "C1"), "9999",
                                  QStringLiteral("管理员"), QDate(2026, 6, 15))
                           .verdict,
                       RefundVerdict::Refunded);
         },
         DeleteRechargeVerdict::Refunded, "400.00", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three tables are cleared because the cases reuse card C1 and number Bcz1; a leftover
        // recharge or refund row would change the next verdict.
        db().exec("DELETE FROM tbl_fillcard");
        db().exec("DELETE FROM tbl_backcard");
        db().exec("DELETE FROM tbl_cardgrant WHERE cardid = 'C1'");
        addCard("C1", "M1", kGold, "100");
        // The recharge is made before the case's own step, so the step works on a balance of 400.
        ASSERT_EQ(saveRecharge(db(), recharge("C1", "300")).verdict, RechargeVerdict::Saved);
        c.after();
        const DeleteRechargeResult r = deleteRecharge(db(), "Bcz1");
        EXPECT_EQ(r.verdict, c.verdict);
        // A refusal must have words for the cashier; a successful delete may come without.
        EXPECT_FALSE(deleteRechargeMessage(r.verdict).isEmpty() &&
                     r.verdict != DeleteRechargeVerdict::Deleted);
        // An empty expected text marks a card that no longer exists, so its balance is not asked
        // for.
        EXPECT_EQ(*c.balance ? balance("C1") : QString(), QString::fromUtf8(c.balance));
        EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_fillcard"), c.rowsLeft);
    }
}

// A missing card and a refunded one have verdicts of their own. Deleting the refund does not
// enable the card by itself; it just clears the way for enableCard, which then succeeds.
TEST_F(CardServices, EnableWaitsForNoRefundAndRefusesARefundedCard) {
    db().exec("UPDATE tbl_cardgrant SET ynvolid = '否' WHERE cardid = 'C1'");
    EXPECT_EQ(enableCard(db(), "C9"), EnableVerdict::Gone);
    db().insert("tbl_backcard", {{"cardid", "C1"}, {"memno", "M1"}, {"backdate", "2026-06-15"}});
    EXPECT_EQ(enableCard(db(), "C1"), EnableVerdict::Refunded);
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_cardgrant WHERE cardid = 'C1'").toString(), kNo);
    ASSERT_TRUE(deleteRefund(db(), "C1"));
    EXPECT_EQ(enableCard(db(), "C1"), EnableVerdict::Enabled);
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_cardgrant WHERE cardid = 'C1'").toString(),
              kYes);
}

// The refund must go through in either order, and the card must end up stopped. Which answer the
// enable gets depends on who came first, so both are allowed.
TEST_F(CardServices, EnableWhileAnotherTillRefundsIsRefusedOrRefundsAfter) {
    const CardCheck c = check(CardUse::Refund, "C1");
    // Both start with values the test does not expect, so a worker that did not run would make it
    // fail.
    EnableVerdict enabled = EnableVerdict::Gone;
    RefundVerdict refunded = RefundVerdict::CardRefused;
    const auto errors = runOnConnections(2, programDir(), [&](db::Db& conn, int i) {
        if (i == 0)
            refunded =
                refundCard(conn, c, "9999", QStringLiteral("管理员"), QDate(2026, 6, 15)).verdict;
        else
            enabled = enableCard(conn, "C1");
    });
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(refunded, RefundVerdict::Refunded);
    // Either the enable came first and the refund stopped the card after it,
    // or it saw the refund row: a refunded card is never left enabled.
    EXPECT_EQ(db().scalar("SELECT ynvolid FROM tbl_cardgrant WHERE cardid = 'C1'").toString(), kNo);
    EXPECT_TRUE(enabled == EnableVerdict::Enabled || enabled == EnableVerdict::Refunded);
}

// What another till did to C1 (王芳's 金卡 of 100.00) after this till's
// window picked it, on a connection of its own.
struct TransferMeanwhile {
    // An empty change marks the case that makes a real transfer on the other connection instead of
    // running one statement.
    const char* name;
    const char* change;
    const char* word;
    friend void PrintTo(const TransferMeanwhile& m, std::ostream* os) { *os << m.name; }
};

class TransferOfAMovedCard : public Transfer,
                             public ::testing::WithParamInterface<TransferMeanwhile> {};

// The transfer is refused with the word of what moved and writes nothing; the
// card as it stands comes with the refusal, and a transfer of that is taken,
// its record moving the card from what the cashier was shown.
TEST_P(TransferOfAMovedCard, IsRefusedAndTheCardAsItStandsMovesOnlyOnceShown) {
    // The other till works on its own connection and finishes before this till presses the button,
    // so this till's request is outdated by then.
    auto other = secondConnection("tillA");
    if (std::string(GetParam().name) == "GivenToAnother") {
        // Till A's own transfer of the card to 李四, kind and balance kept.
        TransferRequest a = request("100");
        // Keeping kind and balance leaves the holder as the one thing that moved, so the refusal
        // has to name the member and nothing else.
        a.newCardname = kGold;
        a.typedHolder = QStringLiteral("李四");
        a.pickedHolder = TransferHolder{"M2", "ls", QStringLiteral("李四")};
        ASSERT_EQ(transferCard(*other, a), TransferVerdict::Transferred);
    } else {
        other->exec(QString::fromUtf8(GetParam().change));
    }
    const QVariantMap before = db().select("SELECT * FROM tbl_cardgrant WHERE cardid = 'C1'")[0];
    // Till A's own transfer leaves a record in one of the cases, so the count is taken here
    // instead of expecting zero.
    const int records = count("SELECT COUNT(*) FROM tbl_cardtransfer");

    // Still describes the card as first shown: held by 王芳, gold, 100.00.
    TransferRequest b = request("100");
    b.typedHolder = QStringLiteral("王五");
    b.pickedHolder = TransferHolder{"M5", "ww", QStringLiteral("王五")};
    QVariantMap now;
    // The last argument receives the card as it stands when the transfer is refused; the message
    // is then built from what the request was shown and that row.
    ASSERT_EQ(transferCard(db(), b, &now), TransferVerdict::Changed);
    EXPECT_EQ(transferChangedMessage(b, now), QString::fromUtf8(GetParam().word));
    EXPECT_EQ(db().select("SELECT * FROM tbl_cardgrant WHERE cardid = 'C1'")[0], before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbl_cardtransfer"), records);
    // The whole row must come back, since the window takes holder, kind and balance from it for
    // the second attempt.
    EXPECT_EQ(now, before);

    // As the window shows it after the refusal.
    b.memcode = now.value("memcode").toString();
    // Holder, kind and balance must all be refreshed; one left at its old value would be refused
    // as moved again.
    b.shownHolder = {now.value("memno").toString(), now.value("memcode").toString(),
                     now.value("memname").toString()};
    b.shownCardname = now.value("cardname").toString();
    b.pickedBalance = Money::fromVariant(now.value("surmoney"));
    // The new balance is given in cents, while the picked one keeps its full value. With 100.0001
    // on the card the text is 100.00, and the transfer is still accepted because the picked
    // balance is what gets compared.
    b.balanceText = b.pickedBalance.toString(2);
    ASSERT_EQ(transferCard(db(), b), TransferVerdict::Transferred);
    // Selected by the new holder, because in one case till A's transfer has left a record as well.
    const QVariantMap rec = db().select("SELECT * FROM tbl_cardtransfer WHERE newmemno = 'M5'")[0];
    // The old side of the record must be the card as it stood after the other till's change, not
    // as this till first saw it.
    EXPECT_EQ(rec.value("oldmemno").toString(), before.value("memno").toString());
    EXPECT_EQ(rec.value("oldmemname").toString(), before.value("memname").toString());
    EXPECT_EQ(rec.value("oldcardname").toString(), before.value("cardname").toString());
    EXPECT_EQ(Money::fromVariant(rec.value("oldsurmoney")),
              Money::fromVariant(before.value("surmoney")));
    EXPECT_EQ(db().scalar("SELECT memname FROM tbl_cardgrant WHERE cardid = 'C1'").toString(),
              QStringLiteral("王五"));
}

// The message lists just what moved, and joins two things with 、 in the last case. A renamed
// holder counts as a changed member even though the number is the same, and a balance differing by
// 0.0001 counts as moved although it looks the same at two decimals.
INSTANTIATE_TEST_SUITE_P(
    Moves, TransferOfAMovedCard,
    ::testing::Values(
        TransferMeanwhile{"GivenToAnother", "", "此卡的会员已变动,请核对后再转卡!"},
        TransferMeanwhile{"HolderRenamed",
                          "UPDATE tbl_cardgrant SET memname = '王芳芳' WHERE cardid = 'C1'",
                          "此卡的会员已变动,请核对后再转卡!"},
        TransferMeanwhile{"MadeAnotherKind",
                          "UPDATE tbl_cardgrant SET cardname = '包卡' WHERE cardid = 'C1'",
                          "此卡的卡名称已变动,请核对后再转卡!"},
        TransferMeanwhile{"Spent", "UPDATE tbl_cardgrant SET surmoney = 60 WHERE cardid = 'C1'",
                          "此卡的余额已变动,请核对后再转卡!"},
        TransferMeanwhile{"ByATenThousandth",
                          "UPDATE tbl_cardgrant SET surmoney = 100.0001 WHERE cardid = 'C1'",
                          "此卡的余额已变动,请核对后再转卡!"},
        TransferMeanwhile{"KindAndBalance",
                          "UPDATE tbl_cardgrant SET cardname = '包卡', surmoney = 0 "
                          "WHERE cardid = 'C1'",
                          "此卡的卡名称、余额已变动,请核对后再转卡!"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two tills that picked the card alike move it at once: one transfer is
// taken, the other refused as moved; the card is one holder's, with one record.
TEST_F(Transfer, TwoTillsMovingOneCardMoveItOnce) {
    TransferVerdict verdicts[2];
    const auto errors = runOnConnections(2, programDir(), [&](db::Db& conn, int i) {
        // Both requests show the same holder, kind and balance, so whichever comes second finds
        // the holder changed.
        TransferRequest r = request("100");
        r.typedHolder = i == 0 ? QStringLiteral("李四") : QStringLiteral("王五");
        r.pickedHolder = i == 0 ? TransferHolder{"M2", "ls", QStringLiteral("李四")}
                                : TransferHolder{"M5", "ww", QStringLiteral("王五")};
        verdicts[i] = transferCard(conn, r);
    });
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
    // Adds the two comparisons as numbers, so exactly one transfer may have gone through,
    // whichever till it was.
    EXPECT_EQ((verdicts[0] == TransferVerdict::Transferred) +
                  (verdicts[1] == TransferVerdict::Transferred),
              1);
    // The other one must have been refused because the card moved, not for some other reason.
    EXPECT_TRUE(verdicts[0] == TransferVerdict::Changed || verdicts[1] == TransferVerdict::Changed);
    const auto rec = db().select("SELECT newmemno FROM tbl_cardtransfer");
    ASSERT_EQ(rec.size(), 1);
    // The card's holder must be the one in the single record; a mismatch would mean that one till
    // wrote the card and the other the record.
    EXPECT_EQ(db().scalar("SELECT memno FROM tbl_cardgrant WHERE cardid = 'C1'").toString(),
              rec[0].value("newmemno").toString());
}

} // namespace
