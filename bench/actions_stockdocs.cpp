// Benchmark cases of the back store's documents II: open orders, returns, price adjustment and
// transfer.
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

#include "bench/actions.h"
#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "stockroom/documents/adjust_transfer.h"
#include "stockroom/documents/document_returns.h"
#include "stockroom/documents/stock_documents.h"

namespace bench {

namespace {

// The bare statements of a case: prepared, bound, run and read, inside one
// transaction when they write.
int bare(db::Db& db, const QList<std::pair<QString, QVariantList>>& statements, bool write) {
    // A QSqlDatabase is a handle: this copy uses the same connection as db, so the transaction
    // opened on it covers all the statements below.
    QSqlDatabase c = db.qdb();
    if (write && !c.transaction())
        throw db::DbError(c.lastError().text());
    // Adds up rows read and rows changed: a SELECT of three rows followed by an INSERT of one
    // gives 4.
    int rows = 0;
    try {
        for (const auto& [sql, params] : statements) {
            QSqlQuery q(c);
            // Has to be set before the query runs; the driver then need not keep rows that were
            // already passed.
            q.setForwardOnly(true);
            if (!q.prepare(sql))
                throw db::DbError(q.lastError().text(), sql);
            // Binds by position, so the values must stand in the order of the question marks.
            for (int i = 0; i < params.size(); ++i)
                q.bindValue(i, params[i]);
            if (!q.exec())
                throw db::DbError(q.lastError().text(), sql);
            if (q.isSelect()) {
                const int cols = q.record().count();
                while (q.next()) {
                    // Each column is fetched and thrown away, so that the cost of reading the
                    // values is part of the measured time.
                    for (int i = 0; i < cols; ++i)
                        (void)q.value(i);
                    ++rows;
                }
            } else {
                // Qt reports -1 when the number of changed rows is not known; the lower bound of 0
                // keeps that from reducing the sum.
                rows += std::max(0, q.numRowsAffected());
            }
        }
    } catch (...) {
        // Ends the transaction before the error goes on; left open, it would take in the
        // statements of whatever uses the connection next.
        if (write)
            c.rollback();
        throw;
    }
    if (write && !c.commit())
        throw db::DbError(c.lastError().text());
    return rows;
}

// No row, a NULL and blank text all come back as an empty string, so a caller has one case of
// "nothing found" to deal with.
QString first(db::Db& db, const QString& sql) {
    const QVariant v = db.scalar(sql);
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

// The numbers of the benchmark's own documents, removed after each run.
const QString kRun = QStringLiteral("BENCHA");
// Different from kRun, so that the rows of the two sides can exist side by side and neither run
// meets the other's document.
const QString kBare = QStringLiteral("BENCHB");

// The run's document was saved by the programs' code, which counted it in
// the kept stock balance: it is taken away from the balance before it goes,
// as the programs delete a document. The bare side's rows never counted.
void drop(db::Db& db, const QString& kind, const QString& table, const QString& idColumn) {
    // Runs as one unit, so the balance and the rows it was counted from change together. Numbers
    // with no rows are no error, which lets the cases call this as preparation too.
    db::unitOfWork(db, [&] {
        // An empty table name means lines without a header, as the "add a line" cases leave them:
        // nothing was saved, so the balance is not touched and just the lines go.
        if (!table.isEmpty())
            stock::applyDocument(db, kind, kRun, -1);
        for (const QString& n : {kRun, kBare}) {
            db.exec("DELETE FROM new_goods WHERE voucher_kind = :k AND voucher_id = :v",
                    {{"k", kind}, {"v", n}});
            if (!table.isEmpty())
                db.exec("DELETE FROM " + table + " WHERE " + idColumn + " = :v", {{"v", n}});
        }
    });
}

// A line insert as the record class writes it (the bare side of adding a line).
std::pair<QString, QVariantList> lineInsert(const QString& kind, const QString& number,
                                            const QString& goods) {
    // The number is bound before the kind, the reverse of the parameter order; swapping them would
    // store the line under a document that drop() does not find.
    return {QStringLiteral("INSERT INTO new_goods (voucher_id, voucher_kind, goods_id, goods_num, "
                           "goods_price, warehouse) VALUES (?, ?, ?, 1, 1, '主仓库')"),
            {number, kind, goods}};
}

// The save of a return (kind 2 against the latest approved open order, 6
// against the latest wholesale not returned): the source's row held, the
// remainder re-issued, both headers. Undone after each run.
Action returnSave(db::Db& db, int kind) {
    // Kind 2 selects the purchase side; any other value is treated as wholesale, so callers must
    // pass 2 or 6.
    const bool purchase = kind == 2;
    // These names are joined into the SQL text below, since tables and columns cannot be bound.
    // The source's id column has the same name in the table of returns, which is how a return
    // points to its source.
    const QString srcKind = purchase ? "1" : "5",
                  table = purchase ? "new_purchase" : "new_wholesale",
                  id = purchase ? "purchase_id" : "wholesale_id",
                  returns = purchase ? "new_reject" : "new_preject",
                  returnId = purchase ? "reject_id" : "preject_id";
    // Filled by find() and read by the other lambdas when they run; the sharing is what lets a
    // choice made later reach lambdas built now.
    auto source = std::make_shared<QString>();
    auto line = std::make_shared<QVariantMap>();
    // Puts one line of the source on the return kRun, which the save needs to find there.
    auto pick = [&db, purchase, line] {
        if (purchase)
            stockroom::addPurchaseReturnLine(db, kRun, *line, "1");
        else
            stockroom::addWholesaleReturnLine(db, kRun, *line, "1", "1");
    };
    // Brings the data back to the point just before a save: no remainder, no return, and one line
    // picked again. The names are captured by copy because the lambda outlives this function.
    auto undo = [=, &db] {
        db::unitOfWork(db, [&] {
            // A re-issued remainder carries the source's number with 新 added: source 1001 gives
            // 1001新, and the bare side's is BENCHB新. Both are documents of the source's kind, so
            // drop(), which works on the return's kind, would not reach them.
            for (const QString& re : {QString(*source + "新"), QString(kBare + "新")}) {
                db.exec("DELETE FROM new_goods WHERE voucher_kind = :k AND voucher_id = :v",
                        {{"k", srcKind}, {"v", re}});
                db.exec("DELETE FROM " + table + " WHERE " + id + " = :v", {{"v", re}});
            }
        });
        // The return itself, its lines out of the kept balance first.
        drop(db, QString::number(kind), returns, returnId);
        // Must come after drop(), which deletes the lines of kRun; a line picked earlier would be
        // gone before the next save.
        pick();
    };
    // Looks for the highest number that can still be returned: a purchase must be approved and not
    // received, a wholesale must have an invoice and an amount. On both sides it must have no
    // return yet and at least one line.
    auto find = [=, &db] {
        *source = first(db, "SELECT " + id + " FROM " + table + " h WHERE " +
                                (purchase ? "purchase_yon = '是' AND NOT EXISTS (SELECT 1 FROM "
                                            "new_instore i WHERE i.purchase_id = h.purchase_id)"
                                          : "wholesale_invoice <> '' AND wholesale_smoney IS NOT "
                                            "NULL") +
                                " AND NOT EXISTS (SELECT 1 FROM " + returns + " r WHERE r." + id +
                                " = h." + id +
                                ") AND EXISTS (SELECT 1 FROM new_goods g WHERE "
                                "g.voucher_kind = '" +
                                srcKind + "' AND g.voucher_id = h." + id + ") ORDER BY " + id +
                                " DESC LIMIT 1");
        // Both branches must give the same type for the conditional to compile. A source without
        // lines leaves an empty map as the line.
        const auto s = purchase ? stockroom::purchaseReturnSource(db, *source)
                                : stockroom::wholesaleReturnSource(db, *source);
        *line = s.lines.value(0);
        // Last, because undo() reads the source and the line set above. It also clears what an
        // interrupted earlier run left under the same numbers.
        undo();
    };
    // After the measured and the bare side come the preparation, then the undo step, which has to
    // follow each run: the saved return would otherwise exclude the source from a second one.
    return {purchase ? "return: save a purchase return" : "return: save a wholesale return",
            [&db, purchase, source] {
                // The fields are given by position, and the wholesale request has two more than
                // the purchase one, so the two lists cannot be exchanged.
                const auto out =
                    purchase
                        ? stockroom::savePurchaseReturn(
                              db, {kRun, *source, "FPBENCH", "2026-11-30", "", "", "", "管理员"})
                        : stockroom::saveWholesaleReturn(db, {kRun, *source, "FPBENCH", "现金", "1",
                                                              "2026-11-30", "", "", "", "管理员"});
                // A refused save shows as 0 rows in the result and does not throw.
                return out.saved ? 1 : 0;
            },
            [=, &db] {
                // Built from kBare and not from the source, so it cannot collide with the
                // remainder the measured side issues.
                const QString re = kBare + "新";
                // The statements go in the order of a save: the source row is locked, the checks
                // are read, the lines are copied under the new number, then the headers are
                // written. The lock lasts until the commit, hence the write flag. In the copying
                // INSERT the first question mark is the new number and the other two select the
                // source's lines.
                return bare(db,
                            {{"SELECT * FROM " + table + " WHERE " + id + " = ?" +
                                  db.dialect().forUpdate(),
                              {*source}},
                             {"SELECT 1 FROM new_instore WHERE purchase_id = ?", {*source}},
                             {"SELECT 1 FROM " + returns + " WHERE " + id + " = ?", {*source}},
                             {"SELECT * FROM new_goods WHERE voucher_kind = ? AND voucher_id = ?",
                              {srcKind, *source}},
                             {"INSERT INTO new_goods (voucher_id, voucher_kind, goods_id, "
                              "goods_num, goods_price, goods_share) SELECT ?, voucher_kind, "
                              "goods_id, goods_num, goods_price, goods_share FROM new_goods WHERE "
                              "voucher_kind = ? AND voucher_id = ?",
                              {re, srcKind, *source}},
                             {"INSERT INTO " + table + " (" + id + ") VALUES (?)", {re}},
                             {"SELECT person_id FROM new_person WHERE person_per = '' LIMIT 1", {}},
                             // Under a number of its own, so that the source stays open.
                             {"INSERT INTO " + returns + " (" + returnId + ", " + id +
                                  ") VALUES (?, ?)",
                              {kBare, kBare}}},
                            true) > 0
                           ? 1
                           : 0;
            },
            find,
            undo,
            undo};
}

} // namespace

// No query runs while the list is built: orders, lines and stock rows are chosen by the preparing
// lambdas, so a case works on the data as it stands when its turn comes. db is captured by
// reference and must outlive the list.
QList<Action> stockdocsActions(db::Db& db, const Probe& p, const QString& /*programDir*/) {
    QList<Action> list;

    // The open orders list, as the main window loads it for TFrmztcg.
    auto orders = std::make_shared<db::DataSet>(db, QStringLiteral("ztcg_ado"));
    // Rows come in batches of 200 here, while the bare side reads the same statement to its last
    // row.
    orders->setBatches(200);
    list.append({"open orders list",
                 [orders] {
                     orders->reopen(stockroom::openOrdersSql(false));
                     return orders->rowCount();
                 },
                 [&db] {
                     // Reads only, so no transaction is opened.
                     return bare(db, {{stockroom::openOrdersSql(false), {}}}, false);
                 },
                 {},
                 {},
                 {}});

    // A purchase return against the latest approved open order.
    auto order = std::make_shared<QString>();
    auto line = std::make_shared<QVariantMap>();
    // The same choice as returnSave() makes for kind 2, but without picking a line. Both cases
    // below run it for themselves, so neither depends on the other having gone first.
    auto findOrder = [&db, order, line] {
        *order = first(db, "SELECT purchase_id FROM new_purchase p WHERE purchase_yon = '是' AND "
                           "NOT EXISTS (SELECT 1 FROM new_instore i WHERE i.purchase_id = "
                           "p.purchase_id) AND NOT EXISTS (SELECT 1 FROM new_reject r WHERE "
                           "r.purchase_id = p.purchase_id) AND EXISTS (SELECT 1 FROM new_goods g "
                           "WHERE g.voucher_kind = '1' AND g.voucher_id = p.purchase_id) ORDER BY "
                           "purchase_id DESC LIMIT 1");
        const auto s = stockroom::purchaseReturnSource(db, *order);
        *line = s.lines.value(0);
    };
    list.append({"return: choose an order",
                 [&db, order] {
                     const auto s = stockroom::purchaseReturnSource(db, *order);
                     // The order counts as one row and its lines are added: four lines give 5, an
                     // order not found gives 0.
                     return s.found ? 1 + int(s.lines.size()) : 0;
                 },
                 [&db, order] {
                     // The counts agree with the measured side because findOrder excludes orders
                     // with a receipt or a return: those two lookups add 0, and an order with four
                     // lines gives 1 + 0 + 0 + 4 = 5.
                     return bare(db,
                                 {{"SELECT * FROM new_purchase h LEFT JOIN new_person p ON "
                                   "p.person_id = h.purchase_per WHERE h.purchase_id = ?",
                                   {*order}},
                                  {"SELECT 1 FROM new_instore WHERE purchase_id = ?", {*order}},
                                  {"SELECT 1 FROM new_reject WHERE purchase_id = ?", {*order}},
                                  {"SELECT * FROM new_goods WHERE voucher_kind = '1' AND "
                                   "voucher_id = ? ORDER BY id",
                                   {*order}}},
                                 false);
                 },
                 findOrder,
                 {},
                 {}});
    // The preparation chooses the line; the same drop() then serves after a run and at the end.
    // Without it, the line added by one run would still be on the return when the next one adds
    // it.
    list.append({"return: add a line",
                 [&db, line] {
                     return stockroom::addPurchaseReturnLine(db, kRun, *line, "1").added ? 1 : 0;
                 },
                 [&db, line] {
                     return bare(db, {lineInsert("2", kBare, line->value("goods_id").toString())},
                                 true);
                 },
                 findOrder, [&db] { drop(db, "2", {}, {}); }, [&db] { drop(db, "2", {}, {}); }});
    list.append(returnSave(db, 2));
    list.append(returnSave(db, 6));

    // Price adjustment and transfer of the probe's goods.
    auto storeRow = std::make_shared<QVariantMap>();
    // The voucher numbers of kinds 11 and 10 as they stood before a case, so that its runs can be
    // taken back without using numbers up.
    auto counter11 = std::make_shared<QString>(), counter10 = std::make_shared<QString>();
    auto findRow = [&db, p, storeRow, counter11, counter10] {
        // Cleared first, so that finding nothing leaves an empty row and not the one chosen for an
        // earlier case.
        storeRow->clear();
        // Takes the first row of the warehouse whose stock reaches the threshold. The comparison
        // is made on Money, since as text "9" would rank above "10".
        for (const QVariantMap& r : stockroom::transferStock(db, p.warehouse, {}, {}))
            if (stockroom::moneyValue(r.value("store_num")) >= Money::fromUnits(10000)) {
                *storeRow = r;
                break;
            }
        *counter11 = stockroom::peekvouid(db, 11);
        *counter10 = stockroom::peekvouid(db, 10);
    };
    // Restores the state before a save. It relies on findRow having run, because the price and the
    // counter it writes back come from there.
    auto undoAdjust = [&db, storeRow, counter11] {
        drop(db, "11", "new_adjust", "adjust_id");
        // Puts back the selling price read before the first run. It is needed after the bare side
        // as well, which sets goods_sale to 1 for the same goods.
        db.exec("UPDATE tbl_goods SET goods_sale = :s WHERE goods_id = :g",
                {{"s", stockroom::moneyValue(storeRow->value("store_sale")).toVariant()},
                 {"g", storeRow->value("store_id")}});
        // Sets the counter back to the value peeked in findRow, whatever the run did to it.
        db.exec("UPDATE new_voucher SET voucher_id = :v WHERE voucher_kind = '11'",
                {{"v", *counter11}});
        // Last, since drop() above has removed the lines of kRun and the next save needs one to
        // work on.
        stockroom::addAdjustLine(db, kRun, *storeRow, "1");
    };
    list.append({"adjust: save",
                 [&db] {
                     return stockroom::saveAdjust(db, kRun, QDate(2026, 11, 30), "", "管理员").saved
                                ? 1
                                : 0;
                 },
                 [&db, storeRow] {
                     // Reads the lines of kRun, not of kBare: undoAdjust has left one there, so
                     // the SELECT has a row to return.
                     return bare(db,
                                 {{"SELECT goods_id, goods_sale FROM new_goods WHERE voucher_kind "
                                   "= '11' AND voucher_id = ?",
                                   {kRun}},
                                  {"UPDATE tbl_goods SET goods_sale = 1 WHERE goods_id = ?",
                                   {storeRow->value("store_id")}},
                                  {"INSERT INTO new_adjust (adjust_id, adjust_date) VALUES (?, "
                                   "'2026-11-30')",
                                   {kBare}}},
                                 true);
                 },
                 [findRow, undoAdjust] {
                     // In this order: undoAdjust with nothing found yet would write an empty
                     // counter and an empty price.
                     findRow();
                     undoAdjust();
                 },
                 undoAdjust,
                 [&db, undoAdjust] {
                     // undoAdjust ends by adding a line for a next run; as none follows, the
                     // second drop() takes that line away again.
                     undoAdjust();
                     drop(db, "11", "new_adjust", "adjust_id");
                 }});
    list.append(
        {"transfer: add a line",
         [&db, storeRow] {
             return stockroom::addTransferLine(db, kRun, *storeRow, "1", "BENCH仓",
                                               storeRow->value("store_warehouse").toString())
                            .added
                        ? 1
                        : 0;
         },
         [&db, storeRow] {
             // Kind 10 with the same goods as the measured side, under kBare, so the drop() of
             // this case removes both lines.
             return bare(db, {lineInsert("10", kBare, storeRow->value("store_id").toString())},
                         true);
         },
         findRow, [&db] { drop(db, "10", {}, {}); }, [&db] { drop(db, "10", {}, {}); }});
    // Like undoAdjust, but with no price to restore, since neither side of the transfer cases
    // writes one here. It needs the row and the counter from findRow.
    auto undoTransfer = [&db, storeRow, counter10] {
        drop(db, "10", "new_allcate", "allcate_id");
        db.exec("UPDATE new_voucher SET voucher_id = :v WHERE voucher_kind = '10'",
                {{"v", *counter10}});
        // Picked again after the drop, with the same two warehouses the save below names in its
        // header.
        stockroom::addTransferLine(db, kRun, *storeRow, "1", "BENCH仓",
                                   storeRow->value("store_warehouse").toString());
    };
    list.append(
        {"transfer: save",
         [&db, storeRow] {
             // The receiving and the giving warehouse have to match those the line was added with
             // in undoTransfer; change them in both places together.
             return stockroom::saveTransfer(db, {kRun, "BENCH仓",
                                                 storeRow->value("store_warehouse").toString(), "",
                                                 "", "", "管理员", QDate(2026, 11, 30)})
                            .saved
                        ? 1
                        : 0;
         },
         [&db] {
             // Just the person lookup and the header; the line is the subject of the case before.
             return bare(db,
                         {{"SELECT person_id FROM new_person WHERE person_per = '' LIMIT 1", {}},
                          {"INSERT INTO new_allcate (allcate_id, allcate_instr, allcate_outstr, "
                           "allcate_date) VALUES (?, 'BENCH仓', '主仓库', '2026-11-30')",
                           {kBare}}},
                         true);
         },
         [findRow, undoTransfer] {
             // The row and the counter must be known before undoTransfer writes the counter back
             // and adds the line.
             findRow();
             undoTransfer();
         },
         undoTransfer,
         [&db, undoTransfer] {
             // As with the adjustment, the undo step leaves a fresh line behind, and the drop()
             // after it removes that line at the end.
             undoTransfer();
             drop(db, "10", "new_allcate", "allcate_id");
         }});
    return list;
}

} // namespace bench
