// Benchmark cases of the back store's long stock lists: the adjust and transfer windows' stock, the
// document picker, the stock alarm, a stocktaking's lines and the return composite.
#include <QTableView>

#include <memory>

#include "bench/actions.h"
#include "common/db/dataset.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/stock_alarm.h"
#include "stockroom/documents/TFrmStoreInf.h"
#include "stockroom/documents/adjust_transfer.h"
#include "stockroom/documents/document_window_ui.h"
#include "stockroom/reports/return_composites.h"
#include "stockroom/stocktaking/stocktaking.h"

namespace bench {

namespace {

const QString kStockColumns = QStringLiteral(
    "SELECT store_id, store_code, store_name, store_kind, store_brand, store_stand, store_num, "
    "store_unit, store_price, store_sale, store_date, store_yxdate, store_place, store_warehouse "
    "FROM store");

// The stock grid's columns of the adjust and transfer windows.
QList<stockroom::GridColumn> stockGridColumns() {
    QList<stockroom::GridColumn> out;
    for (const char* c : {"store_id", "store_code", "store_name", "store_kind", "store_brand",
                          "store_stand", "store_num", "store_unit", "store_sale", "store_date",
                          "store_yxdate", "store_place", "store_warehouse"})
        out.append({QString::fromLatin1(c), QString::fromLatin1(c)});
    return out;
}

// A stock list read as the windows read it: the first batch into the grid.
struct StockGrid {
    std::shared_ptr<db::DataSet> set;
    std::shared_ptr<QTableView> grid;
};

StockGrid stockGrid(db::Db& db) {
    StockGrid g;
    g.set = std::make_shared<db::DataSet>(db, QStringLiteral("bench_stock_grid"));
    g.set->setBatches(200, stockroom::stockRowsApart());
    g.grid.reset(stockroom::makeSetGrid(nullptr, QStringLiteral("grid_store"), stockGridColumns(),
                                        g.set.get()));
    return g;
}

} // namespace

QList<Action> stockListsActions(db::Db& db, const Probe& p, const QString&) {
    using namespace stockroom;
    QList<Action> list;

    // The adjust window's stock list as it opens: all current stock.
    const StockGrid adjust = stockGrid(db);
    list.append({"stock list: adjust window, all stock",
                 [adjust] {
                     db::Params params;
                     const QString sql = adjustStockSql({}, {}, {}, &params);
                     reopenKeepingRow(adjust.set.get(), sql, params);
                     return adjust.set->rowCount();
                 },
                 [&db] { return bareRows(db, kStockColumns + " ORDER BY store_id"); },
                 {},
                 {},
                 {}});

    // The transfer window's stock list of the probe's warehouse (选择).
    const StockGrid transfer = stockGrid(db);
    list.append({"stock list: transfer window, one warehouse",
                 [transfer, p] {
                     db::Params params;
                     const QString sql = transferStockSql(p.warehouse, {}, {}, &params);
                     reopenKeepingRow(transfer.set.get(), sql, params);
                     return transfer.set->rowCount();
                 },
                 [&db, p] {
                     return bareRows(db,
                                     kStockColumns + " WHERE store_warehouse = ? ORDER BY store_id",
                                     {p.warehouse});
                 },
                 {},
                 {},
                 {}});

    // The document window's picker (新增) in stock mode, the window itself:
    // the tree's kinds, then the list.
    auto frm = std::make_shared<TDataFrm>();
    frm->useConnection(db);
    frm->curkind = 7;
    auto picker = std::make_shared<std::unique_ptr<TFrmStoreInf>>();
    list.append({"stock list: document picker in stock mode (新增)",
                 [picker] {
                     (*picker)->show();
                     const int rows = int((*picker)->rows().size());
                     (*picker)->close();
                     return rows;
                 },
                 [&db] {
                     bareRows(db, "SELECT DISTINCT store_kind AS k FROM store ORDER BY 1");
                     return bareRows(db, "SELECT * FROM store ORDER BY store_id");
                 },
                 [frm, picker] { *picker = std::make_unique<TFrmStoreInf>(*frm); },
                 {},
                 [picker] { picker->reset(); }});

    // The stock alarm at start: both lists, read whole (they read no faster
    // in batches: the filter reads every stock row, and ordering them costs).
    auto over = std::make_shared<db::DataSet>(db, QStringLiteral("bench_alarm_over"));
    auto under = std::make_shared<db::DataSet>(db, QStringLiteral("bench_alarm_under"));
    list.append({"stock alarm: both lists",
                 [over, under] {
                     over->reopen(overLimitSql());
                     under->reopen(underLimitSql());
                     return over->rowCount() + under->rowCount();
                 },
                 [&db] { return bareRows(db, overLimitSql()) + bareRows(db, underLimitSql()); },
                 {},
                 {},
                 {}});

    // The purchase return composite's 浏览: every return with its totals.
    auto returns = std::make_shared<db::DataSet>(db, QStringLiteral("bench_thz"));
    returns->setBatches(200, QStringLiteral("1"));
    list.append({"return composite: every purchase return (浏览)",
                 [returns] {
                     const BoundSql q = compositeHeaders(purchaseComposite(), nullptr);
                     returns->reopen(q.sql, q.params);
                     return returns->rowCount();
                 },
                 [&db] { return bareRows(db, compositeHeaders(purchaseComposite(), nullptr).sql); },
                 {},
                 {},
                 {}});

    // The lines of the longest stocktaking (its management window, a click).
    const QString longest = db.scalar("SELECT stalk_id FROM new_stalk GROUP BY stalk_id ORDER BY "
                                      "COUNT(*) DESC LIMIT 1")
                                .toString()
                                .trimmed();
    auto items = std::make_shared<db::DataSet>(db, QStringLiteral("bench_stalk_items"));
    items->setBatches(200);
    if (!longest.isEmpty())
        list.append({"stocktaking: lines of the longest count",
                     [items, longest] {
                         items->reopen(stocktakingItemsSql(), {{"sid", longest}});
                         return items->rowCount();
                     },
                     [&db, longest] { return bareRows(db, stocktakingItemsSql(), {longest}); },
                     {},
                     {},
                     {}});
    return list;
}

} // namespace bench
