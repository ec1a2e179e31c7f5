// The two-shift plan (tbl_ygpb): the seed, the moves between shifts, the plan date and the weekly
// rotation.
#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "common/db/db.h"

namespace frontdesk::attendance {

struct PlanRow {
    QString empid, empname;
};

// The employees of one shift ("早班" or "晚班"), by number.
QList<PlanRow> planOf(db::Db& db, const QString& bc);
// The plan date: the first early row's pbrq, or nothing.
QDate planDate(db::Db& db);
// An empty plan gets every employee on the early shift; true when it did.
bool seedPlan(db::Db& db);
// Puts the employee on the shift; throws db::DbError when the row is gone.
void moveToShift(db::Db& db, const QString& empid, const QString& bc);
// Dates every plan row.
void setPlanDate(db::Db& db, const QDate& d);

// The weekly rotation, run on Mondays (week_int 1, the weekday counted from
// Sunday as 0) by the manual attendance window: every plan row goes to the
// other shift (早班 ↔ 晚班) and is dated that Monday, in one statement that
// skips rows dated that Monday or later, so two runs or two workstations
// rotate once. Any other week_int changes nothing. Returns the rows rotated.
int proc_bc(db::Db& db, int week_int, const QDate& today);

// The manual window runs the rotation at most once per day it last ran: true
// when it ran it now. `lastRun` is the program-wide date of the last run.
bool runRotationIfDue(db::Db& db, const QDate& today, QDate& lastRun);

} // namespace frontdesk::attendance
