// The peak charts' counts: bills per day, fitness entries per day and per hour, and the pages the
// charts show.
#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "frontdesk/reports/report_queries.h"

namespace frontdesk::reports {

struct PeakPoint {
    QString label;
    int count = 0;
};

// Bill headers with a member number per bill date (voided bills too).
Query salonPeakQuery(QDate d1, QDate d2);
// Fitness entries with a member number per day; the last day included.
Query fitnessPeakQuery(QDate d1, QDate d2);
// Fitness entries per hour of the day ("08" ... "21") over the period.
Query hourlyPeakQuery(QDate d1, QDate d2);
// The rows of one of the queries above (columns label, n) as points.
QList<PeakPoint> peakPoints(db::Db& db, const Query& q);

// Paging: the number of pages (at least one) and the points of one page.
int peakPageCount(int points, int perPage);
QList<PeakPoint> peakPage(const QList<PeakPoint>& points, int page, int perPage);
// A point's text on the date axis: a day as "MM-dd" (the year and the time
// only crowd the axis), an hour as it is.
QString peakAxisLabel(const QString& label);
// The left axis' top: the fixed range unless a day exceeds it.
int peakAxisTop(const QList<PeakPoint>& points, int fixedTop);

} // namespace frontdesk::reports
