// The stock amount report: one warehouse from the stock base to a chosen date, every movement with
// its value.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/db/db.h"

// Rows come from the lines of the saved receipts and transfers in and the
// opening lines of the warehouse, and from the base's lines of a goods and
// price none of those has, one per goods number, name, kind, size (规格), unit
// and purchase price. Each movement is summed per goods number and purchase
// price and added to the first row with that number and price (prices
// compared as exact decimals); a movement at a price no row has gets a row of
// its own after its goods' rows. The report counts its movements by the rule
// the stock counts them by (db/schema/STOCK.md), each on one day: its date,
// but not after the day it was saved (a document not dated or dated ahead
// stands on its save's day) and not before the base day. Goods back from a
// till void stand on the void's day, taken off the front desk's retail. The opening stock is
// the base's lines (without a base, the opening lines) and whatever stands
// before the period's first day, so that from the base, or from today without
// one, to today each goods closes at its stock in the warehouse. Transfers
// into and out of the warehouse have columns of their own before the closing
// stock, which counts them. Purchase orders and returns, price adjustments
// and lines of any kind not listed here do not appear, and neither do
// re-issued wholesales ("W新") while a wholesale before them in their chain
// exists.
namespace stockroom {

inline constexpr int kStockAmountColumns = 38;
// 调入数量, 调入金额, 调出数量, 调出金额 from here on, at the purchase price.
inline constexpr int kTransferInColumn = 32;
// 期末库存: the quantity, then the amount.
inline constexpr int kClosingColumn = 36;

// The period start: the date of the stock base (the stocktaking marked "*"),
// or today without one.
QDate stockAmountPeriodStart(db::Db& db, const QDate& today);

// The report's rows, every cell as shown ("0.00" in the data rows, the
// general number format in the total row's amounts), the total row last.
// A database error is thrown (db::DbError).
QList<QStringList> stockAmountReport(db::Db& db, const QString& warehouse, const QDate& from,
                                     const QDate& to);

// The three header levels of each column: group, sub-group, caption.
struct StockAmountColumn {
    QString group, subGroup, caption;
    int width;
};
const QList<StockAmountColumn>& stockAmountColumns();

} // namespace stockroom
