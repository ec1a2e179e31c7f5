// A commission as staff type it: the one rule of every commission field, the bill's and the
// records'.
#include "frontdesk/records/typed_commission.h"

namespace records {

std::optional<Money> typedCommission(const QString& s) {
    const QString t = s.trimmed();
    if (t.isEmpty())
        return Money();
    bool point = false, digit = false;
    for (QChar c : t) {
        if (c == u'.' && !point)
            point = true;
        else if (c >= u'0' && c <= u'9')
            digit = true;
        else
            return std::nullopt;
    }
    bool ok = false;
    const Money m = Money::fromString(t, &ok);
    if (!digit || !ok)
        return std::nullopt;
    return m;
}

} // namespace records
