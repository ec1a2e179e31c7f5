// The selections of the record windows: record, course, follow-up and visit
// queries built from the filled fields, values always bound.
#include "frontdesk/records/record_queries.h"

#include "common/db/like.h"
#include "frontdesk/records/record_slots.h"

namespace records {
namespace {

// Appends the date range and the filters to a query that has a WHERE.
Query narrowed(QString sql, db::Params params, const QString& dateColumn, const QDate& from,
               const QDate& to, const QList<Filter>& filters) {
    // Both ends have to be valid; with only one of them set, no date condition is added at all.
    if (from.isValid() && to.isValid()) {
        // Text dates, with or without a time: the day after `to` bounds the range.
        sql += QStringLiteral(" AND %1 >= :d0 AND %1 < :d1").arg(dateColumn);
        // The days are bound as yyyy-MM-dd text, which sorts in calendar order. For from and to
        // both 2024-03-05, d0 is 2024-03-05 and d1 is 2024-03-06, so a stored "2024-03-05 14:30"
        // falls inside.
        params.insert("d0", from.toString("yyyy-MM-dd"));
        params.insert("d1", to.addDays(1).toString("yyyy-MM-dd"));
    }
    // Counts only the filters that survive filled(), giving f0, f1 and so on without gaps. The f
    // keeps these names apart from d0, d1 and the caller's kind; a repeated name would let one
    // value stand in for another.
    int n = 0;
    for (const Filter& f : filled(filters)) {
        const QString p = QStringLiteral("f%1").arg(n++);
        if (f.prefix) {
            // The escape clause belongs to the pattern that likePrefix builds, so the two have to
            // change together.
            sql += QStringLiteral(" AND %1 LIKE :%2").arg(f.column, p) +
                   QString::fromLatin1(db::kLikeEscape);
            params.insert(p, db::likePrefix(f.value));
        } else {
            sql += QStringLiteral(" AND %1 = :%2").arg(f.column, p);
            params.insert(p, f.value);
        }
    }
    return {sql, params};
}
} // namespace

// Each filter is copied, so the caller's list keeps its untrimmed text. " 12 " comes out as "12",
// a value of blanks alone is dropped, and the order stays.
QList<Filter> filled(const QList<Filter>& fields) {
    QList<Filter> out;
    for (Filter f : fields) {
        f.value = f.value.trimmed();
        if (!f.value.isEmpty())
            out << f;
    }
    return out;
}

// With an invalid date and no filled filter this selects the same rows as kindQuery. It sets no
// ORDER BY, so callers can't rely on a row order.
Query recordQuery(const QString& kind, const QDate& from, const QDate& to,
                  const QList<Filter>& filters) {
    return narrowed(QStringLiteral("SELECT * FROM view_clearskin WHERE prokind = :kind"),
                    {{"kind", kind}}, "drawdate", from, to, filters);
}

Query kindQuery(const QString& kind) {
    return {QStringLiteral("SELECT * FROM view_clearskin WHERE prokind = :kind"), {{"kind", kind}}};
}

Query ownRecordsQuery(bool slimming, const QString& empno) {
    if (slimming)
        return {
            QStringLiteral("SELECT * FROM view_clearskin WHERE prokind = :kind AND empno = :empno"),
            {{"kind", kSlim}, {"empno", empno.trimmed()}}};
    // Excluding two kinds lets every other one through, hair care included. A NULL prokind passes
    // neither comparison, so such a record is left out.
    return {QStringLiteral("SELECT * FROM view_clearskin WHERE prokind <> :slim AND prokind <> "
                           ":photon AND empno = :empno"),
            {{"slim", kSlim}, {"photon", kPhoton}, {"empno", empno.trimmed()}}};
}

Query courseQuery(const QDate& from, const QDate& to, const QList<Filter>& filters) {
    // narrowed() only appends " AND ..." parts, so the base needs a WHERE that holds for every row
    // and is still valid when nothing is filled in.
    return narrowed(QStringLiteral("SELECT * FROM tbl_empdraw WHERE 1 = 1"), {}, "drawdate", from,
                    to, filters);
}

Query followQuery(const QDate& from, const QDate& to, const QList<Filter>& filters) {
    Query q = narrowed(QStringLiteral("SELECT * FROM tbl_follow WHERE 1 = 1"), {}, "followdate",
                       from, to, filters);
    // The order goes on after narrowed() returns; inside the base text, the conditions would land
    // behind ORDER BY and break the statement.
    q.sql += QStringLiteral(" ORDER BY followdate, lsid");
    return q;
}

Query mfzQuery(const QDate& from, const QDate& to, const QList<Filter>& filters) {
    Query q = narrowed(QStringLiteral("SELECT * FROM tbl_mfz WHERE 1 = 1"), {}, "comdate", from, to,
                       filters);
    q.sql += QStringLiteral(" ORDER BY comdate, comtime, id");
    return q;
}

Query visitsQuery(const QString& cardid) {
    return {QStringLiteral("SELECT * FROM tbl_resultchange WHERE cardid = :c ORDER BY lctime, id"),
            {{"c", cardid.trimmed()}}};
}

// The day is not optional here, unlike the range in narrowed(): an invalid one binds two empty
// texts, and no rq can lie between them. A blank lctime or mrsno adds no condition.
Query visitDayQuery(const QString& cardid, const QDate& day, const QString& lctime,
                    const QString& mrsno) {
    QString sql = QStringLiteral(
        "SELECT * FROM tbl_resultchange WHERE cardid = :c AND rq >= :d0 AND rq < :d1");
    db::Params p = {{"c", cardid.trimmed()},
                    {"d0", day.toString("yyyy-MM-dd")},
                    {"d1", day.addDays(1).toString("yyyy-MM-dd")}};
    if (!lctime.trimmed().isEmpty()) {
        bool ok = false;
        // Bound as a number, so "02" and "2" ask for the same visit.
        const int n = lctime.trimmed().toInt(&ok);
        sql += QStringLiteral(" AND lctime = :n");
        p.insert("n", ok ? n : -1); // a number that is none matches no visit
    }
    if (!mrsno.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND mrsno = :m");
        p.insert("m", mrsno.trimmed());
    }
    sql += QStringLiteral(" ORDER BY lctime, id");
    return {sql, p};
}

} // namespace records
