// Roundings of Money that the reports name besides the half-away one of Money::rounded.
#pragma once
#include <cstdlib>

#include "common/base/money.h"

// "Whole" in the reports: to the nearest whole amount, halves to the even
// one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), exact on the four-decimal units.
inline Money roundedHalfEven(Money m, int decimals = 0) {
    if (decimals >= 4)
        return m;
    int64_t d = 1;
    for (int i = decimals; i < 4; ++i)
        d *= 10;
    const int64_t u = m.units();
    int64_t q = u / d;
    const int64_t r = u % d; // same sign as u
    const int64_t twice = 2 * std::llabs(r);
    if (twice > d || (twice == d && (q % 2) != 0))
        q += (u < 0) ? -1 : 1;
    return Money::fromUnits(q * d);
}
