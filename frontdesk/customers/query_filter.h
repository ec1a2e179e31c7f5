// The WHERE clause of a front-desk query dialog, built from fixed column names and bound values.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include "common/db/db.h"

namespace customers {

// The conditions of a query dialog: column names are fixed text of the
// caller, every value a bound parameter. Empty values (after trimming) add no
// condition.
class QueryFilter {
public:
    // The day of the date column (ISO text, with or without a time) within
    // from .. to, both included.
    void dateRange(const char* column, const QDate& from, const QDate& to);
    // column = the trimmed value.
    void equal(const char* column, const QString& value);
    // column begins with the trimmed value.
    void prefix(const char* column, const QString& value);
    QString where() const { return conds_.join(QStringLiteral(" AND ")); }
    const db::Params& params() const { return params_; }

private:
    QString name();
    QStringList conds_;
    db::Params params_;
};

} // namespace customers
