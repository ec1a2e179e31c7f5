// The appointment alarm and the start-up reminders.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// The appointment alarm and the start-up reminders: their queries and the
// dates they compare with, computed here and bound.
namespace frontdesk {

// tbl_frontid row "bj" with basenum "1" switches the alarm on.
inline constexpr const char* kAlarmSwitchSql = "select * from tbl_frontid where flag='bj'";
// Waiting appointments whose alarm time has come (:now 'yyyy-MM-dd hh:mm:ss').
inline constexpr const char* kDueAppointmentsSql =
    "select * from tbl_bespeak where exectime <= :now and zt = '等待'";
bool alarmSwitchOn(const QVariant& basenum);

// Members whose birthday has the month and day :md ('MM-dd'), any year.
inline constexpr const char* kBirthdaySql =
    "select memname as \"会员姓名\", birthday as \"会员生日\" from tbl_member "
    "where substr(birthday, 6, 5) = :md order by memname";
QString birthdayKey(const QDate& today);

// Members not seen for some months whose balance is below a threshold: the
// latest visit per member (v_member, one row per member number) before
// :before, balance below :money. Joined by number: two members may share a name.
inline constexpr const char* kAbsentLowBalanceSql =
    "select m.memname as \"会员姓名\", v.surmoney as \"剩余金额\", v.saledate as \"光临时间\" "
    "from tbl_member m join v_member v on v.memno = m.memno "
    "where v.saledate < :before and round(v.surmoney, 4) < round(:money, 4) "
    "order by m.memname, m.memno";
// The first day whose visits are too recent: a visit on day d is old enough
// when d plus `months` months is at or before today (month ends clamp, so
// 31 March plus one month is 30 April).
QDate absenceLimit(const QDate& today, int months);

// A money threshold as the popup's text shows it: no trailing zeros.
QString thresholdText(const QVariant& money);
QString absenceLabel(const QString& months, const QString& money);
QString absenceCaption(const QString& months, const QString& money);

} // namespace frontdesk
