// Member rules the member window and its query dialog use.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Db;
}

// Member rules the member window and its query dialog use.
namespace members {

// Every column of tbl_member, in the order the member list shows them.
const QStringList& memberColumns();

// Completed years of age on the birth date's anniversary (a newborn is 0; a
// birth date after today gives 0).
int memberAge(const QDate& birthday, const QDate& today);

// The distinct how-learned answers of all members, without nulls and "0".
QStringList howLearnedList(db::Db& db);

// Turns the panel's texts into a row to write: an empty text of a number or
// date column becomes null.
QVariantMap rowForWrite(const QVariantMap& panelValues);

bool memberExists(db::Db& db, const QString& memno);
// True while the member still holds issued cards or has bills, so deleting
// the member would leave them orphaned.
bool memberInUse(db::Db& db, const QString& memno);

inline constexpr const char* kMsgMemberInUse = "此会员已有会员卡或消费记录,不能删除!";

} // namespace members
