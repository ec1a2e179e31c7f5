// Tests of the card rules: acceptance per window, amounts, balance moves.
#include <functional>
#include <vector>

#include "common/base/money.h"
#include "common/db/db.h"
#include "common/db/unit_of_work.h"
#include "common/security/password.h"
#include "frontdesk/cards/card_rules.h"
#include "support/core/test_env.h"

using cards::CardUse;
using testing_support::DbTest;

namespace {

// One issued card "C1" of member "M1" with password "123", balance 100,
// minimum balance 10, valid until the end of the year (today is 2026-06-15).
void addCard(db::Db& db, const QVariantMap& changes = {}) {
    // The defaults make a card that all five windows accept, so a test names just the columns it
    // wants different. The password is stored as a hash, while the requests carry the plain "123".
    QVariantMap row{{"memno", "M1"},
                    {"memname", QStringLiteral("王芳")},
                    {"memcode", "wf"},
                    {"cardid", "C1"},
                    {"cardname", QStringLiteral("金卡")},
                    {"password", security::hashPassword("123")},
                    {"surmoney", "100"},
                    {"limdown", "10"},
                    {"grantdate", "2026-01-01"},
                    {"voldate", "2026-12-31"},
                    {"ynvolid", QStringLiteral("是")}};
    // Inserting under a key that is already in the map replaces its value, so {"surmoney", "9.99"}
    // overrides the default 100 and the row still has one surmoney column.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        row.insert(it.key(), it.value());
    db.insert("tbl_cardgrant", row);
}

// One departure from the accepted card or request per value. Stopped, Expired, ExpiresToday,
// BelowMinimum and AtMinimum change the stored row; PaddedPassword, Unknown, WrongPassword,
// NoPassword, OtherMember and NoMember change what the window sends. A new value needs its own
// branch in the test below, or it runs as Valid.
enum class Cond {
    Valid,
    PaddedPassword,
    Unknown,
    Stopped,
    WrongPassword,
    NoPassword,
    OtherMember,
    NoMember,
    Expired,
    ExpiresToday,
    BelowMinimum,
    AtMinimum
};

// The expected message stands in for the verdict: an empty one means the card is accepted, any
// other text is the exact wording that window shows.
struct MatrixCase {
    const char* name;
    CardUse use;
    Cond cond;
    const char* message; // "" accepted
};

class AcceptanceMatrix : public DbTest, public ::testing::WithParamInterface<MatrixCase> {};

// Builds the row, then the request, each with the one departure of the case, and runs the same
// check for the case's window. The row must be complete before addCard, since nothing updates it
// afterwards.
TEST_P(AcceptanceMatrix, AcceptsOrGivesTheWindowsMessage) {
    const MatrixCase& c = GetParam();
    QVariantMap changes;
    if (c.cond == Cond::Stopped)
        changes.insert("ynvolid", QStringLiteral("否"));
    // The test clock stands at 2026-06-15, so this card ran out yesterday. The next branch puts
    // voldate on today itself, the edge on which billing already refuses: a card must run beyond
    // today to pay a bill.
    if (c.cond == Cond::Expired)
        changes.insert("voldate", "2026-06-14");
    if (c.cond == Cond::ExpiresToday)
        changes.insert("voldate", "2026-06-15");
    // One cent under the limdown of 10, which billing refuses. The branch after it sets exactly
    // 10, which billing accepts, so the minimum itself still counts as enough.
    if (c.cond == Cond::BelowMinimum)
        changes.insert("surmoney", "9.99");
    if (c.cond == Cond::AtMinimum)
        changes.insert("surmoney", "10");
    addCard(db(), changes);

    cards::CardRequest req{"C1", "123", "M1", clock_.now()};
    // Blanks around all three fields must be dropped before the lookup, the member comparison and
    // the password check; otherwise " C1 " would find no card and "  123 " would not match the
    // hash of "123".
    if (c.cond == Cond::PaddedPassword)
        req = {" C1 ", "  123 ", " M1 ", clock_.now()};
    if (c.cond == Cond::Unknown)
        req.cardid = "C9";
    if (c.cond == Cond::WrongPassword)
        req.password = "124";
    // A password of blanks alone counts as none, so billing asks for one instead of calling it
    // wrong.
    if (c.cond == Cond::NoPassword)
        req.password = "  ";
    // C1 belongs to M1. The recharge cases expect a refusal here, while billing, refund and
    // reissue accept the card whoever is named.
    if (c.cond == Cond::OtherMember)
        req.memno = "M2";
    if (c.cond == Cond::NoMember)
        req.memno = "";

    cards::CardCheck r = cards::checkCard(db(), c.use, req);
    // The window is passed along with the verdict because one verdict has different words in
    // different windows: an unknown card is 此卡无效 in billing, 此卡已作废 in recharge and 此卡不存在 in the
    // password window.
    EXPECT_EQ(cards::verdictMessage(c.use, r.verdict), QString::fromUtf8(c.message));
    EXPECT_EQ(r.accepted(), QString::fromUtf8(c.message).isEmpty());
    // The row is read just for an accepted check. In the padded cases it must hold the stored
    // "C1", not the typed " C1 ".
    if (r.accepted())
        EXPECT_EQ(r.card.value("cardid").toString(), "C1");
}

// Short names keep the table below to one line per case; StopAndEnableAnIssuedCard uses them too.
constexpr CardUse B = CardUse::Billing, R = CardUse::Recharge, F = CardUse::Refund,
                  I = CardUse::Reissue, P = CardUse::PasswordChange;

// The windows differ in what they refuse. Billing alone refuses for expiry and minimum balance,
// recharge alone for the member, and the password window takes a stopped card or a wrong password,
// because its table rows expect an empty message there.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptanceMatrix,
    ::testing::Values(
        MatrixCase{"billing_valid", B, Cond::Valid, ""},
        MatrixCase{"recharge_valid", R, Cond::Valid, ""},
        MatrixCase{"refund_valid", F, Cond::Valid, ""},
        MatrixCase{"reissue_valid", I, Cond::Valid, ""},
        MatrixCase{"password_valid", P, Cond::Valid, ""},
        MatrixCase{"billing_padded", B, Cond::PaddedPassword, ""},
        MatrixCase{"recharge_padded", R, Cond::PaddedPassword, ""},
        MatrixCase{"billing_unknown", B, Cond::Unknown, "此卡无效,请核对!"},
        MatrixCase{"recharge_unknown", R, Cond::Unknown, "此卡已作废,请核对!"},
        MatrixCase{"refund_unknown", F, Cond::Unknown, "此卡已作废,请核对!"},
        MatrixCase{"reissue_unknown", I, Cond::Unknown, "此卡已作废,请核对!"},
        MatrixCase{"password_unknown", P, Cond::Unknown, "此卡不存在,请核对!"},
        MatrixCase{"billing_stopped", B, Cond::Stopped, "此卡无效,请核对!"},
        MatrixCase{"recharge_stopped", R, Cond::Stopped, "此卡已停用,请核对!"},
        MatrixCase{"refund_stopped", F, Cond::Stopped, "此卡已停用,请核对!"},
        MatrixCase{"reissue_stopped", I, Cond::Stopped, "此卡已停用,请核对!"},
        MatrixCase{"password_stopped", P, Cond::Stopped, ""},
        MatrixCase{"billing_wrong_password", B, Cond::WrongPassword, "密码不正确,请核对!"},
        MatrixCase{"recharge_wrong_password", R, Cond::WrongPassword, "密码输入错误!"},
        MatrixCase{"refund_wrong_password", F, Cond::WrongPassword, "密码错误,请重新输入!"},
        MatrixCase{"reissue_wrong_password", I, Cond::WrongPassword, "密码错误,请核对!"},
        MatrixCase{"password_wrong_password", P, Cond::WrongPassword, ""},
        MatrixCase{"billing_no_password", B, Cond::NoPassword, "请先输入密码再确认!"},
        MatrixCase{"billing_other_member", B, Cond::OtherMember, ""},
        MatrixCase{"recharge_other_member", R, Cond::OtherMember, "此卡不是您的,请核对!"},
        MatrixCase{"refund_other_member", F, Cond::OtherMember, ""},
        MatrixCase{"reissue_other_member", I, Cond::OtherMember, ""},
        MatrixCase{"recharge_no_member", R, Cond::NoMember, "会员编号不能为空!"},
        MatrixCase{"billing_expired", B, Cond::Expired, "对不起,此卡已过期,请核对!"},
        MatrixCase{"billing_expires_today", B, Cond::ExpiresToday, "对不起,此卡已过期,请核对!"},
        MatrixCase{"recharge_expired", R, Cond::Expired, ""},
        MatrixCase{"refund_expired", F, Cond::Expired, ""},
        MatrixCase{"reissue_expired", I, Cond::Expired, ""},
        MatrixCase{"billing_below_minimum", B, Cond::BelowMinimum, "此卡余额超过余额下限,请核对!"},
        MatrixCase{"billing_at_minimum", B, Cond::AtMinimum, ""},
        MatrixCase{"recharge_below_minimum", R, Cond::BelowMinimum, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- recharge amount within the kind's bounds

struct AmountCase {
    // The message is the whole expectation here as well: empty for an amount within bounds,
    // otherwise the exact text.
    const char* name;
    const char* kind;
    const char* amount;
    const char* message;
};

class RechargeAmount : public DbTest, public ::testing::WithParamInterface<AmountCase> {};

// The limits are inclusive: 100 and 1000 pass, while 99.99 and 1000.01, one cent outside, are
// refused with different words.
TEST_P(RechargeAmount, IsWithinTheKindsBoundsBothIncluded) {
    // 金卡 is the one kind set up, so the 银卡 case finds no settings and gets the message asking for
    // them, even though 500 would lie within these bounds.
    db().insert("tbl_card", {{"cardname", QStringLiteral("金卡")},
                             {"cardkind", QStringLiteral("金额卡")},
                             {"limup", "1000"},
                             {"limdown", "100"}});
    const cards::AmountVerdict v = cards::checkRechargeAmount(
        db(), QString::fromUtf8(GetParam().kind), Money::fromString(GetParam().amount));
    EXPECT_EQ(cards::amountMessage(v), QString::fromUtf8(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RechargeAmount,
    ::testing::Values(AmountCase{"lower_bound", "金卡", "100", ""},
                      AmountCase{"upper_bound", "金卡", "1000", ""},
                      AmountCase{"below", "金卡", "99.99", "此次充值金额不足,请核对!"},
                      AmountCase{"above", "金卡", "1000.01", "此次充值金额超出,请核对!"},
                      AmountCase{"no_kind", "银卡", "500",
                                 "此卡属性尚未设置,请您立即设置,然后再进行充值!"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- commission flag

TEST(CommissionFlag, AboveOneIsAnAmountOneAndBelowARate) {
    // The flag follows from the number alone, with the border at 1: exactly 1 is still a rate,
    // 1.01 is already an amount of money. Zero counts as a rate.
    const struct {
        double v;
        const char* flag;
    } cases[] = {{5, "金额"}, {1.01, "金额"}, {1, "提成率"}, {0.05, "提成率"}, {0, "提成率"}};
    for (const auto& c : cases)
        EXPECT_EQ(cards::commissionFlag(c.v), QString::fromUtf8(c.flag)) << c.v;
}

// ---- balance moves

Money balance(db::Db& db, const QString& id = "C1") {
    // Reads the stored balance afresh, so the tests compare what was written and not what a rule
    // returned.
    return Money::fromVariant(
        db.scalar("SELECT surmoney FROM tbl_cardgrant WHERE cardid = :id", {{"id", id}}));
}

// The balance rules run inside the caller's unit of work, as the windows run them.
template <class Fn> bool inUnit(db::Db& d, Fn fn) {
    // Passes back the rule's own yes or no, which the tests below read as the result of the whole
    // unit.
    return db::unitOfWork(d, fn);
}

// Starts from 100.00: 30.55 leaves 69.45, then 69.46 is refused for one cent, then 69.45 empties
// the card. Reaching zero shows that spend does not enforce the card's minimum of 10; that is
// checkCard's rule for billing.
TEST_F(DbTest, SpendLowersTheBalanceOnlyWhenItHoldsTheAmount) {
    addCard(db());
    EXPECT_TRUE(inUnit(db(), [&] { return cards::spend(db(), "C1", Money::fromString("30.55")); }));
    EXPECT_EQ(balance(db()).toString(2), "69.45");
    EXPECT_FALSE(
        inUnit(db(), [&] { return cards::spend(db(), "C1", Money::fromString("69.46")); }));
    EXPECT_EQ(balance(db()).toString(2), "69.45");
    EXPECT_TRUE(inUnit(db(), [&] { return cards::spend(db(), "C1", Money::fromString("69.45")); }));
    EXPECT_TRUE(balance(db()).isZero());
    // An unknown card gives false and no exception, the same answer as a balance that is too low.
    EXPECT_FALSE(inUnit(db(), [&] { return cards::spend(db(), "C9", Money::fromString("1")); }));
}

// The balance of 100 would cover the amount of 1, so the refusal can come from the stopped flag
// alone.
TEST_F(DbTest, StoppedCardCannotBeSpentButKeepsItsBalance) {
    addCard(db(), {{"ynvolid", QStringLiteral("否")}});
    EXPECT_FALSE(inUnit(db(), [&] { return cards::spend(db(), "C1", Money::fromString("1")); }));
    EXPECT_EQ(balance(db()).toString(2), "100.00");
}

// 100 plus 250.50 gives 350.50. Withdrawing 400 then leaves -49.50: unlike spend, withdrawRecharge
// does not ask whether the balance covers the amount, so a caller that wants this must check it
// first.
TEST_F(DbTest, CreditAndWithdrawnRechargeMoveTheBalance) {
    addCard(db());
    EXPECT_TRUE(
        inUnit(db(), [&] { return cards::credit(db(), "C1", Money::fromString("250.5")); }));
    EXPECT_EQ(balance(db()).toString(2), "350.50");
    // A recharge of another member's card number leaves it alone.
    EXPECT_FALSE(inUnit(db(), [&] {
        return cards::withdrawRecharge(db(), "C1", "M2", Money::fromString("250.5"));
    }));
    EXPECT_TRUE(inUnit(
        db(), [&] { return cards::withdrawRecharge(db(), "C1", "M1", Money::fromString("400")); }));
    EXPECT_EQ(balance(db()).toString(2), "-49.50");
    EXPECT_FALSE(inUnit(db(), [&] { return cards::credit(db(), "C9", Money::fromString("1")); }));
}

// Outside a unit of work each balance rule refuses and writes nothing, so a
// later caller cannot change a balance apart from the rows that go with it.
TEST_F(DbTest, BalanceRulesRefuseOutsideAUnitOfWork) {
    addCard(db());
    const Money one = Money::fromString("1");
    // The rules take different arguments, so each is wrapped in a function without any; the name
    // tells in a failure which rule it was.
    const std::vector<std::pair<const char*, std::function<bool()>>> rules = {
        {"spend", [&] { return cards::spend(db(), "C1", one); }},
        {"credit", [&] { return cards::credit(db(), "C1", one); }},
        {"withdrawRecharge", [&] { return cards::withdrawRecharge(db(), "C1", "M1", one); }},
    };
    for (const auto& [name, rule] : rules) {
        // Called directly, not through inUnit. The refusal must be an exception, since false would
        // look like an ordinary "not enough balance".
        EXPECT_THROW(rule(), db::DbError) << name;
        EXPECT_EQ(balance(db()).toString(2), "100.00") << name;
    }
}

// Switches the flag off and on again with the same request, so the change in the answers comes
// from the flag alone.
TEST_F(DbTest, StopAndEnableAnIssuedCard) {
    addCard(db());
    ASSERT_TRUE(cards::setCardValid(db(), "C1", false));
    const cards::CardRequest req{"C1", "123", "M1", clock_.now()};
    // P is left out because the password window accepts a stopped card.
    for (CardUse u : {B, R, F, I})
        EXPECT_FALSE(cards::checkCard(db(), u, req).accepted());
    ASSERT_TRUE(cards::setCardValid(db(), "C1", true));
    for (CardUse u : {B, R, F, I})
        EXPECT_TRUE(cards::checkCard(db(), u, req).accepted());
    // No row has this number, and the result tells the caller that nothing was switched.
    EXPECT_FALSE(cards::setCardValid(db(), "C9", true));
}

} // namespace
