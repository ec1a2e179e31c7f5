#pragma once
#include <QString>
#include <QVariant>

#include <compare>
#include <cstdint>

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
    static Money fromDouble(double v);
    // "12.3456", "-0.5", "  7 ", "1e3"; ok false on anything else.
    static Money fromString(const QString& s, bool* ok = nullptr);
    // A database value: exact text (numeric read with high precision), an
    // integer, or a double of the SQLite engine, rounded to four decimals.
    static Money fromVariant(const QVariant& v);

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
