// "column IN (...)" over values bound as parameters.
#pragma once
#include <QString>
#include <QStringList>

#include "common/db/db.h"

namespace db {

// "column IN (:l0, :l1, ...)": the placeholders (named `prefix` and a
// number) are made here and the values go into p, bound, never written into
// the text. values must not be empty.
inline QString inList(const QString& column, const QStringList& values, Params& p,
                      const QString& prefix = QStringLiteral("l")) {
    QStringList phs;
    phs.reserve(values.size());
    for (int i = 0; i < values.size(); ++i) {
        const QString name = prefix + QString::number(i);
        phs << u':' + name;
        p.insert(name, values[i]);
    }
    return column + QStringLiteral(" IN (") + phs.join(QStringLiteral(", ")) + u')';
}

} // namespace db
