// The attendance records (tbl_ygkq): swipe, leave, manual attendance and the supplement.
#include "frontdesk/attendance/kq_records.h"

#include "common/db/unit_of_work.h"
#include "common/security/password.h"
#include "frontdesk/attendance/kq_classify.h"
#include "frontdesk/attendance/kq_params.h"

namespace frontdesk::attendance {

namespace {

// Turns swipes, leave, manual attendance and supplements into rows of tbl_ygkq. Each path finds
// the employee or plan, loads the parameters where the event needs them, has the time classified,
// fills a KqRow and ends in writeOnce for clock events or writeAny for the rest. Expected refusals
// come back as an Outcome or a text, and other database failures travel on as exceptions. A
// supplement relies on its caller to run the operator, password, employee and form checks before
// saveSupplement, which does not repeat them.
struct Employee {
    QString empid, empname;
};

std::optional<Employee> findEmployee(db::Db& db, const QString& typed, bool inService) {
    const QString sql =
        inService ? QStringLiteral("SELECT empid, empname FROM tbl_employee WHERE empid = :id "
                                   "AND zt = '在职'")
                  : QStringLiteral("SELECT empid, empname FROM tbl_employee WHERE empid = :id");
    const QList<QVariantMap> rows = db.select(sql, {{"id", typed.trimmed()}});
    if (rows.isEmpty())
        return std::nullopt;
    // The number comes from the table, not from the typed text, so attendance rows carry it as
    // stored.
    return Employee{rows.first().value("empid").toString().trimmed(),
                    rows.first().value("empname").toString().trimmed()};
}

// The state is compared exactly, so a 上班 from a swipe does not count here as the 进 of manual
// attendance.
bool hasOnceRow(db::Db& db, const QString& empid, const QString& rq, const QString& zt) {
    return db.exists(QStringLiteral("SELECT 1 FROM tbl_ygkq WHERE empid = :id AND rq = :rq AND "
                                    "zt = :zt"),
                     {{"id", empid}, {"rq", rq}, {"zt", zt}});
}

// Writes a once-a-day row: checks first for the windows' message, and the
// unique index decides when two workstations write at the same moment.
Outcome writeOnce(db::Db& db, const KqRow& row, KqRow* written) {
    try {
        // The check and the insert share one unit of work; false means a row was found and nothing
        // was inserted.
        const bool wrote = db::unitOfWork(db, [&] {
            if (hasOnceRow(db, row.empid, row.rq, row.zt))
                return false;
            db.insert(QStringLiteral("tbl_ygkq"), row.values());
            return true;
        });
        if (!wrote)
            return Outcome::Duplicate;
    } catch (const db::DbError& e) {
        if (e.kind() == db::DbError::Kind::Duplicate)
            return Outcome::Duplicate;
        throw;
    }
    // Filled after the unit of work has returned, so on a duplicate or an exception the caller's
    // row stays untouched.
    if (written)
        *written = row;
    return Outcome::Recorded;
}

// Has no duplicate check: one employee can have several leave rows on the same day. A database
// error passes to the caller.
Outcome writeAny(db::Db& db, const KqRow& row, KqRow* written) {
    db::unitOfWork(db, [&] { db.insert(QStringLiteral("tbl_ygkq"), row.values()); });
    if (written)
        *written = row;
    return Outcome::Recorded;
}

} // namespace

QString dateText(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The keys are column names of tbl_ygkq, since the map goes straight to the insert.
QVariantMap KqRow::values() const {
    return {{"empid", empid},     {"empname", empname}, {"bc", bc}, {"rq", rq},
            {"thetime", thetime}, {"zt", zt},           {"bz", bz}, {"jg", jg}};
}

QString noShiftTimesText(const QString& shift) {
    return shift + QStringLiteral("尚未设置上下班时间，请先在考勤参数设置中设置！");
}

// Gives for example "2024-03-05 08:10:00". kDayRowsTimeOfDaySql cuts the time out from character
// 12, so the ten-character date and the single space must stay.
QString stampOf(const QDate& rq, const QTime& t) {
    return dateText(rq) + QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"));
}

Outcome swipe(db::Db& db, const QString& typed, bool clockIn, int shift, const QDateTime& now,
              KqRow* written) {
    const std::optional<Employee> e = findEmployee(db, typed, false);
    if (!e)
        return Outcome::UnknownNumber;
    const QString zt = clockIn ? QStringLiteral("上班") : QStringLiteral("下班");
    const QString rq = dateText(now.date());
    const std::optional<KqParams> params = loadParams(db);
    if (!params)
        return Outcome::NoParams;
    const KqParams& p = *params;
    // Clamped in the same way as shiftName, so the times used and the name written belong to the
    // same shift.
    const int used = qBound(0, shift, 3);
    const Shift& s = p.shifts[used];
    if (!s.hasTimes())
        return Outcome::NoShiftTimes;
    // Refuses a repeat before classifying; writeOnce asks again inside its unit of work, because a
    // row may arrive in between.
    if (hasOnceRow(db, e->empid, rq, zt))
        return Outcome::Duplicate;
    // With start 08:00, cd 5 and qq 2, a swipe at 08:04:59 is 4 whole minutes late and on time,
    // 08:05:00 gives 迟到 with "迟到5分钟", and 10:00:00 reaches 120 minutes and gives 旷工.
    const SwipeVerdict v = clockIn ? classifySwipeIn(s.start, now.time(), p.cd, p.qq)
                                   : classifySwipeOut(s.end, now.time(), p.zt, p.qq);
    const KqRow row{e->empid, e->empname, shiftName(used), rq, stampOf(now.date(), now.time()), zt,
                    v.bz,     v.jg};
    return writeOnce(db, row, written);
}

// Needs no parameters, as nothing is classified. The result jg is the word 请假, whereas leave
// through recordManual stores the amount "0.0" there.
Outcome recordLeave(db::Db& db, const QString& typed, int shift, const QString& remark,
                    const QDateTime& now, KqRow* written) {
    const std::optional<Employee> e = findEmployee(db, typed, false);
    if (!e)
        return Outcome::UnknownNumber;
    const KqRow row{e->empid,
                    e->empname,
                    shiftName(shift),
                    dateText(now.date()),
                    stampOf(now.date(), now.time()),
                    QStringLiteral("请假"),
                    remark.trimmed(),
                    QStringLiteral("请假")};
    return writeAny(db, row, written);
}

QString plannedShift(db::Db& db, const QString& empid) {
    const QList<QVariantMap> rows =
        db.select(QStringLiteral("SELECT bc FROM tbl_ygpb WHERE empid = :id"), {{"id", empid}});
    return rows.isEmpty() ? QString() : rows.first().value("bc").toString().trimmed();
}

// Planned shifts use the times of 一班 or 二班; an empty name also falls to 二班.
int plannedShiftIndex(const QString& bc) {
    return bc.trimmed() == QStringLiteral("早班") ? 0 : 1;
}

namespace {
// The reference leads into p, so p must outlive it.
const Shift& plannedTimes(const KqParams& p, const QString& bc) {
    return p.shifts[plannedShiftIndex(bc)];
}
} // namespace

// The temporary parameters live until the end of this statement, long enough for start to be
// copied out.
QTime plannedStart(db::Db& db, const QString& bc) {
    return plannedTimes(paramsOrZero(db), bc).start;
}

// Compares hours alone: for a start of 08:30 "进" holds through 11:59 and ends at 12:00. A start
// hour of 20 or later makes it true at every hour.
bool preselectIn(const QTime& start, const QTime& now) {
    return now.hour() < start.hour() + 4;
}

Outcome recordManual(db::Db& db, const QString& empid, ManualKind kind, const QDate& rq,
                     const QTime& t, KqRow* written) {
    // Because of the join, a plan row whose employee is not in tbl_employee also yields NoPlan.
    const QList<QVariantMap> plan = db.select(
        QStringLiteral("SELECT p.empid, p.bc, e.empname FROM tbl_ygpb p JOIN tbl_employee e ON "
                       "e.empid = p.empid WHERE p.empid = :id"),
        {{"id", empid.trimmed()}});
    if (plan.isEmpty())
        return Outcome::NoPlan;
    const QString bc = plan.first().value("bc").toString().trimmed();
    const std::optional<KqParams> params = loadParams(db);
    if (!params && kind != ManualKind::Leave)
        return Outcome::NoParams;
    // Zeros stand in when leave is recorded without parameters; the leave branch does not read
    // them.
    const KqParams p = params.value_or(KqParams{});
    const Shift& s = plannedTimes(p, bc);
    if (!s.hasTimes() && kind != ManualKind::Leave)
        return Outcome::NoShiftTimes;
    ManualVerdict v;
    QString zt;
    // Manual lateness counts from the deadline, not from the start: with start 08:00, cd 5 and qq
    // 2, 08:20 gives "迟到15分钟" and jg "15.0", and 11:05 gives "缺勤3.0小时" and jg "3.0". The unit of
    // jg therefore depends on the text in bz.
    switch (kind) {
    case ManualKind::In:
        v = classifyManualIn(s.start, t, p.cd, p.qq);
        zt = QStringLiteral("进");
        break;
    case ManualKind::Out:
        v = classifyManualOut(s.end, t, p.zt, p.qq);
        zt = QStringLiteral("出");
        break;
    case ManualKind::Leave:
        v = manualLeave();
        zt = QStringLiteral("请假");
        break;
    }
    // The row keeps the planned name such as 早班, not the name of the shift whose times were used.
    const KqRow row{plan.first().value("empid").toString().trimmed(),
                    plan.first().value("empname").toString().trimmed(),
                    bc,
                    dateText(rq),
                    stampOf(rq, t),
                    zt,
                    v.text,
                    v.amountText()};
    return kind == ManualKind::Leave ? writeAny(db, row, written) : writeOnce(db, row, written);
}

// Tests for an empty number, then service, then kqqx "是". On success the refusal is empty and the
// name is the one checkSupplementPassword needs next.
OperatorCheck checkSupplementOperator(db::Db& db, const QString& typed) {
    if (typed.trimmed().isEmpty())
        return {QStringLiteral("工号不能为空！"), true, {}};
    const QList<QVariantMap> rows = db.select(
        QStringLiteral("SELECT empname, kqqx FROM tbl_employee WHERE empid = :id AND zt = '在职'"),
        {{"id", typed.trimmed()}});
    if (rows.isEmpty())
        return {QStringLiteral("此员工不存在或已离职不能进行补填考勤，请核对!"), false, {}};
    if (rows.first().value("kqqx").toString().trimmed() != QStringLiteral("是"))
        return {QStringLiteral("此员工没有补填考勤权限，请核对!"), false, {}};
    return {{}, false, rows.first().value("empname").toString().trimmed()};
}

QString checkSupplementPassword(db::Db& db, const QString& name, const QString& typed,
                                const QString& password) {
    // Name and number must match the same row, so a number changed after the operator was
    // identified finds nothing unless the names agree. Service and kqqx are not asked here, which
    // is why checkSupplementOperator has to come first.
    const QList<QVariantMap> rows =
        db.select(QStringLiteral("SELECT mm FROM tbl_employee WHERE empname = :n AND empid = :id"),
                  {{"n", name}, {"id", typed.trimmed()}});
    if (rows.isEmpty())
        return QStringLiteral("此员工不存在,无此权限！");
    // The stored hash is trimmed but the password is not, so spaces typed in it count.
    if (!security::verifyPassword(password, rows.first().value("mm").toString().trimmed()))
        return QStringLiteral("密码错误,请核对！");
    return {};
}

OperatorCheck lookupSupplementEmployee(db::Db& db, const QString& typed) {
    if (typed.trimmed().isEmpty())
        return {QStringLiteral("工号不能为空！"), true, {}};
    // Asks for service but not for kqqx, since this is the employee being supplemented, not the
    // operator.
    const std::optional<Employee> e = findEmployee(db, typed, true);
    if (!e)
        return {QStringLiteral("此员工不存在或已离职不能进行补填考勤，请核对!"), false, {}};
    return {{}, false, e->empname};
}

// The order of the tests decides which warning shows first. 请假 and 休息 need a shift too.
QString supplementRefusal(const SupplementForm& f) {
    if (f.empid.trimmed().isEmpty())
        return QStringLiteral("工号不能为空！");
    if (f.empname.trimmed().isEmpty())
        return QStringLiteral("员工姓名不能为空！");
    if (f.bc.trimmed().isEmpty())
        return QStringLiteral("班次不能为空！");
    if (f.zt.trimmed().isEmpty())
        return QStringLiteral("状态不能为空！");
    return {};
}

namespace {
// Compares without trimming, so callers pass a trimmed state.
bool isClockEvent(const QString& zt) {
    return zt == QStringLiteral("上班") || zt == QStringLiteral("下班");
}

// The supplement's shift by name (一班 .. 四班), null without parameters or
// for another name.
const Shift* chosenShift(const std::optional<KqParams>& p, const QString& bc) {
    // Testing p in the loop condition keeps an absent set from being read. The pointer leads into
    // the caller's optional and is valid as long as that is.
    for (int i = 0; p && i < 4; ++i)
        if (shiftName(i) == bc.trimmed())
            return &p->shifts[size_t(i)];
    return nullptr;
}
} // namespace

QString supplementResult(const std::optional<KqParams>& p, const QString& bc, const QString& zt,
                         const QTime& t) {
    const QString state = zt.trimmed();
    if (!isClockEvent(state))
        return state == QStringLiteral("请假") || state == QStringLiteral("休息") ? state
                                                                                  : QString();
    const Shift* s = chosenShift(p, bc);
    if (!s || !s->hasTimes())
        return {};
    // Keeps the word and drops the remark: with end 17:30 and zt 10, 17:15 gives 早退 without its
    // "早退15分钟", provided qq does not make it 旷工.
    return state == QStringLiteral("上班") ? classifySwipeIn(s->start, t, p->cd, p->qq).jg
                                           : classifySwipeOut(s->end, t, p->zt, p->qq).jg;
}

Outcome saveSupplement(db::Db& db, const SupplementForm& f, const QString& operatorName,
                       const QDateTime& now, KqRow* written) {
    const QString zt = f.zt.trimmed();
    std::optional<KqParams> params;
    // Leave and rest skip this block, so they can be saved before any parameters exist.
    if (isClockEvent(zt)) {
        params = loadParams(db);
        if (!params)
            return Outcome::NoParams;
        const Shift* s = chosenShift(params, f.bc);
        // A shift name outside 一班 .. 四班 is not refused here; supplementResult then leaves jg
        // empty.
        if (s && !s->hasTimes())
            return Outcome::NoShiftTimes;
    }
    // thetime takes the date and time from the form, while the moment of entry goes into bz after
    // the remark and the operator's name.
    const KqRow row{f.empid.trimmed(),
                    f.empname.trimmed(),
                    f.bc.trimmed(),
                    dateText(f.date),
                    stampOf(f.date, f.time),
                    zt,
                    f.remark.trimmed() + QStringLiteral("补勤操作员：") + operatorName +
                        QLatin1Char(' ') + now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                    supplementResult(params, f.bc, zt, f.time)};
    if (isClockEvent(zt))
        return writeOnce(db, row, written);
    return writeAny(db, row, written);
}

} // namespace frontdesk::attendance
