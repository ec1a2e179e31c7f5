// Tests of the money rules of bill lines and bill totals.
#include <gtest/gtest.h>

#include "frontdesk/billing/billing_money.h"

using namespace billing;

namespace {

// One priced line: the unit price and charged total go in as text, so an empty or unreadable entry
// can be a case like the others, and kwdiscount, kw and worth are what must come out.
struct FactorCase {
    const char* name;
    const char* price;
    const char* charged;
    int quantity;
    double kwdiscount;
    const char* kw;
    const char* worth;
};

class LineFactorTable : public ::testing::TestWithParam<FactorCase> {};

TEST_P(LineFactorTable, FactorTextAndWorth) {
    const FactorCase& c = GetParam();
    const LineFactor f = lineFactor(c.price, c.charged, c.quantity);
    EXPECT_NEAR(f.kwdiscount, c.kwdiscount, 1e-12);
    EXPECT_EQ(f.kw, QString::fromUtf8(c.kw));
    const Money worth = lineWorth(c.quantity, Money::fromString(c.price), f.kwdiscount);
    EXPECT_EQ(worth.toString(2), QString::fromLatin1(c.worth));
}

// The factor is charged / (price x quantity): for Discount, 20 / (12.5 x 2) = 0.8. A zero on
// either side gives factor 0 with the text "1", while empty or unreadable text gives factor 0 with
// no text. A charge above the price is not capped at 1.
INSTANTIATE_TEST_SUITE_P(
    Billing, LineFactorTable,
    ::testing::Values(FactorCase{"FullPrice", "50", "50", 1, 1.0, "1.00", "50.00"},
                      FactorCase{"Discount", "12.5", "20", 2, 0.8, "0.80", "20.00"},
                      FactorCase{"ThirdOff", "100", "33.33", 1, 0.3333, "0.33", "33.33"},
                      FactorCase{"ZeroPrice", "0", "20", 1, 0.0, "1", "0.00"},
                      FactorCase{"ZeroCharged", "30", "0", 3, 0.0, "1", "0.00"},
                      FactorCase{"UnreadableCharged", "30", "abc", 1, 0.0, "", "0.00"},
                      FactorCase{"EmptyPrice", "", "30", 1, 0.0, "", "0.00"},
                      FactorCase{"ChargedAbovePrice", "10", "15", 1, 1.5, "1.50", "15.00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineWorth, CardSaleLineIsWorthItsSaleAmount) {
    // A card-sale line: factor 1, quantity 1.
    EXPECT_EQ(lineWorth(1, Money::fromString("300"), 1.0).toString(2), "300.00");
    // A counted course visit: factor 0.
    EXPECT_TRUE(lineWorth(1, Money::fromString("80"), 0.0).isZero());
}

// Withdrawing a line takes the same amount and card flag it was added with, since the flag picks
// the total that shrinks. Received follows both: 50 + 20 = 70 before, 20 + 20 = 40 after.
TEST(BillTotals, WithdrawingACardLineOfThirty) {
    // 50 card-paid (20 + 30) and 20 cash, then the card line of 30 withdrawn.
    BillTotals t;
    t.addLine(Money::fromString("20"), true);
    t.addLine(Money::fromString("30"), true);
    t.addLine(Money::fromString("20"), false);
    EXPECT_EQ(moneyText(t.card), "50.00");
    EXPECT_EQ(moneyText(t.cash), "20.00");
    EXPECT_EQ(moneyText(t.received), "70.00");
    t.removeLine(Money::fromString("30"), true);
    EXPECT_EQ(moneyText(t.card), "20.00");
    EXPECT_EQ(moneyText(t.cash), "20.00");
    EXPECT_EQ(moneyText(t.received), "40.00");
}

// Zero doubles as the refusal value, so a caller tells a bad quantity by 0 alone. " 2.0 " passes
// because its spaces are trimmed and its fraction is zero; nine digits still fit an int.
TEST(Quantity, WholeNumbersAboveZeroOnly) {
    EXPECT_EQ(parseQuantity("3"), 3);
    EXPECT_EQ(parseQuantity(" 2.0 "), 2);
    EXPECT_EQ(parseQuantity("1.5"), 0);
    EXPECT_EQ(parseQuantity("0"), 0);
    EXPECT_EQ(parseQuantity(""), 0);
    EXPECT_EQ(parseQuantity("-1"), 0);
    EXPECT_EQ(parseQuantity("."), 0);
    // Digits only: an exponent or a count beyond nine digits is no quantity.
    EXPECT_EQ(parseQuantity("1e2"), 0);
    EXPECT_EQ(parseQuantity("99999999999"), 0);
    EXPECT_EQ(parseQuantity("999999999"), 999999999);
}

// An empty commission counts as zero, and trailing zeros are dropped: 12.5 x 2 reads "25", not
// "25.0".
TEST(Quantity, CommissionTimesQuantityShortestText) {
    EXPECT_EQ(timesQuantity("5", 3), "15");
    EXPECT_EQ(timesQuantity("2.5", 3), "7.5");
    EXPECT_EQ(timesQuantity("", 3), "0");
    EXPECT_EQ(timesQuantity("12.5", 2), "25");
}

} // namespace
