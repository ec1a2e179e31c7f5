// Member leave: the leave row and the card's validity moved on, the leave query, the alarm days.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "common/db/db.h"

namespace frontdesk::club {

// Leave days as typed: a whole number above 0, else nothing.
std::optional<int> leaveDays(const QString& text);

// 现有效期至: the old validity plus the leave days, as yyyy-mm-dd; empty
// when the days are no whole number above 0.
QString leaveValidity(const QDate& oldValidity, const QString& days);

// The fitness cards (cardkind "健身") whose memcode, or cardid, begins with
// the text; both empty: all of them.
QList<QVariantMap> fitnessCardsByCode(db::Db& db, const QString& memcode);
QList<QVariantMap> fitnessCardsByNumber(db::Db& db, const QString& cardid);

struct Leave {
    QString memcode; // 会员代号 as typed
    QString cardid;  // the card picked from the list (empty: none)
    QDate leaveDate; // qjsj
    QString days, signature, remark;
};

enum class LeaveVerdict {
    Saved,
    MissingCode,      // "会员代号不能为空，请重新输入！"
    MissingSignature, // "签字不能为空，请重新输入！"
    NotPicked,        // no card picked from the list
    BadDays,          // not a whole number above 0
    Duplicate,        // "信息重复,系统将自动清除此记录,请重新输入!"
    NoCard,           // the card is gone, or changed under us
    NotFitness,       // the card is not of kind "健身"
    NoValidity,       // the card has no valid voldate
};
// The message of a refused leave (empty for Saved).
QString leaveMessage(LeaveVerdict v);

struct LeaveResult {
    LeaveVerdict verdict = LeaveVerdict::Saved;
    QString oldValidity, newValidity; // yyyy-mm-dd, when saved
};
// In one transaction: reads the picked card under its lock, moves its
// stored voldate on by the leave days (an update checked on the value read)
// and writes the leave row with that voldate as yyxqz and the holder
// columns of the card. Only a fitness card with a valid voldate moves.
LeaveResult recordLeave(db::Db& db, const Leave& l);

// The leave rows whose memcode begins with the code (all with an empty one).
QList<QVariantMap> leaves(db::Db& db, const QString& memcode);
// The leave query: leave dates within the range, narrowed to the member
// number and name when given.
QList<QVariantMap> leaveQuery(db::Db& db, const QDate& from, const QDate& to, const QString& memno,
                              const QString& memname);

// The alarm days: the single row of tbl_baojing (empty texts without one),
// and its overwrite.
struct AlarmDays {
    QString day1, day2;
};
AlarmDays alarmDays(db::Db& db);
void saveAlarmDays(db::Db& db, const AlarmDays& d);

} // namespace frontdesk::club
