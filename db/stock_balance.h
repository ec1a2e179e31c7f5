// Keeps the stock balance in step with every write that moves stock.
#pragma once
#include <QString>

namespace db {
class Db;
}

// Every write that makes stock lines count or stop counting tells the stock
// balance, inside its own transaction (each function refuses to run outside
// one). A document's lines count while its header exists and is dated from
// the stock base on, so:
//  - after a header and its lines are written: applyDocument(kind, id, +1);
//  - before a header and its lines are deleted: applyDocument(kind, id, -1);
//  - a bill's kind-24 lines count once it is saved: applyBill(saleid, +1)
//    after the save, applyBillLine(lsid, -1) before one line's kind-24 rows
//    are deleted (a void);
//  - a write that moves the stock base (an adopted stocktaking, formed
//    opening stock, the base deleted) calls rebuild() after it.
namespace stock {

// The lines of document `id` of `kind` ("3", "10", "14", ...: the
// `voucher_kind` of its lines in new_goods), added (+1) or taken away (-1).
void applyDocument(db::Db& db, const QString& kind, const QString& id, int sign);
// The kind-24 lines of every line of bill `saleid`.
void applyBill(db::Db& db, const QString& saleid, int sign);
// The kind-24 lines of one bill line (voucher_id = lsid).
void applyBillLine(db::Db& db, const QString& lsid, int sign);
// Recounts the whole balance from the stock base.
void rebuild(db::Db& db);

} // namespace stock
