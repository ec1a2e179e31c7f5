// Exact money of four decimals, the precision of the stored money columns (NUMERIC(19,4)).
#pragma once
#include <QString>
#include <QVariant>

#include <compare>
#include <cstdint>
#include <optional>

// Exact money of four decimals, the precision of the stored money columns
// (NUMERIC(19,4)). Sums and differences are exact; a product with a rate or a
// quantity is rounded half away from zero back to four decimals.
class Money {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(int64_t units) {
        Money m;
        m.units_ = units;
        return m;
    }
    // The largest amount: 922337203685477.5807 (the range of the units).
    static constexpr int64_t kMaxUnits = INT64_MAX;
    // A double through its shortest decimal text (15 digits), rounded to four
    // decimals; ok false (and zero) for NaN, infinity and values out of range.
    static Money fromDouble(double v, bool* ok = nullptr);
    // A plain decimal: blanks around, an optional sign, digits with an
    // optional point and digits ("12.3456", "-0.5", "  7 ", ".5", "+3.");
    // further decimals are rounded half away from zero. Anything else (an
    // exponent, a grouping comma, junk, a value beyond the range) gives zero
    // with ok false.
    static Money fromString(const QString& s, bool* ok = nullptr);
    // A database value: exact text (numeric read with high precision), an
    // integer, or a double of the SQLite engine, rounded to four decimals. A
    // null and blank text are zero. A value that is no decimal or does not fit
    // gives zero with ok false; a caller that passes no ok gets a
    // std::range_error instead, so no rule goes on with a wrong amount.
    static Money fromVariant(const QVariant& v, bool* ok = nullptr);

    int64_t units() const { return units_; }
    double toDouble() const { return double(units_) / kScale; }
    // Rounded half away from zero to the given decimals: 66.666 -> "66.67".
    QString toString(int decimals = 2) const;
    // Bound into SQL: the exact four-decimal text.
    QVariant toVariant() const { return toString(4); }
    Money rounded(int decimals) const;

    Money operator+(Money o) const { return fromUnits(units_ + o.units_); }
    Money operator-(Money o) const { return fromUnits(units_ - o.units_); }
    Money operator-() const { return fromUnits(-units_); }
    Money& operator+=(Money o) {
        units_ += o.units_;
        return *this;
    }
    Money& operator-=(Money o) {
        units_ -= o.units_;
        return *this;
    }
    // Money times a factor (a quantity, a discount, a rate).
    Money times(double factor) const;
    auto operator<=>(const Money&) const = default;
    bool isZero() const { return units_ == 0; }

private:
    int64_t units_ = 0;
};

Q_DECLARE_METATYPE(Money)

// An exact amount in its shortest decimal form, the same on both engines:
// "12.5", "3", "-0.0001", "0".
QString shortestText(const Money& m);

// An amount a cashier types into a money field: blanks around, ASCII digits
// with at most one point and at most two decimals (cents), within the range.
// Anything else is no amount: nothing or blanks, a sign, a second point, a
// grouping comma, full-width or other digits, a third decimal (never rounded
// into cents), a value beyond the range.
std::optional<Money> typedAmount(const QString& s);

// A figure typed over a grid's cell, as Money::fromString reads it (blanks
// around, decimals as the column keeps them) but without a sign in front:
// the cell's column says whether the figure is paid or taken, stocked or
// taken out, so "-5" or "+5" is a slip. Anything else is no figure.
std::optional<Money> unsignedFigure(const QString& s);
