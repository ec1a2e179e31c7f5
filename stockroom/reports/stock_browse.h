// The stock browse: the stock list with its filter and the totals of each goods kind.
#pragma once
#include <QList>
#include <QString>

#include "common/base/money.h"
#include "common/db/dataset.h"
#include "stockroom/reports/document_queries.h"

namespace stockroom {

// The conditions as entered: number, code and name are trimmed; kind,
// brand and warehouse are compared as typed (a leading blank matches
// nothing). Each applies only when its text is not empty.
struct StockConditions {
    QString id, code, name, kind, brand, warehouse;
};

// The thirteen titled columns of the view store, then store_price (for the
// totals; the grid hides it), ordered by store_id, then store_warehouse;
// every stock row when conditions is null (浏览).
BoundSql stockListQuery(const StockConditions* conditions);

// The stock's value per goods kind at sale price and at cost price, exact,
// kinds in order.
struct KindTotal {
    QString kind;
    Money sale;
    Money price;
};
// `rows`, when given, is set to the number of stock rows they cover (the
// list's count).
QList<KindTotal> stockKindTotals(db::Db& db, const StockConditions* conditions,
                                 int* rows = nullptr);

// The totals pane's text; empty without a group.
QString stockTotalsText(const QList<KindTotal>& totals);

// quantity x price, exact and rounded half away from zero to four decimals.
Money exactProduct(const Money& quantity, const Money& price);

} // namespace stockroom
