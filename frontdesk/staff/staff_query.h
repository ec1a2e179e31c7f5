// The WHERE part of a query window's selection, built from its filled fields only.
#pragma once
#include <QString>
#include <QStringList>

#include "common/db/db.h"

namespace staff {

// The WHERE part of a query window's selection, built from its filled fields
// only: an empty entry adds nothing. Values are always bound parameters.
class Conditions {
public:
    // column = value (value already trimmed or not, as the caller decides)
    void equals(const QString& column, const QString& value);
    // column begins with value (case-sensitive on both engines)
    void startsWith(const QString& column, const QString& value);
    // A fixed condition with its own parameters.
    void add(const QString& condition, const db::Params& params = {});
    // " WHERE ..." or empty.
    QString where() const;
    const db::Params& params() const { return params_; }

private:
    QString next();
    QStringList conds_;
    db::Params params_;
    int n_ = 0;
};

} // namespace staff
