// The attendance records (tbl_ygkq): swipe, leave, manual attendance and the supplement.
#pragma once
#include <optional>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include "common/db/db.h"
#include "frontdesk/attendance/kq_params.h"

namespace frontdesk::attendance {

// One row of tbl_ygkq as written.
struct KqRow {
    QString empid, empname, bc, rq, thetime, zt, bz, jg;
    QVariantMap values() const;
};

// The day's rows, earliest first (:rq 'yyyy-mm-dd'); thetime in full.
inline constexpr const char* kDayRowsSql =
    "SELECT empid, empname, bc, rq, thetime, zt, jg, bz FROM tbl_ygkq WHERE rq = :rq "
    "ORDER BY thetime, empid";
// The same with thetime as its time of day (the supplement's list).
inline constexpr const char* kDayRowsTimeOfDaySql =
    "SELECT empid, empname, bc, rq, SUBSTR(thetime, 12, 8) AS thetime, zt, jg, bz FROM tbl_ygkq "
    "WHERE rq = :rq ORDER BY thetime, empid";

// A full stamp for thetime: the day of rq and the time of day.
QString stampOf(const QDate& rq, const QTime& t);
// A date as the attendance tables keep it: yyyy-MM-dd.
QString dateText(const QDate& d);

// The texts the windows show.
inline constexpr const char* kUnknownNumber = "员工编号不正确!!!";
inline constexpr const char* kSwipeDuplicate = "该此员工今天已经考勤啦!!!";
inline constexpr const char* kManualDuplicate = "您已经签过到了!!";
inline constexpr const char* kNoPlan = "该员工没有排班，请先在员工排班中安排班次！";
inline constexpr const char* kNoParams = "尚未设置考勤参数，请先在考勤参数设置中设置！";
inline constexpr const char* kSupplementDuplicate = "该员工当天已有此考勤记录，不能重复补填！";

// The refusal of a clock event under a shift without times, naming the shift
// as the parameters window does ("二班"), or the planned shift and its
// times' shift ("晚班（二班）").
QString noShiftTimesText(const QString& shift);

// NoParams: no clock event is classified before the attendance parameters
// exist; NoShiftTimes: nor under a shift whose times are not set.
enum class Outcome { Recorded, UnknownNumber, Duplicate, NoPlan, NoParams, NoShiftTimes };

// ---- swipe and leave

// The shift whose times a planned shift takes in 手工考勤: 早班 shift 1 (0),
// any other value shift 2 (1).
int plannedShiftIndex(const QString& bc);

// Enter in the swipe window's number box at `now`: looks the trimmed number
// up (whatever the employee's state), refuses a second 上班 (or 下班) of the
// day, classifies against the picked shift (0..3), planned or not, and writes
// the row, named by that shift, under the stored number; NoParams without a
// parameters row, NoShiftTimes when that shift has no times. A refusal by the once-a-day index
// reads as Duplicate. Throws db::DbError for any other failure.
Outcome swipe(db::Db& db, const QString& typed, bool clockIn, int shift, const QDateTime& now,
              KqRow* written = nullptr);

// Leave (请假) of the employee with the trimmed number under the picked
// shift; no duplicate check.
Outcome recordLeave(db::Db& db, const QString& typed, int shift, const QString& remark,
                    const QDateTime& now, KqRow* written = nullptr);

// ---- manual attendance

enum class ManualKind { In, Out, Leave };

// 确 定 of the manual window: the employee by number, its plan row's shift
// (早班 the times of shift 1, anything else shift 2), classified at the
// time of day t and written on the day rq with the time t. An employee
// without a plan row is NoPlan; a second 进 (or 出) of the day Duplicate;
// 进 and 出 without a parameters row NoParams, under a planned shift whose
// times are not set NoShiftTimes (leave is still recorded).
Outcome recordManual(db::Db& db, const QString& empid, ManualKind kind, const QDate& rq,
                     const QTime& t, KqRow* written = nullptr);

// The trimmed shift of an employee's plan row, empty when he has none.
QString plannedShift(db::Db& db, const QString& empid);
// The planned shift's start (早班: shift 1, else shift 2).
QTime plannedStart(db::Db& db, const QString& bc);
// "进" is preselected while the hour is below the start hour + 4.
bool preselectIn(const QTime& start, const QTime& now);

// ---- supplement

// Who may unlock the supplement: a refusal text (empty when allowed) and the
// operator's name.
struct OperatorCheck {
    QString refusal;
    bool warning = false; // the refusal is a warning box ("警告")
    QString name;
};
OperatorCheck checkSupplementOperator(db::Db& db, const QString& typed);
// The password of the operator of that name and number, against its hash:
// an empty text when it matches, else the refusal.
QString checkSupplementPassword(db::Db& db, const QString& name, const QString& typed,
                                const QString& password);
// The name of an employee in service with that number, or a refusal.
OperatorCheck lookupSupplementEmployee(db::Db& db, const QString& typed);

struct SupplementForm {
    QString empid, empname, bc, zt, remark;
    QDate date;
    QTime time;
};
// The first missing field's warning, or empty.
QString supplementRefusal(const SupplementForm& f);
// The supplement's result, classified as the swipe classifies: 上班 and 下班
// at the time of day against the chosen shift (一班 .. 四班) and the
// tolerances of p; 请假 and 休息 are their own result. Empty for 上班 or 下班
// without parameters or under a shift without times, and without a shift or
// a state.
QString supplementResult(const std::optional<KqParams>& p, const QString& bc, const QString& zt,
                         const QTime& t);
// Writes the supplement with its result, stamped with the operator and the
// program clock's `now`. A second 上班 or 下班 of that employee and day is
// Duplicate; 上班 and 下班 without a parameters row NoParams, under a shift
// without times NoShiftTimes.
Outcome saveSupplement(db::Db& db, const SupplementForm& f, const QString& operatorName,
                       const QDateTime& now, KqRow* written = nullptr);

} // namespace frontdesk::attendance
