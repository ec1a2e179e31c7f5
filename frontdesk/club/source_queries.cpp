// Member source queries: the trial query (members' bill items) and the how-learned query, with
// their counts.
#include "frontdesk/club/source_queries.h"

namespace frontdesk::club {
namespace {

// The join dates as conditions on comdate, which may carry a time: from the
// first day's start to before the day after the second.
QString periodFilter(const QString& alias, const SourceQuery& q, db::Params& p) {
    // Fills p as well as returning the condition, so the caller must run its query with the same
    // p. For an end date of 2024-03-31 the bound is 2024-04-01, and a join at 18:30 on the 31st
    // still counts. When the dates are reversed, the two conditions exclude each other and no row
    // matches.
    p.insert("f", q.from.toString(QStringLiteral("yyyy-MM-dd")));
    p.insert("t", q.to.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    QString sql =
        alias + QStringLiteral(".comdate >= :f AND ") + alias + QStringLiteral(".comdate < :t");
    // A blank source adds no condition. The alias goes into the SQL as text and must stay a fixed
    // literal; the source itself is bound.
    if (!q.source.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ") + alias + QStringLiteral(".rhhzby = :s");
        p.insert("s", q.source.trimmed());
    }
    return sql;
}

} // namespace

QStringList memberSources(db::Db& db) {
    QStringList out;
    for (const QVariantMap& r :
         db.select(QStringLiteral("SELECT DISTINCT rhhzby FROM tbl_member WHERE rhhzby IS NOT NULL "
                                  "AND TRIM(rhhzby) <> '' ORDER BY rhhzby")))
        out << r.value("rhhzby").toString();
    return out;
}

// Counts over the whole table, independent of the dates and source of a SourceQuery.
int namedMembers(db::Db& db) {
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_member WHERE memname IS NOT NULL AND "
                               "memname <> ''"))
        .toInt();
}

QList<QVariantMap> trialQuery(db::Db& db, const SourceQuery& q) {
    db::Params p;
    // Built in its own statement so that p is filled before select takes it, whatever order the
    // arguments are evaluated in.
    const QString where = periodFilter(QStringLiteral("m"), q, p);
    // The inner joins drop members without bills. DISTINCT merges rows that agree in all selected
    // columns, such as one item billed twice with the same saledate.
    return db.select(
        QStringLiteral(
            "SELECT DISTINCT m.memno, m.memname, m.birthday, m.sex, m.comdate, m.contel, "
            "m.rhhzby, m.address, m.workunit, x.proname, x.prokind, v.saledate FROM "
            "tbl_member m JOIN tbl_salevou v ON v.memno = m.memno JOIN tbl_salevoumx x "
            "ON x.saleid = v.saleid WHERE ") +
            where + QStringLiteral(" ORDER BY m.memno, v.saledate, x.proname, x.prokind"),
        p);
}

// Reads tbl_member alone, so a member without bills appears here though trialQuery leaves them
// out.
QList<QVariantMap> howLearnedQuery(db::Db& db, const SourceQuery& q) {
    db::Params p;
    const QString where = periodFilter(QStringLiteral("m"), q, p);
    return db.select(
        QStringLiteral("SELECT m.memno, m.memname, m.memcode, m.birthday, m.sex, m.ynmarry, "
                       "m.comdate, m.peopleid, m.memage, m.contel, m.zkl, m.rhf, m.address, "
                       "m.email, m.sg, m.weight, m.workunit, m.workkind, m.photoplace, m.rhhzby "
                       "FROM tbl_member m WHERE ") +
            where + QStringLiteral(" ORDER BY m.memno"),
        p);
}

} // namespace frontdesk::club
