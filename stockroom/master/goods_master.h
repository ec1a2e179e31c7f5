// The goods catalogue's rules (tbl_goods).
#pragma once
#include <QString>
#include <QVariant>

#include "common/db/db.h"

// The goods catalogue's rules (tbl_goods): the checks of the edit panel, the
// lists a new goods item adds to, the add, modify and delete of a row, the
// cost price, which only the administrator changes, and the list queries.
namespace stockroom {

// The edit panel's values, as typed.
struct GoodsEntry {
    QString id, code, name, kind, brand, unit, stand, price, sale, place, up, down;
};

// The warning of the first number field that does not read as a number, in
// the order sale price, cost price, upper limit, lower limit; empty when all
// four are numbers.
QString goodsNumberProblem(const GoodsEntry& e);

// Adds the trimmed unit to tbl_unit (only when number, code, name, kind and
// unit are all filled), the trimmed kind to tbl_kind and the trimmed brand to
// tbl_brand, each when it is new and not empty. A refused name is skipped.
void addGoodsLists(db::Db& db, const GoodsEntry& e);

enum class GoodsSave { Saved, Duplicate, NoRight };
// Appends a catalogue row. Duplicate when the goods number exists; other
// refusals throw db::DbError.
GoodsSave addGoods(db::Db& db, const GoodsEntry& e);
// Changes the row stored under `originalId` (the number may change too).
// Only the administrator changes the cost price: anybody else gets NoRight
// when the entered price differs from the stored one, and the stored price
// is kept. Duplicate when the new number belongs to another row. Throws
// db::DbError when the row is gone or the database refuses.
GoodsSave modifyGoods(db::Db& db, const QString& originalId, const GoodsEntry& e,
                      bool administrator);
// Sets the cost price of one goods item (定进价): NoRight for anybody but the
// administrator. Throws db::DbError when the database refuses.
GoodsSave setCostPrice(db::Db& db, const QString& goodsId, const QString& price,
                       bool administrator);
void deleteGoods(db::Db& db, const QString& goodsId);

// Every goods row, by brand and number.
QString goodsListSql();
// The search: number equal to the trimmed id (when given), code beginning
// with the trimmed code (when given), by brand and number.
QString goodsSearchSql(const QString& id, const QString& code, db::Params* params);

// A stored number as the fields show it: no trailing zeros ("12.5", "3").
QString numberText(const QVariant& v);

} // namespace stockroom
