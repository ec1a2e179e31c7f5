// Tests of the commission bands, the recharge rules and the rewards and penalties.
#include "common/base/money.h"
#include "frontdesk/staff/commission_rules.h"
#include "frontdesk/staff/utf8_text.h"
#include "support/core/test_env.h"
#include "support/typed_inputs.h"

using testing_support::DbTest;
using namespace commissions;

namespace {

// Calls the band, recharge and reward rules directly on a test database, with no window in
// between. Each fixture fills in the fields a test does not care about, so a case varies only the
// value under study, and the result code is then checked against the rows in the table. The rules
// judge new input by what is already stored, so the order of calls within a test matters, and the
// loops that need independent cases empty the table first.
class Bands : public DbTest {
protected:
    // Takes the limits as lower, upper, while addBand's input lists the upper one first; the swap
    // happens here.
    BandResult add(const char* tno, const char* down, const char* up) {
        return addBand(db(), {u(tno), u(up), u(down), u("0.1"), u("提成率")});
    }
};

TEST_F(Bands, LimitsMustBeOrderedAndNeverOverlap) {
    EXPECT_EQ(add("dk1", "100", "200"), BandResult::Added);
    // The cases share one table, so an accepted band stays for those after it. Both limits belong
    // to a band: with 100 to 200 stored, 50..100 and 200..300 each share one value with it and
    // overlap, while 0..99.99 fits below.
    struct Case {
        const char* down;
        const char* up;
        BandResult expected;
    } cases[] = {
        {"300", "250", BandResult::Inverted},  {"150", "250", BandResult::Overlap},
        {"50", "100", BandResult::Overlap},    {"200", "300", BandResult::Overlap},
        {"120", "180", BandResult::Overlap},   {"0", "99.99", BandResult::Added},
        {"abc", "300", BandResult::BadNumber}, {"", "300", BandResult::Empty},
        {"200.01", "300", BandResult::Added}, // a gap is allowed
    };
    // dk1 is taken, so the cases use dk2 to dk10; a repeated number would be refused for itself
    // and hide the verdict on the limits.
    int n = 2;
    for (const Case& c : cases)
        EXPECT_EQ(add(qPrintable(QStringLiteral("dk%1").arg(n++)), c.down, c.up), c.expected)
            << c.down << ".." << c.up;
    // 1000..2000 touches no stored band, which leaves the repeated number as the sole ground for
    // refusal.
    EXPECT_EQ(add("dk1", "1000", "2000"), BandResult::Duplicate);
    // The three are dk1, 0..99.99 and 200.01..300; the refused cases added no row.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_guestdraw").toInt(), 3);
}

// A band's lower limit against the table of slips (its upper limit far
// above): read exactly in cents or refused with the window's word, no band
// written.
TEST_F(Bands, LimitsAreReadExactlyOrRefused) {
    using typed_inputs::Verdict;
    QMap<QString, Verdict> verdicts = typed_inputs::amountVerdicts(
        bandMessage(BandResult::BadNumber), bandMessage(BandResult::Empty));
    int n = 0;
    typed_inputs::walk(verdicts, [&](const QString& text, const Verdict&) {
        // An accepted band reaches up to 999999999999, so if it stayed, the next valid text would
        // be refused as an overlap.
        db().exec("DELETE FROM tbl_guestdraw");
        const QString tno = QStringLiteral("dk%1").arg(++n);
        const BandResult r = addBand(db(), {tno, u("999999999999"), text, u("0.1"), u("提成率")});
        if (r != BandResult::Added) {
            EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_guestdraw").toInt(), 0);
            return Verdict{bandMessage(r)};
        }
        // An accepted text answers with no message and the amount read back from the table, so a
        // limit rounded on its way in would show.
        return Verdict{
            {}, Money::fromVariant(db().scalar("SELECT limdown FROM tbl_guestdraw")).toString(2)};
    });
}

class RechargeRules : public DbTest {
protected:
    RuleResult add(const char* card) {
        return addRechargeRule(db(), {u(card), u("0.1"), u("提成率")});
    }
    QStringList names() {
        QStringList n;
        for (const auto& r : db().select("SELECT brandname FROM tbl_brand ORDER BY id"))
            n << r["brandname"].toString();
        return n;
    }
};

TEST_F(RechargeRules, NamesCountDeletedRowsAndOneActiveRulePerKind) {
    EXPECT_EQ(add("金卡"), RuleResult::Added);
    EXPECT_EQ(add("金卡"), RuleResult::Duplicate);
    EXPECT_EQ(add("银卡"), RuleResult::Added);
    const qlonglong first = db().scalar("SELECT MIN(id) FROM tbl_brand").toLongLong();
    // The deleted rule's row stays in tbl_brand: its name still appears in the list below and the
    // next rule becomes 充卡提成2. Its card kind is free again, though, so 金卡 can be added once more.
    EXPECT_TRUE(deleteRechargeRule(db(), first));
    EXPECT_EQ(add("金卡"), RuleResult::Added);
    EXPECT_EQ(names(), (QStringList{u("充卡提成0"), u("充卡提成1"), u("充卡提成2")}));
    EXPECT_EQ(add(""), RuleResult::Empty);
    EXPECT_EQ(addRechargeRule(db(), {u("铜卡"), u("x"), u("金额")}), RuleResult::BadNumber);
}

TEST_F(RechargeRules, ANameTheBackStoreFreedOrTookIsSkipped) {
    EXPECT_EQ(add("金卡"), RuleResult::Added); // 充卡提成0
    EXPECT_EQ(add("银卡"), RuleResult::Added); // 充卡提成1
    // The back store deleted the first row and holds a brand of the next name.
    db().execAffected("DELETE FROM tbl_brand WHERE brandname = :n", {{"n", u("充卡提成0")}});
    // Two rows are left, 充卡提成1 and 充卡提成2. The row count alone would give 充卡提成2 again, so the rule
    // has to move on to 充卡提成3.
    db().insert("tbl_brand", {{"brandname", u("充卡提成2")}});
    EXPECT_EQ(add("铜卡"), RuleResult::Added);
    EXPECT_TRUE(names().contains(u("充卡提成3")));
}

TEST_F(RechargeRules, TwoWindowsAtOnceGetTwoNames) {
    auto other = secondConnection();
    EXPECT_EQ(add("金卡"), RuleResult::Added);
    EXPECT_EQ(addRechargeRule(*other, {u("银卡"), u("5"), u("金额")}), RuleResult::Added);
    // The 金卡 rule was written through the first connection, so the refusal here shows that
    // duplicates are looked up in the database and not in per-connection state.
    EXPECT_EQ(addRechargeRule(*other, {u("金卡"), u("5"), u("金额")}), RuleResult::Duplicate);
    EXPECT_EQ(names(), (QStringList{u("充卡提成0"), u("充卡提成1")}));
}

class Rewards : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is checked
        // before the database is used. E1 is stored as 在职 because addReward refuses an employee in
        // any other state.
        if (!HasFatalFailure())
            db().insert("tbl_employee",
                        {{"empid", u("E1")}, {"empname", u("李丽")}, {"zt", u("在职")}});
    }
    RewardInput input(const char* id, const char* money) {
        return {u(id), u("E1"), u("李丽"), u("奖励"), u("全勤"), u(money), QDate(2026, 11, 2)};
    }
};

TEST_F(Rewards, NumbersFromOneAndTakenNumbersRefused) {
    EXPECT_EQ(nextRewardId(db()), 1);
    EXPECT_EQ(addReward(db(), input("1", "100")), RewardResult::Added);
    EXPECT_EQ(addReward(db(), input("5", "1")), RewardResult::Added);
    EXPECT_EQ(nextRewardId(db()), 6);
    EXPECT_EQ(addReward(db(), input("5", "1")), RewardResult::Taken);
    db().execAffected("DELETE FROM tbl_empin WHERE id = 5");
    // The proposal is the highest stored number plus one, and gaps are not filled: with 1 and 5
    // stored it was 6, and with 5 gone it falls back to 2.
    EXPECT_EQ(nextRewardId(db()), 2);
    const auto r = db().select("SELECT * FROM tbl_empin WHERE id = 1");
    EXPECT_EQ(r[0]["empdate"].toString(), u("2026-11-02"));
    EXPECT_EQ(Money::fromVariant(r[0]["promoney"]).toString(2), u("100.00"));
}

// Only an employee in service is paid or docked by the wage sheet: an entry
// for one who has left (or whose state was never set) would reach no sheet,
// so it is refused and nothing is written.
TEST_F(Rewards, OnlyAnEmployeeInServiceTakesAnEntry) {
    struct Case {
        const char* name;
        QVariant zt;
        RewardResult expected;
    };
    const Case cases[] = {
        {"in service", u("在职"), RewardResult::Added},
        {"left", u("离职"), RewardResult::Left},
        {"in service, padded (the sheet compares exactly)", u("在职 "), RewardResult::Left},
        {"no state", QVariant(), RewardResult::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM tbl_empin");
        db().execAffected("UPDATE tbl_employee SET zt = :zt WHERE empid = 'E1'", {{"zt", c.zt}});
        for (const char* kind : {"奖励", "扣罚"}) {
            RewardInput in = input("1", "20");
            in.prokind = u(kind);
            // Both kinds use number 1, so the 奖励 row must go before 扣罚 is tried, or the second
            // would be refused as Taken.
            db().exec("DELETE FROM tbl_empin");
            EXPECT_EQ(addReward(db(), in), c.expected) << kind;
            EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_empin").toInt(),
                      c.expected == RewardResult::Added ? 1 : 0)
                << kind;
        }
    }
}

TEST_F(Rewards, AmountsMustBeNumbersAboveZero) {
    for (const char* bad : {"0", "-5", "abc", "1e3", "5元"})
        EXPECT_EQ(addReward(db(), input("1", bad)), RewardResult::BadAmount) << bad;
    EXPECT_EQ(addReward(db(), input("1", "")), RewardResult::Empty);
    // Spaces around the amount are ignored. Number 1 is still free here, which also shows that
    // none of the refused tries above left a row.
    EXPECT_EQ(addReward(db(), input("1", " 0.5 ")), RewardResult::Added);
}

// 奖惩金额 against the table of slips: an amount above 0 in cents, or
// refused, nothing written.
TEST_F(Rewards, AmountsAreReadExactlyOrRefused) {
    using typed_inputs::Verdict;
    QMap<QString, Verdict> verdicts = typed_inputs::amountVerdicts(
        QStringLiteral("BadAmount"), QStringLiteral("Empty"), QStringLiteral("BadAmount"));
    typed_inputs::walk(verdicts, [&](const QString& text, const Verdict&) {
        db().exec("DELETE FROM tbl_empin");
        RewardInput in = input("1", "");
        // Set directly because input() takes a C string, while the walk hands over a QString.
        in.promoney = text;
        const RewardResult r = addReward(db(), in);
        if (r == RewardResult::Added)
            return Verdict{
                {}, Money::fromVariant(db().scalar("SELECT promoney FROM tbl_empin")).toString(2)};
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tbl_empin").toInt(), 0);
        // The table was just emptied and E1 is in service, so neither Taken nor Left can arise and
        // a refusal that is not Empty concerns the amount.
        return Verdict{r == RewardResult::Empty ? QStringLiteral("Empty")
                                                : QStringLiteral("BadAmount")};
    });
}

TEST_F(Rewards, QueryByWholeDaysAndFilledFields) {
    addReward(db(), input("1", "100"));
    auto late = input("2", "30");
    late.empdate = QDate(2026, 11, 3);
    late.prokind = u("扣罚");
    addReward(db(), late);
    db::Params p;
    // The range starts and ends on the same day and still finds that day's entry, but not the one
    // of 3 November. The padded employee number matches E1, and the empty fields add no condition.
    const QString sql = rewardQuerySql(
        {QDate(2026, 11, 2), QDate(2026, 11, 2), u(" E1 "), u(""), u(""), u("")}, &p);
    EXPECT_EQ(db().select(sql, p).size(), 1);
    // The second statement must run with its own values only, so those of the first are removed.
    p.clear();
    const QString byMoney =
        rewardQuerySql({QDate(2026, 11, 1), QDate(2026, 11, 30), u(""), u(""), u(""), u("30")}, &p);
    const auto rows = db().select(byMoney, p);
    ASSERT_EQ(rows.size(), 1);
    // Both entries fall in November, so the amount alone singles out number 2.
    EXPECT_EQ(rows[0]["id"].toInt(), 2);
}

} // namespace
