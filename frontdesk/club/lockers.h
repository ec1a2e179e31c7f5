// Lockers: setup, rental, cancellation and the locker query.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "common/db/db.h"

namespace frontdesk::club {

inline constexpr const char* kFree = "空闲";
inline constexpr const char* kInUse = "已用";

struct Locker {
    QString cwgbh, cwgmc, jg, ys, cord, lx;
};

enum class LockerAdd {
    Added,
    EmptyNumber, // "编号不能为空，请重新输入！"
    Duplicate,   // "编号重复，请重新输入！"
};
// Adds a free locker; the number is compared and stored trimmed.
LockerAdd addLocker(db::Db& db, const Locker& l);

enum class LockerDelete {
    Deleted,
    InUse, // "储物柜应用当中,不能删除!"
    Gone,
};
// Deletes a free locker; a locker in use is refused.
LockerDelete deleteLocker(db::Db& db, const QString& cwgbh);

// All lockers by number (the setup's grid), those whose type code, number
// or name begins with the text (the rental's pick list, in any state: a
// locker without a type code is found by its number or name), the free
// ones, and the query window's selections (the fixed statement's aliases as
// column names).
QList<QVariantMap> allLockers(db::Db& db);
QList<QVariantMap> lockersByCode(db::Db& db, const QString& text);
QList<QVariantMap> freeLockers(db::Db& db);
QList<QVariantMap> lockerQuery(db::Db& db);
QList<QVariantMap> lockerQueryByNumber(db::Db& db, const QString& cwgbh);
QList<QVariantMap> lockerQueryByState(db::Db& db, const QString& state);

// The return date of a rental: the start plus the locker's months (a term
// that is no whole number above 0 adds nothing).
QDate lockerReturnDate(const QDate& start, const QString& months);

// The months of a rental as typed: a whole number above 0, else nothing.
std::optional<int> rentalMonths(const QString& text);

struct Rental {
    QString hydh, hyxm, hybh, kh; // the member fields
    QString cwgbh;                // the locker number
    QString cord;                 // the type code
    QString ys;                   // months as typed
    QDate start, end;
};

enum class RentVerdict {
    Rented,
    MissingMember, // "会员代号不能为空，请重新输入！"
    NotPicked,     // no card picked from the list (no member number)
    MissingLocker, // "柜号不能为空，请重新输入！"
    MissingType,   // "类型代码不能为空，请重新输入！"
    BadMonths,     // "租用月数必须是大于0的整数！"
    Taken,         // "柜号不存在或以被他人占用，请重新输入！"
    Refunded,      // the card was refunded (退卡): the card windows' word for a stopped card
};
// Takes the locker (an update checked on "空闲": two desks cannot rent it
// twice) and writes the rental row, in one transaction: its type (the
// locker's name) and rent are the locker's own. The locker's type lx stays.
// The return date is never before the start plus the months. Throws
// db::DbError with nothing written.
RentVerdict rentLocker(db::Db& db, const Rental& r);

// The message of a refused rental.
QString rentMessage(RentVerdict v);

// The rentals whose hydh begins with `hydh` (all with an empty code), each
// with its id.
QList<QVariantMap> rentals(db::Db& db, const QString& hydh);

// The issued cards (the rental's card list) whose memcode, or cardid, begins
// with the text; empty: all of them.
QList<QVariantMap> cardsByCode(db::Db& db, const QString& memcode);
QList<QVariantMap> cardsByNumber(db::Db& db, const QString& cardid);

// Deletes rental `id` and frees its locker, found by the number the rental
// stored (by name, the first by number, for rows without one), in one
// transaction. False when the rental is gone.
bool cancelRental(db::Db& db, qint64 id);

} // namespace frontdesk::club
