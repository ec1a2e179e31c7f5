#include "common/base/money.h"

#include <cmath>

namespace {

int64_t pow10(int n) {
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

int64_t roundDiv(int64_t v, int64_t d) {
    // Half away from zero.
    int64_t q = v / d, r = v % d;
    if (2 * std::abs(r) >= d)
        q += v < 0 ? -1 : 1;
    return q;
}

} // namespace

Money Money::fromDouble(double v) {
    // Through the shortest decimal text, so 0.1 stays 0.1000 and 2.675 (stored
    // as 2.67499999...) stays 2.6750 before any later rounding to cents.
    bool ok = false;
    Money m = fromString(QString::number(v, 'g', 15), &ok);
    return ok ? m : Money();
}

Money Money::fromString(const QString& s, bool* ok) {
    QString t = s.trimmed();
    if (ok)
        *ok = false;
    if (t.isEmpty())
        return {};
    if (t.contains('e', Qt::CaseInsensitive)) {
        bool good = false;
        double d = t.toDouble(&good);
        if (!good)
            return {};
        if (ok)
            *ok = true;
        return fromUnits(std::llround(d * kScale));
    }
    bool neg = false;
    int i = 0;
    if (t[0] == '-' || t[0] == '+') {
        neg = t[0] == '-';
        i = 1;
    }
    int64_t ip = 0, fp = 0;
    int fdigits = 0;
    bool seenDot = false, seenDigit = false, roundUp = false;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c == '.' && !seenDot) {
            seenDot = true;
            continue;
        }
        if (!c.isDigit())
            return {};
        seenDigit = true;
        int d = c.digitValue();
        if (!seenDot) {
            ip = ip * 10 + d;
        } else if (fdigits < 4) {
            fp = fp * 10 + d;
            ++fdigits;
        } else if (fdigits == 4) {
            roundUp = d >= 5;
            ++fdigits;
        }
    }
    if (!seenDigit)
        return {};
    while (fdigits < 4) {
        fp *= 10;
        ++fdigits;
    }
    int64_t u = ip * kScale + fp + (roundUp ? 1 : 0);
    if (ok)
        *ok = true;
    return fromUnits(neg ? -u : u);
}

Money Money::fromVariant(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromUnits(v.toLongLong() * kScale);
    default:
        if (v.canConvert<Money>() && v.typeId() == qMetaTypeId<Money>())
            return v.value<Money>();
        return fromString(v.toString());
    }
}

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
        int64_t frac = (u % kScale) / pow10(4 - std::min(decimals, 4));
        QString f = QString::number(frac).rightJustified(std::min(decimals, 4), '0');
        while (f.size() < decimals)
            f += '0';
        s += '.' + f;
    }
    return r.units_ < 0 ? "-" + s : s;
}

Money Money::times(double factor) const {
    // long double keeps 64 bits of mantissa: exact for any realistic amount.
    long double p = static_cast<long double>(units_) * static_cast<long double>(factor);
    // Nudge by a relative epsilon so a decimal half (stored a hair below) rounds away.
    long double adj = p >= 0 ? p * (1 + 1e-15L) : p * (1 + 1e-15L);
    return fromUnits(static_cast<int64_t>(std::llround(static_cast<double>(adj))));
}
