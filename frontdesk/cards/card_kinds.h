// Card kinds (tbl_card) with their sale commission (tbl_selldraw) and recharge commission (tbl_brand rows carrying a cardname).
#pragma once
#include <QString>

namespace db {
class Db;
}

// Card kinds (tbl_card) with their sale commission (tbl_selldraw) and
// recharge commission (tbl_brand rows carrying a cardname).
namespace cardkinds {

// The panel's texts of a new kind.
struct KindInput {
    QString cardkind, cardname, cardmoney, limup, limdown, discount, mrzk, ynvolid;
    QString salecard, fillcard; // commissions; empty counts as 0
};

enum class AddResult { Added, Empty, Exists, BadNumber };

// Adds the kind and its two commission rows in one unit of work. The recharge
// row gets a brandname of its own: "充卡提成" and the next free running number.
// A name that another workstation added meanwhile is Exists too. Throws
// db::DbError.
AddResult addKind(db::Db& db, const KindInput& in);

// The brandname the next recharge commission row gets.
QString nextRuleName(db::Db& db);

enum class DeleteResult { Deleted, InUse, Gone };
// Deletes the kind with every commission row of its name, unless an issued
// card is of that kind; Gone (nothing deleted) when there is no such kind
// any more. Throws db::DbError.
DeleteResult deleteKind(db::Db& db, const QString& cardname);

// Stops ("否") or enables ("是") a kind; false when there is no such kind.
bool setKindValid(db::Db& db, const QString& cardname, bool valid);

// The card-kind list: every kind with its sale and recharge commission.
QString kindListSql();

} // namespace cardkinds
