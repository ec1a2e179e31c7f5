// Consultation and trial guests (tbl_djgk).
#pragma once
#include <QDateTime>
#include <QString>
#include <QVariantMap>

namespace db {
class Db;
class DataSet;
} // namespace db

// Consultation and trial guests (tbl_djgk).
namespace guests {

enum class Mode { Consultation = 1, Trial = 2 };

QString kindText(Mode m); // "咨询顾客" / "尝试顾客"

// The number proposed for the next guest: the last listed guest's number plus
// one, or "1" when the list is empty.
QString nextGuestNumber(const db::DataSet& list);

enum class SaveResult { Saved, Empty, Duplicate };

// Registers the guest whose fields are given (bh, gkxm, xb, nl, zy, gzdw,
// ygid, mrsname, bz, by, lxdh, hf; trimmed here). In trial mode a guest whose
// number is takenBh (the guest taken from the list) is replaced. The
// registration date is now (consultation) or today's date (trial).
// Throws db::DbError on other failures.
SaveResult saveGuest(db::Db& db, Mode mode, const QVariantMap& fields, const QString& takenBh,
                     const QDateTime& now);

// The select of the guest list for one kind, or for both when kind is empty
// (the "by" column is a keyword and comes quoted).
QString guestListSql(bool byKind);

} // namespace guests
