// The trade partners of tbl_guest.
#pragma once
#include <QString>

#include "common/db/db.h"

// The trade partners of tbl_guest: suppliers (flag "1") and trade customers
// (flag "0"), listed, searched, added, changed and deleted.
namespace stockroom {

struct Partner {
    QString guestid, name, nature, prestige, conper, contel, address, comptel, legalper, bank,
        bankaccount, comppage;
};

// The rows of one flag (parameter :flag).
QString partnerListSql();
// The rows of one flag whose number contains `number` and whose name
// contains `name` (both trimmed; empty matches everything).
QString partnerSearchSql(const QString& number, const QString& name, const QString& flag,
                         db::Params* params);

// Inserts the partner (every field trimmed) with the flag. Throws
// db::DbError when the database refuses (a number that exists).
void addPartner(db::Db& db, const Partner& p, const QString& flag);
// Changes the row stored under `originalId` (the number may change too) and
// gives it the flag. Returns the rows changed: 0 when that row is gone.
// Throws db::DbError when the database refuses.
int modifyPartner(db::Db& db, const QString& originalId, const Partner& p, const QString& flag);
void deletePartner(db::Db& db, const QString& storedId);

} // namespace stockroom
