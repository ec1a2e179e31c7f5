// Member source queries: the trial query (members' bill items) and the how-learned query, with
// their counts.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "common/db/db.h"

namespace frontdesk::club {

// The distinct sources (rhhzby) of the members, leaving out empty ones.
QStringList memberSources(db::Db& db);
// 总人数: the members with a name.
int namedMembers(db::Db& db);

struct SourceQuery {
    QDate from, to;
    QString source; // empty: every source
    bool reversed() const { return to < from; }
};

// The members who joined within the dates, from the source when given, with
// the distinct items and bill dates of their bills (matched by memno).
QList<QVariantMap> trialQuery(db::Db& db, const SourceQuery& q);
// The members themselves.
QList<QVariantMap> howLearnedQuery(db::Db& db, const SourceQuery& q);

} // namespace frontdesk::club
