// The two-shift plan (tbl_ygpb): the seed, the moves between shifts, the plan date and the weekly
// rotation.
#include "frontdesk/attendance/shift_plan.h"

#include "common/db/unit_of_work.h"

namespace frontdesk::attendance {

// Keeps the shift of each employee in bc and the date of the plan in pbrq. planMissingEmployees
// adds rows, moveToShift and setPlanDate change them, and runRotationIfDue has proc_bc swap the
// shifts on a Monday. The date links these steps: proc_bc rotates only undated rows or those dated
// at least a week back and then stamps them, so fresh plans are spared and a repeated run finds
// nothing to do.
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
    // Only the first ten characters are the date, as planStamp adds a time; a missing row or a
    // null gives an invalid QDate.
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

namespace {
// Year first with padded digits, so the SUBSTR comparisons in SQL order the text as dates.
QString planStamp(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}
} // namespace

int planMissingEmployees(db::Db& db) {
    // Read first: the plan window asks each time it comes to the front, and
    // most times nobody is missing.
    if (!db.exists(QStringLiteral("SELECT 1 FROM tbl_employee e WHERE NOT EXISTS (SELECT 1 FROM "
                                  "tbl_ygpb q WHERE q.empid = e.empid)")))
        return 0;
    // A second workstation adding the same hires at once skips them.
    return db::unitOfWork(db, [&] {
        // While no early row exists the inner SELECT yields NULL, so the first seed leaves the
        // plan undated.
        return db.execAffected(QStringLiteral(
            "INSERT INTO tbl_ygpb (empid, empname, bc, pbrq) SELECT e.empid, e.empname, '早班', "
            "(SELECT p.pbrq FROM tbl_ygpb p WHERE p.bc = '早班' ORDER BY p.empid LIMIT 1) "
            "FROM tbl_employee e WHERE NOT EXISTS (SELECT 1 FROM tbl_ygpb q WHERE q.empid = "
            "e.empid) ON CONFLICT (empid) DO NOTHING"));
    });
}

void moveToShift(db::Db& db, const QString& empid, const QString& bc, const QDate& today) {
    db::unitOfWork(db, [&] {
        // Any count but one throws before the plan is dated, so a failed move does not postpone
        // the rotation.
        if (db.execAffected(QStringLiteral("UPDATE tbl_ygpb SET bc = :bc WHERE empid = :id"),
                            {{"bc", bc}, {"id", empid}}) != 1)
            throw db::DbError(db::rowGoneText());
        // The plan is made now: Monday's rotation keeps it for the coming week.
        db.execAffected(
            QStringLiteral("UPDATE tbl_ygpb SET pbrq = :stamp WHERE pbrq IS NULL OR "
                           "SUBSTR(pbrq, 1, 10) < :today"),
            {{"stamp", planStamp(today)}, {"today", today.toString(QStringLiteral("yyyy-MM-dd"))}});
    });
}

void setPlanDate(db::Db& db, const QDate& d) {
    db::unitOfWork(db, [&] {
        db.execAffected(QStringLiteral("UPDATE tbl_ygpb SET pbrq = :d"), {{"d", planStamp(d)}});
    });
}

int proc_bc(db::Db& db, int week_int, const QDate& today) {
    if (week_int != 1)
        return 0;
    return db::unitOfWork(db, [&] {
        // On Monday the 15th a row dated the 8th rotates and one dated the 10th stays. Any bc
        // other than 早班 becomes 早班.
        return db.execAffected(
            QStringLiteral("UPDATE tbl_ygpb SET bc = CASE WHEN TRIM(bc) = '早班' THEN '晚班' "
                           "ELSE '早班' END, pbrq = :stamp WHERE pbrq IS NULL OR "
                           "SUBSTR(pbrq, 1, 10) <= :weekBefore"),
            {{"stamp", planStamp(today)},
             {"weekBefore", today.addDays(-7).toString(QStringLiteral("yyyy-MM-dd"))}});
    });
}

bool runRotationIfDue(db::Db& db, const QDate& today, QDate& lastRun) {
    if (today.dayOfWeek() != Qt::Monday || lastRun == today)
        return false;
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0 and leaves Monday at 1.
    proc_bc(db, today.dayOfWeek() % 7, today);
    // Set only after proc_bc has returned, so a run that throws is tried again at the next call.
    lastRun = today;
    return true;
}

} // namespace frontdesk::attendance
