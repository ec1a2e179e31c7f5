// Amounts typed into the rules: a plain decimal that fits is taken exactly,
// anything else is refused with the rule's own answer, never taken as 0.
#include "common/db/db.h"
#include "common/base/money.h"
#include "frontdesk/cards/card_kinds.h"
#include "stockroom/master/goods_master.h"
#include "support/core/test_env.h"

using testing_support::DbTest;

namespace {

struct InputCase {
    const char* name;
    const char* text;
    bool accepted;
};

class AmountInput : public DbTest, public ::testing::WithParamInterface<InputCase> {};

// The goods catalogue's sale price, and a card kind's face value.
TEST_P(AmountInput, IsTakenExactlyOrRefused) {
    const InputCase& c = GetParam();
    stockroom::GoodsEntry g;
    g.sale = QString::fromUtf8(c.text);
    g.price = g.up = g.down = "1";
    EXPECT_EQ(stockroom::goodsNumberProblem(g),
              c.accepted ? QString() : QStringLiteral("对不起，[售价]非法！"));

    cardkinds::KindInput k;
    k.cardkind = QStringLiteral("储值卡");
    k.cardname = QStringLiteral("金卡");
    k.cardmoney = QString::fromUtf8(c.text);
    k.ynvolid = QStringLiteral("是");
    k.discount = "0.9";
    EXPECT_EQ(cardkinds::addKind(db(), k),
              c.accepted ? cardkinds::AddResult::Added : cardkinds::AddResult::BadNumber);
    const QVariant stored = db().scalar("SELECT cardmoney FROM tbl_card");
    if (c.accepted)
        EXPECT_EQ(Money::fromVariant(stored), Money::fromString(QString::fromUtf8(c.text)));
    else
        EXPECT_FALSE(stored.isValid()); // no row
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AmountInput,
    ::testing::Values(InputCase{"plain", "1280.5", true}, InputCase{"blanks", " 300 ", true},
                      InputCase{"largest_exact_on_both_engines", "99999999999.9999", true},
                      InputCase{"too_big", "99999999999999999999", false},
                      InputCase{"exponent", "1e3", false}, InputCase{"junk", "12元", false},
                      InputCase{"two_points", "1.2.3", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
