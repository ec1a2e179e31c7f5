// The WHERE part of a query window's selection, built from its filled fields only.
#include "frontdesk/staff/staff_query.h"

namespace staff {

QString Conditions::next() {
    return QStringLiteral("c%1").arg(n_++);
}

void Conditions::equals(const QString& column, const QString& value) {
    if (value.isEmpty())
        return;
    const QString p = next();
    conds_ << column + " = :" + p;
    params_.insert(p, value);
}

void Conditions::startsWith(const QString& column, const QString& value) {
    if (value.isEmpty())
        return;
    // SUBSTR rather than LIKE: LIKE ignores letter case on SQLite and treats
    // '%' and '_' in the typed text as wildcards.
    const QString p = next();
    const QString n = next();
    conds_ << "SUBSTR(" + column + ", 1, :" + n + ") = :" + p;
    params_.insert(p, value);
    params_.insert(n, int(value.size()));
}

void Conditions::add(const QString& condition, const db::Params& params) {
    conds_ << condition;
    for (auto it = params.begin(); it != params.end(); ++it)
        params_.insert(it.key(), it.value());
}

QString Conditions::where() const {
    return conds_.isEmpty() ? QString() : " WHERE " + conds_.join(" AND ");
}

} // namespace staff
