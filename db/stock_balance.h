// Keeps the stock balance in step with every write that moves stock.
#pragma once
#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class Db;
}

// Every write that makes stock lines count or stop counting tells the stock
// balance, inside its own transaction (each function refuses to run outside
// one). A document's lines count while its header exists and the base rule
// (db/schema/921_store.sql) takes them in, so:
//  - after a header and its lines are written: applyDocument(kind, id, +1);
//  - before a header and its lines are deleted: applyDocument(kind, id, -1);
//  - a bill's kind-24 lines count once it is saved: applyBill(saleid, +1)
//    after the save; a void keeps the line's sale and brings its goods back
//    by kind-26 rows under the line's number: applyDocument("26", lsid, +1)
//    after they are written;
//  - a write that moves the stock base (an adopted stocktaking, formed
//    opening stock, the base deleted) calls rebuild() after it.
// The balance lives in store_balance (db/schema/390_store_balance.sql), with
// the changes of bills that found a key's row held by another till waiting in
// store_pending until a later sale, a recount or the club's take adds them
// in; the view store_kept reads the two together, the view store_recount adds
// the movements up afresh, and the view store reads store_kept. Stock may go
// below zero: nothing here refuses a write.
namespace stock {

// When the movements a write adds (+1) were saved: now (the document takes
// the next save-order mark), or before (a write that only re-dates a document
// it saved earlier, the damage approval: the document keeps its mark, so a
// count whose snapshot came between still holds it).
enum class Saved { Now, Before };
// The lines of document `id` of `kind` ("3", "10", "14", ...: the
// `voucher_kind` of its lines in new_goods; "" with id "期初" for the opening
// lines), added (+1) or taken away (-1).
void applyDocument(db::Db& db, const QString& kind, const QString& id, int sign,
                   Saved saved = Saved::Now);
// Gives document `id` of `kind` the save-order mark of document `fromId` of
// `fromKind` in place of its own (none when that one has none): a document
// that comes to stand for another's goods (the re-issue of a deleted
// wholesale) was saved when that one was.
void markAsSavedWith(db::Db& db, const QString& kind, const QString& id, const QString& fromKind,
                     const QString& fromId);
// The kind-24 lines of every line of bill `saleid`.
void applyBill(db::Db& db, const QString& saleid, int sign);
// Recounts the whole balance from the stock base.
void rebuild(db::Db& db);
// Holds the balance exclusively until the transaction ends: every writer's
// first statement on it waits (what rebuild() does first).
void holdBalance(db::Db& db);
// A stocktaking's snapshot of stock `number`: holds the balance and returns
// the save-order mark of the moment, later than every movement the snapshot
// sees and earlier than every one it does not. Under a marked base a
// movement counts only when its document's mark is above the base's (see
// db/schema/921_store.sql); every apply...(+1) marks its document, but for a
// re-dating (Saved::Before).
qint64 markSnapshot(db::Db& db, const QString& number);

// One row of the balance: goods number, production date, expiry date and
// warehouse, each NULL (an invalid QVariant) or text.
struct Key {
    QString goodsId;
    QVariant goodsDate, goodsYxdate, warehouse;
    QString text() const; // "G1 | 2026-01-01 | 2028-01-01 | 主仓库", NULL as "NULL"
};
// One movement of a document just written, added to its key: the quantity
// as it moves the stock (+ in, - out), its price and sale price (NULL: none).
// It raises the key's highest prices. Its document is marked in the save
// order whether or not the movement counts; it is added when it counts as
// store_moves counts it (under a marked base it does, being saved after the
// snapshot; under the date rule when `date` is from the base day on, or
// NULL). The caller has checked that its header exists.
struct Movement {
    Key key;
    QString quantity; // exact decimal text
    QVariant price, sale;
    // The document it belongs to, marked in the save order (kind as in
    // store_moves' src_kind); empty: no mark (a movement of a marked document).
    QString srcKind, srcId;
    QVariant date; // the date its document carries, 'yyyy-mm-dd' (NULL: none)
};
void applyMovement(db::Db& db, const Movement& m);

// Holds key's row until the transaction ends, so that no other writer
// changes the key meanwhile, and gives its quantity as it stands (NULL: no
// row, or a NULL quantity).
QVariant holdKey(db::Db& db, const Key& key);
// Recounts one key from its movements, after locking its row.
void recomputeKey(db::Db& db, const Key& key);
// Recounts every key that the lines of document `id` of `kind` carry,
// whether they count or not: for a write that changed which lines count
// after they were written.
void recomputeDocument(db::Db& db, const QString& kind, const QString& id);

// A key whose kept row differs from the recount, with both sides as text
// ("-" where that side has no row).
struct Difference {
    Key key;
    QString kept, recount;
};
// The comparison of the whole balance with the recount; empty when they agree.
QList<Difference> differences(db::Db& db);

} // namespace stock
