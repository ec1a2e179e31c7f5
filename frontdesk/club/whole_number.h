// The club's typed counts (leave days, rental months): a whole number above 0.
#pragma once
#include <QString>

#include <optional>

namespace frontdesk::club {

// `text` trimmed as a whole number above 0 of at most `maxDigits` digits,
// else nothing (signs, spaces inside and decimals are refused).
inline std::optional<int> wholeAboveZero(const QString& text, int maxDigits) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > maxDigits)
        return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int n = t.toInt();
    return n > 0 ? std::optional<int>(n) : std::nullopt;
}

} // namespace frontdesk::club
