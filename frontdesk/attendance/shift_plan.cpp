// The two-shift plan (tbl_ygpb): the seed, the moves between shifts, the plan date and the weekly
// rotation.
#include "frontdesk/attendance/shift_plan.h"

#include "common/db/unit_of_work.h"

namespace frontdesk::attendance {

QList<PlanRow> planOf(db::Db& db, const QString& bc) {
    QList<PlanRow> out;
    for (const QVariantMap& r :
         db.select(QStringLiteral("SELECT empid, empname FROM tbl_ygpb WHERE bc = :bc ORDER BY "
                                  "empid"),
                   {{"bc", bc}}))
        out << PlanRow{r.value("empid").toString().trimmed(),
                       r.value("empname").toString().trimmed()};
    return out;
}

QDate planDate(db::Db& db) {
    const QVariant v = db.scalar(
        QStringLiteral("SELECT pbrq FROM tbl_ygpb WHERE bc = '早班' ORDER BY empid LIMIT 1"));
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

bool seedPlan(db::Db& db) {
    return db::unitOfWork(db, [&] {
        if (db.exists(QStringLiteral("SELECT 1 FROM tbl_ygpb")))
            return false;
        db.execAffected(QStringLiteral("INSERT INTO tbl_ygpb (empid, empname, bc) SELECT empid, "
                                       "empname, '早班' FROM tbl_employee"));
        return true;
    });
}

void moveToShift(db::Db& db, const QString& empid, const QString& bc) {
    db::unitOfWork(db, [&] {
        if (db.execAffected(QStringLiteral("UPDATE tbl_ygpb SET bc = :bc WHERE empid = :id"),
                            {{"bc", bc}, {"id", empid}}) != 1)
            throw db::DbError(db::rowGoneText());
    });
}

void setPlanDate(db::Db& db, const QDate& d) {
    db::unitOfWork(db, [&] {
        db.execAffected(QStringLiteral("UPDATE tbl_ygpb SET pbrq = :d"),
                        {{"d", QString(d.toString(QStringLiteral("yyyy-MM-dd")) +
                                       QStringLiteral(" 00:00:00"))}});
    });
}

int proc_bc(db::Db& db, int week_int, const QDate& today) {
    if (week_int != 1)
        return 0;
    const QString monday = today.toString(QStringLiteral("yyyy-MM-dd"));
    return db::unitOfWork(db, [&] {
        return db.execAffected(
            QStringLiteral("UPDATE tbl_ygpb SET bc = CASE WHEN TRIM(bc) = '早班' THEN '晚班' "
                           "ELSE '早班' END, pbrq = :stamp WHERE pbrq IS NULL OR "
                           "SUBSTR(pbrq, 1, 10) < :monday"),
            {{"stamp", QString(monday + QStringLiteral(" 00:00:00"))}, {"monday", monday}});
    });
}

bool runRotationIfDue(db::Db& db, const QDate& today, QDate& lastRun) {
    if (today.dayOfWeek() != Qt::Monday || lastRun == today)
        return false;
    proc_bc(db, today.dayOfWeek() % 7, today);
    lastRun = today;
    return true;
}

} // namespace frontdesk::attendance
