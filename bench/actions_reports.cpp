// Benchmark cases of the back store's document lists, header and line queries and stock browse.
#include <QDate>

#include "bench/actions.h"
#include "common/db/dataset.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/reports/document_queries.h"
#include "stockroom/reports/stock_browse.h"

namespace bench {

namespace {
int openedRows(db::DataSet& ds, const stockroom::BoundSql& q) {
    ds.reopen(q.sql, q.params);
    return ds.rowCount();
}
} // namespace

QList<Action> reportsActions(db::Db& db, const Probe& p, const QString&) {
    using namespace stockroom;
    QList<Action> list;
    auto ds = std::make_shared<db::DataSet>(db, QStringLiteral("bench_reports"));
    // The document list and the stock browse read as their windows do: the
    // first batch (the first screen); the stock browse's count and kind
    // totals in one read of the whole list.
    auto manage = std::make_shared<db::DataSet>(db, QStringLiteral("bench_manage"));
    manage->setBatches(200, QStringLiteral("1"));
    auto stock = std::make_shared<db::DataSet>(db, QStringLiteral("bench_store"));
    stock->setBatches(200);
    const QDate from = QDate::fromString(p.monthFrom, Qt::ISODate);
    const QDate to = QDate::fromString(p.monthTo, Qt::ISODate);
    const HeaderConditions month{{}, {}, {}, {}, true, from, to};
    // A receipt of the month, for the clicks.
    const QString receipt =
        db.scalar("SELECT MAX(instore_id) FROM new_instore WHERE instore_date >= :a AND "
                  "instore_date <= :b",
                  {{"a", p.monthFrom}, {"b", p.monthTo}})
            .toString();

    // The header query of one month (receipts, with their line totals).
    list.append({"header query: one month of receipts",
                 [ds, month] { return openedRows(*ds, headerQuery(3, &month)); },
                 [&db, p] {
                     return bareRows(db,
                                     "SELECT * FROM instore WHERE instore_date >= ? AND "
                                     "instore_date <= ?",
                                     {p.monthFrom, p.monthTo});
                 },
                 {},
                 {},
                 {}});
    // The line query of one month, every line of the month's receipts.
    list.append({"line query: one month of receipt lines",
                 [ds, month] {
                     const LineConditions none;
                     return openedRows(*ds, lineQuery(3, &month, &none));
                 },
                 [&db, p] {
                     return bareRows(db,
                                     "SELECT g.* FROM new_goods g JOIN new_instore h ON "
                                     "h.instore_id = g.voucher_id WHERE g.voucher_kind = '3' AND "
                                     "h.instore_date >= ? AND h.instore_date <= ?",
                                     {p.monthFrom, p.monthTo});
                 },
                 {},
                 {},
                 {}});
    // 刷新 of document management: every receipt of ten years with its totals.
    list.append({"document list: all receipts (刷新)",
                 [manage] { return openedRows(*manage, headerQuery(3, nullptr)); },
                 [&db] { return bareRows(db, "SELECT * FROM instore"); },
                 {},
                 {},
                 {}});
    // The same list scrolled to its end: each batch after the last row read.
    list.append({"document list: all receipts, scrolled to the end",
                 [manage] {
                     const BoundSql q = headerQuery(3, nullptr);
                     return scrolledRows(*manage, q.sql, q.params);
                 },
                 [&db] { return bareRows(db, "SELECT * FROM instore"); },
                 {},
                 {},
                 {}});
    // A click on a header: its lines; a click on a line with the pane shown.
    list.append({"click: one document's lines",
                 [ds, receipt] {
                     return openedRows(*ds, {vouitemsql(3), {{"vid", receipt}}});
                 },
                 [&db, receipt] {
                     return bareRows(db,
                                     "SELECT * FROM new_goods WHERE voucher_kind = '3' AND "
                                     "voucher_id = ?",
                                     {receipt});
                 },
                 {},
                 {},
                 {}});
    list.append({"click: information pane of a receipt",
                 [&db, receipt] { return infoPaneText(db, 3, receipt).isEmpty() ? 0 : 1; },
                 [&db, receipt] {
                     return bareRows(db, "SELECT * FROM instore WHERE instore_id = ?", {receipt});
                 },
                 {},
                 {},
                 {}});
    // The stock browse: the list's first batch, the count and the kind
    // totals of the whole list. Bare: the list's statement.
    list.append({"stock browse with totals",
                 [stock, &db] {
                     stock->reopen(stockListQuery(nullptr).sql);
                     int rows = 0;
                     return stockKindTotals(db, nullptr, &rows).isEmpty() ? 0 : rows;
                 },
                 [&db] { return bareRows(db, stockListQuery(nullptr).sql); },
                 {},
                 {},
                 {}});
    list.append({"stock browse: scrolled to the end",
                 [stock] { return scrolledRows(*stock, stockListQuery(nullptr).sql); },
                 [&db] { return bareRows(db, stockListQuery(nullptr).sql); },
                 {},
                 {},
                 {}});
    return list;
}

} // namespace bench
