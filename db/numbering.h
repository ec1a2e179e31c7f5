// The number service of both programs: document numbers reserved by one
// statement when they are taken, so two workstations never hold the same one.
#pragma once
#include <QDateTime>
#include <QString>

#include <optional>

#include "common/db/db.h"

namespace numbering {

// ---- front-desk counters (tbl_frontid)

enum class Error { None, Missing, Doubled };

struct Reserved {
    Error error = Error::None;
    QString number; // empty unless error is None
    int counter = 0;
};

// Reserves the next number of a prefix: shop code + prefix + now as
// yyyyMMddhhmmss + the counter, unpadded. One UPDATE ... RETURNING steps the
// counter and, on the first take of a day (or when hdate is empty), restarts
// it at 1, so the number is used up as soon as it is shown; numbers never
// saved leave gaps. Flags compare with letter case ("GZ" and "gz" are two
// rows). A missing or doubled prefix row changes nothing and gives Missing /
// Doubled. Runs as a unit of work (joining an open one). Throws db::DbError;
// a step whose connection was lost under it is never taken again by itself
// (ConnectionLost): the server may have stepped the counter, and the number
// it gave is then a gap, never handed out twice.
Reserved reserve(db::Db& db, const QString& shopcode, const QString& prefix, const QDateTime& now);

// ---- back-store counters (new_voucher)

// The number that follows `current`: the first six characters kept, the rest
// counted up by one without leading zeros. Empty when the rest is no number.
QString followingVoucher(const QString& current);

struct VoucherStep {
    QString taken; // the counter's number before the step
    QString next;  // the number it holds now
};
// Moves the counter row `voucherKind` to its following number, in a unit of
// work (joining an open one): the row is read under its lock and changed by a
// compare-and-swap on the number read, so no other workstation gets the same
// step. None without a row or when its number cannot be counted up (nothing
// changed). Throws db::DbError, also when other writers keep winning.
std::optional<VoucherStep> stepVoucher(db::Db& db, const QString& voucherKind);

} // namespace numbering
