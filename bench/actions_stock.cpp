// Benchmark cases of the kept stock balance: the stock lists and the till's search, a document
// save, a recount of one key, the rebuild and the check.
#include <QDate>

#include <memory>

#include "bench/actions.h"
#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "frontdesk/billing/billing_lines.h"
#include "stockroom/documents/document_kinds.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"

namespace bench {

namespace {

// The balance with the catalogue: what `store` reads, without the view.
const QString kBalance = QStringLiteral(
    "SELECT b.goods_id, g.goods_code, g.goods_name, g.goods_kind, g.goods_brand, g.goods_unit, "
    "g.goods_stand, b.store_num, b.in_price, g.goods_price, b.any_price, g.goods_sale, "
    "b.any_sale, b.goods_date, b.goods_yxdate, g.goods_place, b.warehouse, g.goods_limup, "
    "g.goods_limdown FROM store_balance b LEFT JOIN tbl_goods g ON g.goods_id = b.goods_id");

// Saving a damage report of three lines, dated on the last day of the data:
// the lines are written beforehand, as they are picked, and each save takes
// a number of its own. The bare side is the save without the balance: the
// person row and the header.
struct DocumentBench {
    // Held by reference: the shared pointer in the case's lambdas keeps this object alive, but the
    // connection has to outlive both.
    db::Db& db;
    QList<QVariantMap> rows; // three stock rows of different goods
    // The suffix of the current number, shared by both sides: 0 gives BENCHBS0 and BENCHBARE0, and
    // next() moves both on to 1.
    int n = 0;
    // The numbers whose headers were really written on each side, kept so that cleanUp() can take
    // them out again.
    QStringList saved, bare;

    // Takes the first batch of each of the first three goods in stock. With store_id 5, 5, 8, 9
    // the rows kept are the first 5, the 8 and the 9. The query stops at 200 rows and sorts by
    // goods, so one goods with 200 batches in stock would leave a single row; the line count is
    // therefore read from rows.size(), not taken as three.
    explicit DocumentBench(db::Db& d) : db(d) {
        QSet<QString> goods;
        for (const QVariantMap& r : db.select("SELECT store_id, store_date, store_yxdate, "
                                              "store_warehouse FROM store WHERE store_num > 0 "
                                              "ORDER BY store_id LIMIT 200")) {
            if (rows.size() < 3 && !goods.contains(r.value("store_id").toString())) {
                goods.insert(r.value("store_id").toString());
                rows << r;
            }
        }
    }
    QString number(const char* prefix) const { return prefix + QString::number(n); }
    // Writes one line for each picked row under the current number, which is all that ties the
    // lines to the header saved later. Each line gets a fresh Tgoods, so no field carries over
    // from the row before.
    void writeLines() {
        for (const QVariantMap& r : rows) {
            Tgoods g;
            g.voucher_id = number("BENCHBS");
            g.voucher_kind = "7";
            g.goods_id = r.value("store_id").toString();
            g.goods_num = "1";
            g.goods_price = "1";
            // Text that does not match the pattern, an empty value included, gives an invalid
            // QDate here instead of an error.
            g.goods_date = QDate::fromString(r.value("store_date").toString(), "yyyy-MM-dd");
            g.goods_yxdate = QDate::fromString(r.value("store_yxdate").toString(), "yyyy-MM-dd");
            g.warehouse = r.value("store_warehouse").toString();
            // save() answers with text, and "1" is its success; whatever else comes back stops the
            // benchmark with the record's own message.
            if (g.save(db) != "1")
                throw db::DbError(g.lastError());
        }
    }
    // The people named here are the ones bareSave() hands to personid(), so both sides store a
    // document of the same content.
    stockroom::DocumentHeader header(const QString& number) const {
        stockroom::DocumentHeader h{7, number, {}, QStringLiteral("管理员")};
        h.values = {{"damage_part", QStringLiteral("美容部")},
                    {"damage_date", QDate(2026, 11, 30)},
                    {"damage_reason", QStringLiteral("破损")},
                    {"damage_per", QStringLiteral("张三")},
                    {"damage_examper", QStringLiteral("李四")},
                    {"damage_storeper", QStringLiteral("王五")}};
        return h;
    }
    // Needs writeLines() to have run for the current number: saveDocument() is given just the
    // header, and the lines are found by their voucher number. A refused save throws, so it cannot
    // pass for a fast run.
    int save() {
        const stockroom::SaveOutcome out = stockroom::saveDocument(db, header(number("BENCHBS")));
        if (!out.saved)
            throw db::DbError(out.error);
        // Noted after the save has succeeded, so cleanUp() does not ask for the removal of a
        // document that was never stored.
        saved << number("BENCHBS");
        return int(rows.size());
    }
    int bareSave() {
        const QString id = number("BENCHBARE");
        // The person row and the header share one unit of work, so the header cannot stay behind
        // without the person it refers to.
        db::unitOfWork(db, [&] {
            const QString per =
                stockroom::personid(db, QStringLiteral("张三"), QStringLiteral("李四"),
                                    QStringLiteral("王五"), QStringLiteral("管理员"));
            db.insert("new_damage", {{"damage_id", id},
                                     {"damage_part", QStringLiteral("美容部")},
                                     {"damage_date", "2026-11-30"},
                                     {"damage_reason", QStringLiteral("破损")},
                                     {"damage_per", per}});
        });
        bare << id;
        return 1;
    }
    // The number has to move before the lines are written; the other way round they would be added
    // to the document just saved.
    void next() {
        ++n;
        writeLines();
    }
    // Saved documents leave through removeDocument(), the counterpart of the call that stored
    // them. The bare headers were plain inserts and leave by a plain DELETE.
    void cleanUp() {
        for (const QString& id : saved)
            stockroom::removeDocument(db, 7, id);
        for (const QString& id : bare)
            db.exec("DELETE FROM new_damage WHERE damage_id = :id", {{"id", id}});
        // next() has already written lines for a save that did not follow: after saves 0 to 4 the
        // lines of BENCHBS5 are still there, with no number in the list of saved ones. The pattern
        // finds them by prefix.
        db.exec("DELETE FROM new_goods WHERE voucher_kind = '7' AND voucher_id LIKE 'BENCHBS%'");
        saved.clear();
        bare.clear();
    }
};

} // namespace

// Building the list already reads the database, because DocumentBench picks its rows in its
// constructor. The lambdas hold db by reference and copy the probe, so db must live as long as the
// returned list.
QList<Action> stockActions(db::Db& db, const Probe& p, const QString&) {
    QList<Action> list;
    // One data set serves the three cases on store; each run reopens it with its own statement and
    // so replaces the rows of the case before.
    auto store = std::make_shared<db::DataSet>(db, "store_ado");
    list.append({"stock balance: store, all stock",
                 [store] {
                     store->reopen("SELECT * FROM store");
                     return store->rowCount();
                 },
                 [&db] { return bareRows(db, kBalance); },
                 {},
                 {},
                 {}});
    list.append({"stock balance: store, one goods",
                 [store, p] {
                     store->reopen("SELECT * FROM store WHERE store_id = :id", {{"id", p.goodsId}});
                     return store->rowCount();
                 },
                 [&db, p] { return bareRows(db, kBalance + " WHERE b.goods_id = ?", {p.goodsId}); },
                 {},
                 {},
                 {}});
    list.append(
        {"stock balance: store, one warehouse",
         [store, p] {
             store->reopen("SELECT * FROM store WHERE store_warehouse = :w", {{"w", p.warehouse}});
             return store->rowCount();
         },
         [&db, p] { return bareRows(db, kBalance + " WHERE b.warehouse = ?", {p.warehouse}); },
         {},
         {},
         {}});
    auto till = std::make_shared<db::DataSet>(db, "ADOQ_hpls");
    list.append({"stock balance: till goods search by code prefix",
                 [till, p] {
                     billing::loadStockList(till.get(), p.goodsCodePrefix, QString(), QString());
                     return till->rowCount();
                 },
                 [&db, p] {
                     // The wildcard is part of the bound value, not of the statement: a prefix of
                     // 12 is sent as 12%.
                     return bareRows(db,
                                     kBalance + " WHERE b.store_num > 0 AND g.goods_code LIKE ? "
                                                "ORDER BY g.goods_code",
                                     {QString(p.goodsCodePrefix + "%")});
                 },
                 {},
                 {},
                 {}});

    auto doc = std::make_shared<DocumentBench>(db);
    // The order matters: writeLines() prepares number 0 before the first save, next() prepares a
    // new number after a run, and cleanUp() removes everything at the end.
    list.append({"stock balance: save a document of 3 lines", [doc] { return doc->save(); },
                 [doc] { return doc->bareSave(); }, [doc] { doc->writeLines(); },
                 [doc] { doc->next(); }, [doc] { doc->cleanUp(); }});

    // One key recounted from its movements (a deleted document, a void):
    // the probe goods' first batch; bare: the recount of that key alone.
    auto key = std::make_shared<stock::Key>();
    // The key is empty until the preparing lambda below fills it; both sides read it through the
    // shared pointer at the time they run.
    list.append({"stock balance: recount one key",
                 [&db, key] {
                     db::unitOfWork(db, [&] { stock::recomputeKey(db, *key); });
                     return 1;
                 },
                 [&db, key] {
                     // Compares with plain equality, which no NULL satisfies in SQL; this is why
                     // the key is picked among rows without NULL in these columns.
                     return bareRows(
                         db,
                         "SELECT SUM(qty), MAX(price), COUNT(*) FROM store_moves WHERE "
                         "goods_id = ? AND goods_date = ? AND goods_yxdate = ? AND "
                         "warehouse = ?",
                         {key->goodsId, key->goodsDate, key->goodsYxdate, key->warehouse});
                 },
                 [&db, key, p] {
                     // Takes the batch with the highest moves value. If the goods has no such
                     // batch, value(0) gives an empty row and the key is left with empty parts.
                     const QVariantMap r =
                         db.select("SELECT goods_id, goods_date, goods_yxdate, warehouse FROM "
                                   "store_balance WHERE goods_id = :g AND goods_date IS NOT NULL "
                                   "AND goods_yxdate IS NOT NULL AND warehouse IS NOT NULL "
                                   "ORDER BY moves DESC LIMIT 1",
                                   {{"g", p.goodsId}})
                             .value(0);
                     *key = {r.value("goods_id").toString(), r.value("goods_date"),
                             r.value("goods_yxdate"), r.value("warehouse")};
                 },
                 {},
                 {}});

    // An adoption's rebuild (the whole balance from the base), and the check
    // command's comparison; bare: the recount read alone.
    list.append({"stock balance: rebuild (adoption)",
                 [&db] {
                     // One unit of work around the whole rebuild, so a failure on the way does not
                     // leave a half-filled balance behind.
                     db::unitOfWork(db, [&] { stock::rebuild(db); });
                     return db.scalar("SELECT COUNT(*) FROM store_balance").toInt();
                 },
                 [&db] { return bareRows(db, "SELECT * FROM store_recount"); },
                 {},
                 {},
                 {}});
    list.append({"stock balance: check against the recount",
                 [&db] {
                     // The keys compared; a difference fails the case.
                     const QList<stock::Difference> d = stock::differences(db);
                     // The message names the first differing key alone, however many there are.
                     if (!d.isEmpty())
                         throw db::DbError(QStringLiteral("stock balance differs: ") +
                                           d.first().key.text());
                     // Reached with no differences, so the size of the balance stands for the
                     // number of keys compared.
                     return db.scalar("SELECT COUNT(*) FROM store_balance").toInt();
                 },
                 [&db] { return bareRows(db, "SELECT * FROM store_recount"); },
                 {},
                 {},
                 {}});
    return list;
}

} // namespace bench
