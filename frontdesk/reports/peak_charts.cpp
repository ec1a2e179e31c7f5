// The peak charts' counts: bills per day, fitness entries per day and per hour, and the pages the
// charts show.
#include "frontdesk/reports/peak_charts.h"

#include <algorithm>

namespace frontdesk::reports {

namespace {
db::Params days(QDate d1, QDate d2) {
    return {{QStringLiteral("d1"), d1.toString(QStringLiteral("yyyy-MM-dd"))},
            {QStringLiteral("d2"), d2.toString(QStringLiteral("yyyy-MM-dd"))}};
}
// The fitness log keeps a time: from the start of the first day up to the
// start of the day after the last, so the last day is included.
db::Params times(QDate d1, QDate d2) {
    return {{QStringLiteral("t1"),
             QString(d1.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"))},
            {QStringLiteral("t2"), QString(d2.addDays(1).toString(QStringLiteral("yyyy-MM-dd")) +
                                           QStringLiteral(" 00:00:00"))}};
}
} // namespace

Query salonPeakQuery(QDate d1, QDate d2) {
    return {QStringLiteral(
                "SELECT saledate AS label, COUNT(memno) AS n FROM tbl_salevou "
                "WHERE saledate >= :d1 AND saledate <= :d2 GROUP BY saledate ORDER BY saledate"),
            days(d1, d2)};
}

Query fitnessPeakQuery(QDate d1, QDate d2) {
    return {
        QStringLiteral("SELECT nowdate AS label, COUNT(memno) AS n FROM tbl_sportrun "
                       "WHERE jctime >= :t1 AND jctime < :t2 GROUP BY nowdate ORDER BY nowdate"),
        times(d1, d2)};
}

Query hourlyPeakQuery(QDate d1, QDate d2) {
    return {
        QStringLiteral("SELECT SUBSTR(jctime, 12, 2) AS label, COUNT(memno) AS n FROM tbl_sportrun "
                       "WHERE jctime >= :t1 AND jctime < :t2 GROUP BY SUBSTR(jctime, 12, 2) "
                       "ORDER BY SUBSTR(jctime, 12, 2)"),
        times(d1, d2)};
}

QList<PeakPoint> peakPoints(db::Db& db, const Query& q) {
    QList<PeakPoint> out;
    for (const QVariantMap& r : db.select(q.sql, q.params))
        out.append({r.value(QStringLiteral("label")).toString().trimmed(),
                    r.value(QStringLiteral("n")).toInt()});
    return out;
}

QString peakAxisLabel(const QString& label) {
    const QDate d = QDate::fromString(label.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("MM-dd")) : label;
}

int peakPageCount(int points, int perPage) {
    return std::max(1, (points + perPage - 1) / perPage);
}

QList<PeakPoint> peakPage(const QList<PeakPoint>& points, int page, int perPage) {
    return points.mid(qsizetype(page) * perPage, perPage);
}

int peakAxisTop(const QList<PeakPoint>& points, int fixedTop) {
    int top = fixedTop;
    for (const PeakPoint& p : points)
        top = std::max(top, p.count);
    return top;
}

} // namespace frontdesk::reports
