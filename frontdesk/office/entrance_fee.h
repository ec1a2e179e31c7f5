// The membership entrance fee and discount rate (tbl_rhf, one row).
#pragma once
#include <QString>

#include "common/db/db.h"

namespace frontdesk::office {

// The grid's query, under the window's titles.
inline constexpr const char* kEntranceFeeSql =
    "select rhf as \"入会费\", zkl as \"折扣率\" from tbl_rhf";

// Why the two fields cannot be saved, or empty: the fee is asked for first,
// then the rate, and both must read as numbers.
QString entranceFeeRefusal(const QString& fee, const QString& rate);

// Stores both values as the one row of tbl_rhf, replacing what was there, in
// one unit of work. Call entranceFeeRefusal first. Throws db::DbError.
void saveEntranceFee(db::Db& db, const QString& fee, const QString& rate);

} // namespace frontdesk::office
