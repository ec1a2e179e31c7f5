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
    QString memno, memname, memcode, cardid; // the card picked
    QDate leaveDate;                         // qjsj
    QDate oldValidity;                       // 原有效期至
    QString days, signature, remark;
};

enum class LeaveVerdict {
    Saved,
    MissingCode,      // "会员代号不能为空，请重新输入！"
    MissingSignature, // "签字不能为空，请重新输入！"
    BadDays,          // not a whole number above 0
    Duplicate,        // "信息重复,系统将自动清除此记录,请重新输入!"
    NoCard,           // the row's card is gone
};
struct LeaveResult {
    LeaveVerdict verdict = LeaveVerdict::Saved;
    QString newValidity;
};
// Writes the leave row (both dates and the signature) and moves the card's
// voldate, found by the row's cardid, in one transaction.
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
