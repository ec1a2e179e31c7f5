// The shop's details and the start-up reminder thresholds (tbl_srmm): check and save.
#pragma once
#include <QString>

#include <optional>

#include "common/db/db.h"

namespace frontdesk::office {

// The fields of the shop window, as typed.
struct ShopForm {
    QString company, telephone, address, remark;
    QString dayNum1; // months without a visit
    QString dayNum2; // the hidden "档案提醒" value, kept as it is
    QString surmoney;
};

// Why the form cannot be saved, or empty. The name must not be blank after
// trimming; the months must be a whole number and the balance a number (or
// left empty), because the reminder at the next start reads both.
QString shopRefusal(const ShopForm& f);

// The first row of tbl_srmm, or nothing when the table is empty.
std::optional<ShopForm> loadShop(db::Db& db);

// Saves the form in one unit of work: a new row (srmm "1") when the table is
// empty, else every row takes the trimmed texts. Call shopRefusal first.
// Throws db::DbError.
void saveShop(db::Db& db, const ShopForm& f);

// The using unit's name, the one row of tbl_sydwzc (made or replaced).
// Throws db::DbError.
void saveUnitName(db::Db& db, const QString& name);

} // namespace frontdesk::office
