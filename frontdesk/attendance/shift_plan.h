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
// Every employee missing from the plan (all of them at the first showing,
// later the new hires) goes on the early shift with the plan's date, in one
// statement; the planned rows stay as they are. Returns the rows added.
int planMissingEmployees(db::Db& db);
// Puts the employee on the shift and dates the plan today, keeping a later
// date the user picked; throws db::DbError when the row is gone.
void moveToShift(db::Db& db, const QString& empid, const QString& bc, const QDate& today);
// Dates every plan row.
void setPlanDate(db::Db& db, const QDate& d);

// The weekly rotation, run on Mondays (week_int 1, the weekday counted from
// Sunday as 0) by the manual attendance window: the plan rows undated or
// dated a week or more before that Monday go to the other shift (早班 ↔ 晚班)
// and are dated that Monday, in one statement. A plan changed during the
// past week or dated ahead is kept, and two runs or two workstations rotate
// once. Any other week_int changes nothing. Returns the rows rotated.
int proc_bc(db::Db& db, int week_int, const QDate& today);

// The manual window runs the rotation at most once per day it last ran: true
// when it ran it now. `lastRun` is the program-wide date of the last run.
bool runRotationIfDue(db::Db& db, const QDate& today, QDate& lastRun);

} // namespace frontdesk::attendance
