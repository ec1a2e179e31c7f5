// Member points: the counted bill lines, the band rule and the stored result per card.
#pragma once
#include <QList>
#include <QString>
#include <QVariantMap>

#include "common/base/money.h"
#include "common/db/db.h"

namespace frontdesk::club {

// Points for a total: 10 up to 800, 20 above 800 up to 2000, above that 10
// plus the total divided by 100 with the fraction cut off.
int pointsFor(const Money& total);

// A line's amount: salemoney × salenum × kwdiscount, rounded to one decimal
// half away from zero.
Money pointsLineAmount(const Money& salemoney, int salenum, double kwdiscount);

// The fields of the points window.
struct PointsQuery {
    QString memno, memname, memcode, cardid, cardname;
    bool empty() const;
};

struct PointsResult {
    QList<QVariantMap> lines; // the counted bill lines, each with its je
    Money total;
    int points = 10;
    bool stored = false;
    QString totalText() const { return total.toString(2); }
};

// The saved, card-paid, not voided bill lines the fields narrow to, with
// their total and points. Stores the result in tbl_jifen (one row per card,
// overwritten) only when a card number is given; a run by name or code
// alone only shows it.
PointsResult computePoints(db::Db& db, const PointsQuery& q);

// The stored points of the members whose memcode equals the code (查询).
QList<QVariantMap> storedPoints(db::Db& db, const QString& memcode);

} // namespace frontdesk::club
