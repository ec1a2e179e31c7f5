// The club rules' one shared piece of statement building: equality conditions for the fields given.
#pragma once
#include <QString>

#include <initializer_list>
#include <utility>

#include "common/db/db.h"

namespace frontdesk::club {

// Appends " AND column = :column" for each (column, value) whose trimmed value
// is not empty, binding the trimmed value. Columns are fixed text of the
// caller, never input.
inline void addEqualConditions(QString& sql, db::Params& p,
                               std::initializer_list<std::pair<const char*, QString>> conds) {
    for (const auto& [column, value] : conds) {
        if (value.trimmed().isEmpty())
            continue;
        const QString c = QString::fromLatin1(column);
        sql += QStringLiteral(" AND ") + c + QStringLiteral(" = :") + c;
        p.insert(c, value.trimmed());
    }
}

} // namespace frontdesk::club
