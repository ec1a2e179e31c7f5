// Tests of Money: parsing plain decimals, the range, rounding and database values.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "common/base/money.h"

namespace {

// Checks Money, which keeps an amount as a whole number of ten-thousandths in an int64_t, through
// its text, arithmetic and database conversions. Tables of cases feed the parameterised tests for
// parsing and display, while the later tests hold their values inline. Parsing and database reads
// report refusal through an ok flag, and a database read without the flag throws. The two readers
// for typed text at the end return an empty optional instead. No test shares state with another,
// so they can run in any order.
struct ParseCase {
    const char* text;
    bool ok;
    // Ten-thousandths, so 12.3456 is 123456. Rows with ok false carry a 0 here that is not
    // compared.
    int64_t units;
};

class MoneyParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MoneyParse, ReadsDecimalText) {
    bool ok = false;
    Money m = Money::fromString(QString::fromUtf8(GetParam().text), &ok);
    EXPECT_EQ(ok, GetParam().ok);
    // Units are compared only after a successful parse. A refused text promises nothing here about
    // the Money that comes back with it.
    if (ok)
        EXPECT_EQ(m.units(), GetParam().units);
}

// A fifth decimal rounds half away from zero: "1.00005" is 10000.5 units and becomes 10001. Empty
// text is refused here, although the same text from the database counts as zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoneyParse,
    ::testing::Values(ParseCase{"0", true, 0}, ParseCase{"12.3456", true, 123456},
                      ParseCase{" 7 ", true, 70000}, ParseCase{"-0.5", true, -5000},
                      ParseCase{"1.00005", true, 10001}, ParseCase{"66.67", true, 666700},
                      ParseCase{".5", true, 5000}, ParseCase{"", false, 0},
                      ParseCase{"abc", false, 0}, ParseCase{"1.2.3", false, 0},
                      ParseCase{"-", false, 0}));

// What a plain decimal is, and where the range ends.
INSTANTIATE_TEST_SUITE_P(
    PlainDecimalsInRange, MoneyParse,
    ::testing::Values(
        ParseCase{"99999999999999999999", false, 0},               // too big
        ParseCase{"922337203685477.5807", true, Money::kMaxUnits}, // the largest that fits
        ParseCase{"-922337203685477.5807", true, -Money::kMaxUnits},
        ParseCase{"922337203685477.58074", true, Money::kMaxUnits}, // rounds down into range
        ParseCase{"922337203685477.58075", false, 0},               // rounds up out of it
        ParseCase{"922337203685477.5808", false, 0}, ParseCase{"922337203685478", false, 0},
        ParseCase{"1e300", false, 0}, ParseCase{"1e3", false, 0}, // exponents
        ParseCase{"1E-2", false, 0}, ParseCase{"inf", false, 0}, ParseCase{"nan", false, 0},
        ParseCase{"12abc", false, 0}, ParseCase{"1,000", false, 0}, // junk, grouping
        ParseCase{"1 000", false, 0}, ParseCase{"0x10", false, 0}, ParseCase{"--1", false, 0},
        ParseCase{"+", false, 0}, ParseCase{".", false, 0}, ParseCase{"- 5", false, 0},
        ParseCase{"\xef\xbc\x91\xef\xbc\x92", false, 0}, // full-width digits
        ParseCase{" \t 7.5 \n", true, 75000},            // blanks around
        ParseCase{"+3.", true, 30000}, ParseCase{"-12.34", true, -123400},
        ParseCase{"-0.00005", true, -1}, // half away from zero
        ParseCase{"0001.10", true, 11000}));

struct RoundCase {
    // Kept as text so that a value such as 2.675 reaches Money exactly. As a double it would
    // already lie slightly below the half.
    const char* value;
    int decimals;
    const char* shown;
};

class MoneyRound : public ::testing::TestWithParam<RoundCase> {};

TEST_P(MoneyRound, ShowsRoundedHalfAwayFromZero) {
    EXPECT_EQ(Money::fromString(GetParam().value).toString(GetParam().decimals),
              QString::fromUtf8(GetParam().shown));
}

// No value has more than four decimals, so parsing loses nothing and the rounding seen is that of
// toString alone. "66.665" is 666650 units, exactly half way between 66.66 and 66.67, and shows as
// 66.67.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoneyRound,
    ::testing::Values(RoundCase{"66.665", 2, "66.67"}, RoundCase{"66.664", 2, "66.66"},
                      RoundCase{"-66.665", 2, "-66.67"}, RoundCase{"0.05", 1, "0.1"},
                      RoundCase{"2.675", 2, "2.68"}, RoundCase{"100", 2, "100.00"},
                      RoundCase{"0.0049", 2, "0.00"}, RoundCase{"1234.5678", 4, "1234.5678"},
                      RoundCase{"9.5", 0, "10"}));

TEST(Money, ArithmeticIsExact) {
    Money a = Money::fromString("100.00");
    EXPECT_EQ((a - Money::fromString("33.33")).toString(2), "66.67");
    Money sum;
    // Added as plain doubles, ten times 0.1 gives 0.9999999999999999. Here each 0.1 becomes 1000
    // units before it is added, so the sum is exactly 10000.
    for (int i = 0; i < 10; ++i)
        sum += Money::fromDouble(0.1);
    EXPECT_EQ(sum, Money::fromString("1"));
    EXPECT_EQ(Money::fromString("0.1") + Money::fromString("0.2"), Money::fromString("0.3"));
}

TEST(Money, TimesRoundsToFourDecimals) {
    // The product is 33333.33 units and is cut back to 33333, so a result of times carries no
    // hidden fraction into later sums.
    EXPECT_EQ(Money::fromString("10").times(0.3333333).toString(4), "3.3333");
    EXPECT_EQ(Money::fromString("19.99").times(3).toString(2), "59.97");
    EXPECT_EQ(Money::fromString("100").times(0.85).toString(2), "85.00");
    EXPECT_EQ(Money::fromString("0.0001").times(0.5).units(), 1); // half away from zero
}

TEST(Money, FromDatabaseValues) {
    EXPECT_EQ(Money::fromVariant(QVariant(QString("12.3400"))).units(), 123400);
    EXPECT_EQ(Money::fromVariant(QVariant(66.67)).units(), 666700);
    // An integer counts whole amounts, not units: 5 becomes 50000 units.
    EXPECT_EQ(Money::fromVariant(QVariant(qlonglong(5))).units(), 50000);
    EXPECT_TRUE(Money::fromVariant(QVariant()).isZero());
}

TEST(Money, DatabaseValuesThatAreNoAmountAreRefused) {
    // The two shifted integers and 1e15 are ordinary numbers that overflow only when scaled: 1e15
    // times 10000 is 1e19 units, above the limit of about 9.22e18. A range check therefore has to
    // consider the scaled value.
    const QVariant refused[] = {QVariant(1e300),
                                QVariant(std::nan("")),
                                QVariant(QString("1e300")),
                                QVariant(QString("abc")),
                                QVariant(qlonglong(1) << 62),
                                QVariant(qulonglong(1) << 63),
                                QVariant(1e15)};
    for (const QVariant& v : refused) {
        // Starts at the opposite of the expected result, so a call that never sets the flag fails
        // the test.
        bool ok = true;
        EXPECT_TRUE(Money::fromVariant(v, &ok).isZero()) << v.toString().toStdString();
        EXPECT_FALSE(ok) << v.toString().toStdString();
        // Without the flag a refusal throws, so a caller that does not ask cannot mistake a bad
        // value for a zero amount.
        EXPECT_THROW(Money::fromVariant(v), std::range_error) << v.toString().toStdString();
    }
    // No value is zero, not a refusal.
    for (const QVariant& v : {QVariant(), QVariant(QString("  ")), QVariant(QString())}) {
        bool ok = false;
        EXPECT_TRUE(Money::fromVariant(v, &ok).isZero());
        EXPECT_TRUE(ok);
    }
    // SQLite's doubles: tiny ones round to zero or one unit, large ones that fit stay exact.
    EXPECT_EQ(Money::fromVariant(QVariant(0.00004)).units(), 0);
    // Exactly half a unit, which goes away from zero; the negative twin below gives -1.
    EXPECT_EQ(Money::fromVariant(QVariant(0.00005)).units(), 1);
    EXPECT_EQ(Money::fromVariant(QVariant(-0.00005)).units(), -1);
    // Fifteen significant digits are what a double can still carry faithfully, so all four
    // decimals survive the conversion to units.
    EXPECT_EQ(Money::fromVariant(QVariant(12345678901.2345)).toString(4), "12345678901.2345");
    // The double sum is 0.30000000000000004; rounding to 3000 units drops the tail.
    EXPECT_EQ(Money::fromVariant(QVariant(0.1 + 0.2)).toString(4), "0.3000");
}

} // namespace

namespace {

// What a money field reads of the slips a cashier makes: exactly, or
// nothing (the window refuses it), never a rounded or zero amount.
TEST(Money, TypedAmountIsReadExactlyOrRefused) {
    // This reader is stricter than fromString: "12.345" and "+5" are refused although fromString
    // accepts three decimals and a plus sign. The accepted rows are shown with four decimals so
    // that any rounding would be visible.
    const struct {
        const char* text;
        const char* read; // nullptr: refused
    } cases[] = {
        {"1.2.3", nullptr},
        {"1,5", nullptr},
        {"\xef\xbc\x91\xef\xbc\x92", nullptr}, // full-width digits
        {"-5", nullptr},
        {"+5", nullptr},
        {"", nullptr},
        {"  ", nullptr},
        {".", nullptr},
        {"12.345", nullptr},
        {"1e3", nullptr},
        {"99999999999999999999", nullptr},
        {"0", "0.0000"},
        {" 12.5 ", "12.5000"},
        {".5", "0.5000"},
        {"7.", "7.0000"},
        {"12.34", "12.3400"},
        {"99999999999", "99999999999.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Money> m = typedAmount(QString::fromUtf8(c.text));
        // Tells a refusal from a zero: "0" must yield a value, while "" must yield none. The
        // assertion also stops the test at the first mismatch, before c.read could be used as a
        // null pointer.
        ASSERT_EQ(m.has_value(), c.read != nullptr);
        if (m)
            EXPECT_EQ(m->toString(4), QString::fromLatin1(c.read));
    }
}

// What a grid's figure cell reads: a number as stored (any decimals the
// column keeps), never one with a sign in front.
TEST(Money, UnsignedFigureRefusesASign) {
    // "-0" is refused although its value is zero, so the sign has to be looked for in the text and
    // not in the parsed number. Unlike typedAmount, three decimals pass: "85.425" is read as
    // 85.4250.
    const struct {
        const char* text;
        const char* read; // nullptr: refused
    } cases[] = {
        {"-160", nullptr},          {"-5", nullptr},       {"+5", nullptr},     {"-0", nullptr},
        {" -5", nullptr},           {"-", nullptr},        {"", nullptr},       {"abc", nullptr},
        {"1..2", nullptr},          {"85.425", "85.4250"}, {" 12 ", "12.0000"}, {"0", "0.0000"},
        {"2700.0000", "2700.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Money> m = unsignedFigure(QString::fromUtf8(c.text));
        ASSERT_EQ(m.has_value(), c.read != nullptr);
        if (m)
            EXPECT_EQ(m->toString(4), QString::fromLatin1(c.read));
    }
}

} // namespace
