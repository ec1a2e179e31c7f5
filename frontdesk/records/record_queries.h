// The selections of the record windows: record, course, follow-up and visit
// queries built from the filled fields, values always bound.
#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "common/db/db.h"

namespace records {

struct Query {
    QString sql;
    db::Params params;
};

// One filled field of a query dialog: the column it narrows (fixed in code,
// never from input), the typed value and whether it matches by prefix.
struct Filter {
    QString column;
    QString value;
    bool prefix = false;
};
// The filters of the typed values; empty (after trimming) values add nothing.
QList<Filter> filled(const QList<Filter>& fields);

// The kind's records of view_clearskin, narrowed by the filters and, when
// from is valid, by drawdate from..to (both days included).
Query recordQuery(const QString& kind, const QDate& from, const QDate& to,
                  const QList<Filter>& filters);
// All records of a kind.
Query kindQuery(const QString& kind);
// The records of the operator's own (empno): every kind but slimming and
// photon for the skin-care list, slimming for the slimming list.
Query ownRecordsQuery(bool slimming, const QString& empno);
// Courses of tbl_empdraw by drawdate from..to and the filters.
Query courseQuery(const QDate& from, const QDate& to, const QList<Filter>& filters);
// Follow-ups of tbl_follow by followdate, and hair follow-ups of tbl_mfz by comdate.
Query followQuery(const QDate& from, const QDate& to, const QList<Filter>& filters);
Query mfzQuery(const QDate& from, const QDate& to, const QList<Filter>& filters);
// The visits of a record, and those of one day (with the number and the
// beautician when given).
Query visitsQuery(const QString& cardid);
Query visitDayQuery(const QString& cardid, const QDate& day, const QString& lctime,
                    const QString& mrsno);

} // namespace records
