// Goods taken at the fitness club: the stock row drawn on, the record with its stock-out line, the
// delete.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "common/base/money.h"
#include "common/db/db.h"

namespace frontdesk::club {

// The front desk's sale warehouses, as the till's goods search takes them
// (empty: every warehouse).
struct SaleWarehouses {
    QString first, second;
};

// The goods offered at the club: distinct goods_id, goods_code, goods_name
// and goods_sale of the new_goods rows whose sx is "健身", with goods_code
// beginning with `code` (trimmed).
QList<QVariantMap> offeredGoods(db::Db& db, const QString& code);

// The stock row a consumption of goods `goodsId` draws on: its `store` row in
// the sale warehouses with the most stock. Nothing when the goods has none.
struct StockRow {
    QVariantMap row; // the store view's columns
    Money num;
};
std::optional<StockRow> stockRow(db::Db& db, const QString& goodsId, const SaleWarehouses& w);

// A quantity as typed: empty is 0; a whole number of digits; anything else
// (a fraction, a sign, letters) is nothing.
std::optional<int> wholeQuantity(const QString& text);

// The total of a consumption: quantity times the unit price.
Money consumptionTotal(int quantity, const Money& price);

struct Consumption {
    QString memcode, memname, goodsId, goodsCode, goodsName;
    QString quantity; // as typed
    Money price;
    QDate date;
    QString person;
};

enum class ConsumeVerdict {
    Saved,
    MissingNames, // "会员名称 或 货品名称 必须 填入!!"
    NotWhole,     // a quantity that is not a whole number
    Short,        // "库存中没有您需要的那么多产品！": `available` holds the stock
};
struct ConsumeResult {
    ConsumeVerdict verdict = ConsumeVerdict::Saved;
    qint64 id = 0;     // the new tbl_consume row
    QString available; // the stock row's quantity when Short
};

// Writes, in one transaction, the tbl_consume row and its stock-out line in
// new_goods (kind "25", voucher_id = the row's id) drawn on the stock row,
// and applies it to the stock balance. The stock is checked again on the
// locked balance row, so two desks cannot take the last unit twice. Throws
// db::DbError with nothing written.
ConsumeResult recordConsumption(db::Db& db, const Consumption& c, const SaleWarehouses& w);

// Deletes consumption rows and their stock lines (the stock comes back), in
// one transaction; returns how many rows went.
int deleteConsumptions(db::Db& db, const QList<qint64>& ids);

// The rows of one member on one day (the list after 增加).
QList<QVariantMap> consumptionsOfDay(db::Db& db, const QString& memcode, const QDate& day);
// The rows of a member and / or goods (查询; empty conditions are left out).
QList<QVariantMap> consumptionsOf(db::Db& db, const QString& memcode, const QString& goodsCode);

// The statistics: rows within the dates (both included), narrowed to the
// member and goods codes when given, with the sum of quantities and totals.
struct ConsumptionStats {
    QList<QVariantMap> rows;
    QString quantity, total; // empty when no row matches
};
ConsumptionStats consumptionStats(db::Db& db, const QDate& from, const QDate& to,
                                  const QString& memcode, const QString& goodsCode);

} // namespace frontdesk::club
