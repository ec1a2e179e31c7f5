// Appointments (tbl_bespeak): the number, add, modify, states, the query and birthdays.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include "common/db/db.h"
#include "db/numbering.h"

namespace frontdesk::office {

inline constexpr const char* kWaiting = "等待";
inline constexpr const char* kDone = "完毕";

// Every appointment, as the window lists them.
inline constexpr const char* kAppointmentsByEmployeeSql =
    "select * from tbl_bespeak order by mrsname, lsid";
inline constexpr const char* kAppointmentsByMemberSql =
    "select * from tbl_bespeak order by memname, lsid";
inline constexpr const char* kAppointmentSql = "select * from tbl_bespeak where lsid = :lsid";
// Every appointment, those waiting whose time has come (:now
// 'yyyy-MM-dd hh:mm:ss') first, earliest first: the list the alarm opens on.
// The order is of the list's own columns (dueorder among them), so that the
// list can read its next batch after the last row it read.
inline constexpr const char* kAppointmentsDueFirstSql =
    "select *, case when zt = '等待' and exectime <= :now then 0 else 1 end AS dueorder "
    "from tbl_bespeak order by dueorder, exectime, lsid";

// The fields of the appointment window, as typed.
struct AppointmentForm {
    QString memname, memcode, proid, proname, meno, mrsname, mrscode;
    QDate alarmDate;
    QTime alarmTime;
};

// The alarm time as stored: 'yyyy-mm-dd hh:mm:ss'.
QString exectimeText(const QDate& d, const QTime& t);

struct Booked {
    numbering::Error error = numbering::Error::None;
    QString lsid; // empty unless error is None
};

// Books the appointment: its number is "yy" + the counter row's date as
// yyyymmdd + its counter, and the row then takes today and the counter plus
// one. The row is read under its lock and the appointment written in the
// same unit of work, so two desks never share a number. A missing or doubled
// "yy" row writes nothing. The caller checks the member and service names
// first. Throws db::DbError.
Booked addAppointment(db::Db& db, const AppointmentForm& f, const QDateTime& now);

// The appointment's fields and alarm time from the form; its booking time and
// state stay. False when no row has that number. Throws db::DbError.
bool modifyAppointment(db::Db& db, const QString& lsid, const AppointmentForm& f);

// zt := "等待" or "完毕". False when no row has that number.
bool setAppointmentState(db::Db& db, const QString& lsid, const QString& zt);

// The alarm switch (row "bj" of tbl_frontid): basenum "1" on, "0" off.
void setAlarmSwitch(db::Db& db, bool on);

// The query dialog's filter: booking time between the two ends, both
// included, and each non-empty field (trimmed).
struct AppointmentFilter {
    QDateTime from, to;
    QString memname, memcode, proid, proname, zt, mrsname, mrscode;
};
// Fixed SQL with bound parameters for the filter.
QString appointmentFilterSql(const AppointmentFilter& f, db::Params* params);

// Members whose birthday has the day's month and day (the start-up
// reminder's rule, so 29 February shows only on 29 February).
inline constexpr const char* kBirthdayMembersSql =
    "select * from tbl_member where substr(birthday, 6, 5) = :md order by memno";

} // namespace frontdesk::office
