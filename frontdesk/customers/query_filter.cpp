// The WHERE clause of a front-desk query dialog, built from fixed column names and bound values.
#include "frontdesk/customers/query_filter.h"

#include "common/db/like.h"

namespace customers {

QString QueryFilter::name() {
    return QStringLiteral("f%1").arg(params_.size());
}

void QueryFilter::dateRange(const char* column, const QDate& from, const QDate& to) {
    // Dates are ISO text, some with a time: from the first day on and before
    // the day after the last, so the column's index serves the range.
    const QString a = name();
    params_.insert(a, from.toString("yyyy-MM-dd"));
    const QString b = name();
    params_.insert(b, to.addDays(1).toString("yyyy-MM-dd"));
    conds_ << QLatin1String(column) + QStringLiteral(" >= :") + a
           << QLatin1String(column) + QStringLiteral(" < :") + b;
}

void QueryFilter::equal(const char* column, const QString& value) {
    if (value.trimmed().isEmpty())
        return;
    const QString n = name();
    params_.insert(n, value.trimmed());
    conds_ << QLatin1String(column) + QStringLiteral(" = :") + n;
}

void QueryFilter::prefix(const char* column, const QString& value) {
    if (value.trimmed().isEmpty())
        return;
    const QString n = name();
    params_.insert(n, db::likePrefix(value.trimmed()));
    conds_ << QLatin1String(column) + QStringLiteral(" LIKE :") + n +
                  QStringLiteral(" ESCAPE '\\'");
}

} // namespace customers
