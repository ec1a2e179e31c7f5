// A commission as staff type it: the one rule of every commission field, the bill's and the
// records'.
#pragma once
#include <QString>

#include <optional>

#include "common/base/money.h"

namespace records {

// A commission typed into a commission field: ASCII digits with at most one
// point, blanks around; nothing or blanks is 0. Four decimals are kept, as
// the commission rows store them (further ones are rounded to four).
// Anything else (a sign, a comma, other digits, a value beyond the range) is
// no commission.
std::optional<Money> typedCommission(const QString& text);

} // namespace records
