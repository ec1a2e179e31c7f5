// Exact money of four decimals, the precision of the stored money columns (NUMERIC(19,4)).
#include "common/base/money.h"

#include <cmath>
#include <stdexcept>

namespace {

int64_t pow10(int n) {
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Division cuts toward zero and the remainder has the sign of v, so the step goes away from zero:
// with d = 100, 12345 gives 123 and -12350 gives -124.
int64_t roundDiv(int64_t v, int64_t d) {
    // Half away from zero.
    int64_t q = v / d, r = v % d;
    if (2 * std::abs(r) >= d)
        q += v < 0 ? -1 : 1;
    return q;
}

} // namespace

Money Money::fromDouble(double v, bool* ok) {
    if (ok)
        *ok = false;
    if (!std::isfinite(v))
        return {};
    // Through the shortest decimal text, so 0.1 stays 0.1000 and 2.675 (stored
    // as 2.67499999...) stays 2.6750 before any later rounding to cents.
    const QString t = QString::number(v, 'g', 15);
    if (t.contains(QLatin1Char('e'))) {
        // The exponent form is used below 0.0001, which rounds to zero or one
        // unit, and from 1e15 on, which is beyond the range.
        if (std::abs(v) >= 1)
            return {};
        if (ok)
            *ok = true;
        // 0.00007 becomes 0.7 and so one unit; 0.00004 becomes 0.4 and so zero.
        return fromUnits(std::llround(v * kScale));
    }
    return fromString(t, ok);
}

// Collects the whole part and four decimals as integers, so no binary fraction comes in. Each
// early return leaves ok false and the amount zero.
Money Money::fromString(const QString& s, bool* ok) {
    if (ok)
        *ok = false;
    const QString t = s.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    bool neg = false;
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        neg = t[i] == QLatin1Char('-');
        ++i;
    }
    constexpr int64_t maxWhole = kMaxUnits / kScale;
    int64_t ip = 0, fp = 0;
    int fdigits = 0;
    bool seenDot = false, seenDigit = false, roundUp = false;
    for (; i < n; ++i) {
        const char16_t c = t[i].unicode();
        // A second point falls through to the digit test and is refused there.
        if (c == u'.' && !seenDot) {
            seenDot = true;
            continue;
        }
        // ASCII digits only: no exponent, no grouping, no other scripts' digits.
        if (c < u'0' || c > u'9')
            return {};
        seenDigit = true;
        const int d = c - u'0';
        if (!seenDot) {
            // Tested before multiplying, so that ip * 10 + d never passes maxWhole. With a limit
            // of 922 and d = 3, (922 - 3) / 10 is 91, so 92 is refused.
            if (ip > (maxWhole - d) / 10)
                return {};
            ip = ip * 10 + d;
        } else if (fdigits < 4) {
            fp = fp * 10 + d;
            ++fdigits;
        } else if (fdigits == 4) {
            // The fifth decimal alone decides the rounding; later ones are only checked to be
            // digits. "1.23455" keeps 2345 and rounds up to 1.2346.
            roundUp = d >= 5;
            ++fdigits;
        }
    }
    // Refuses empty text, a lone sign and a lone point.
    if (!seenDigit)
        return {};
    // Brings short fractions to units: ".5" has fp 5 and becomes 5000.
    while (fdigits < 4) {
        fp *= 10;
        ++fdigits;
    }
    const int64_t whole = ip * kScale; // ip <= maxWhole: no overflow
    // May reach 10000 and so carry into the whole part: "1.99995" gives 10000 + 10000 units, which
    // is 2.0000.
    const int64_t rest = fp + (roundUp ? 1 : 0);
    // Compared by subtraction because the sum itself could overflow. The limit holds for the size
    // without its sign, so negating it below cannot overflow either.
    if (whole > kMaxUnits - rest)
        return {};
    if (ok)
        *ok = true;
    return fromUnits(neg ? -(whole + rest) : whole + rest);
}

Money Money::fromVariant(const QVariant& v, bool* ok) {
    // Stays true for a null or invalid value, which is a good zero.
    bool good = true;
    Money m;
    if (v.isValid() && !v.isNull()) {
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            m = fromDouble(v.toDouble(), &good);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong: {
            const qlonglong i = v.toLongLong();
            // Checked before scaling, as i * kScale could overflow.
            good = i >= -(kMaxUnits / kScale) && i <= kMaxUnits / kScale;
            if (good)
                m = fromUnits(i * kScale);
            break;
        }
        // Kept apart from the signed types, since a large unsigned value would turn negative as a
        // qlonglong.
        case QMetaType::UInt:
        case QMetaType::ULongLong: {
            const qulonglong i = v.toULongLong();
            good = i <= qulonglong(kMaxUnits / kScale);
            if (good)
                m = fromUnits(int64_t(i) * kScale);
            break;
        }
        default:
            if (v.typeId() == qMetaTypeId<Money>()) {
                m = v.value<Money>();
            } else {
                // Blank text is no value, as a null is.
                const QString t = v.toString();
                if (!t.trimmed().isEmpty())
                    m = fromString(t, &good);
            }
        }
    }
    if (!good) {
        if (!ok)
            throw std::range_error("not an amount of four decimals in range: " +
                                   v.toString().left(40).toStdString());
        m = Money();
    }
    if (ok)
        *ok = good;
    return m;
}

// Divides to the wanted step and multiplies back: 66.6660 to two decimals is 666660 / 100, rounded
// to 6667, then 666700 units.
Money Money::rounded(int decimals) const {
    if (decimals >= 4)
        return *this;
    int64_t d = pow10(4 - decimals);
    return fromUnits(roundDiv(units_, d) * d);
}

QString Money::toString(int decimals) const {
    Money r = rounded(decimals);
    int64_t u = std::abs(r.units_);
    QString s = QString::number(u / kScale);
    if (decimals > 0) {
        // The fraction is cut to the wanted digits and padded on the left: 0.05 has 500 units, 500
        // / 100 is 5, and the text is "05".
        int64_t frac = (u % kScale) / pow10(4 - std::min(decimals, 4));
        QString f = QString::number(frac).rightJustified(std::min(decimals, 4), '0');
        // Units hold four decimals, so places asked for beyond them are zeros.
        while (f.size() < decimals)
            f += '0';
        s += '.' + f;
    }
    // The sign comes from the rounded value, so -0.004 to two decimals is "0.00" without a minus.
    return r.units_ < 0 ? "-" + s : s;
}

Money Money::times(double factor) const {
    // long double keeps 64 bits of mantissa: exact for any realistic amount.
    long double p = static_cast<long double>(units_) * static_cast<long double>(factor);
    // Nudge by a relative epsilon so a decimal half (stored a hair below) rounds away.
    long double adj = p >= 0 ? p * (1 + 1e-15L) : p * (1 + 1e-15L);
    return fromUnits(static_cast<int64_t>(std::llround(static_cast<double>(adj))));
}

QString shortestText(const Money& m) {
    QString s = m.toString(4);
    if (s.contains(QLatin1Char('.'))) {
        // Stops at the point, so the zeros of a whole part stay: "100.0000" becomes "100." and
        // then "100".
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

namespace {
// The text as Money::fromString reads it, or nothing.
std::optional<Money> exactAmount(const QString& t) {
    bool ok = false;
    const Money m = Money::fromString(t, &ok);
    // ok is what tells a typed zero from text that is no amount.
    if (!ok)
        return std::nullopt;
    return m;
}
} // namespace

std::optional<Money> typedAmount(const QString& s) {
    const QString t = s.trimmed();
    int digits = 0, decimals = 0;
    bool point = false;
    // Scans first because Money::fromString would take a sign and round a third decimal: "12.345"
    // is refused here, while "5." and ".5" pass.
    for (QChar c : t) {
        if (c == u'.') {
            if (point)
                return std::nullopt;
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            ++digits;
            if (point && ++decimals > 2)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    // The range is checked only here.
    return exactAmount(t);
}

std::optional<Money> unsignedFigure(const QString& s) {
    const QString t = s.trimmed();
    // Tested after trimming, so that " -5" is caught too. Unlike typedAmount, further decimals are
    // rounded: "1.23456" gives 1.2346.
    if (t.startsWith(u'-') || t.startsWith(u'+'))
        return std::nullopt;
    return exactAmount(t);
}
