// Benchmark cases of stocktaking, adoption, the stocktaking list, gifts, approval and opening
// entries.
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

#include "bench/actions.h"
#include "common/db/dataset.h"
#include "common/db/unit_of_work.h"
#include "common/platform/clock.h"
#include "stockroom/stocktaking/approval.h"
#include "stockroom/stocktaking/gifts.h"
#include "stockroom/stocktaking/opening_stock.h"
#include "stockroom/stocktaking/stocktaking.h"

namespace bench {
namespace {

// Every value of every row of a bare statement read.
int readAll(QSqlQuery& q) {
    int rows = 0;
    // The column count is taken once, before the loop, because it can't change between rows of one
    // result. A statement that did not execute gives an empty record and no rows, so the count
    // returned is then 0.
    const int cols = q.record().count();
    while (q.next()) {
        // Reading the values makes the bare side pay for turning columns into QVariants as well as
        // for stepping through rows. With next() alone its time would look shorter than a real
        // read.
        for (int c = 0; c < cols; ++c)
            (void)q.value(c);
        ++rows;
    }
    return rows;
}

// Bare writes: fixed statements in one transaction, committed.
void bareStocktakingWrite(db::Db& db, const QList<std::pair<QString, QVariantList>>& statements) {
    // The statements share one transaction on the connection behind db, so they take effect
    // together at the commit below or not at all.
    db.qdb().transaction();
    for (const auto& [sql, params] : statements) {
        QSqlQuery q(db.qdb());
        q.prepare(sql);
        // Binding is by position: params[0] goes to the first "?", params[1] to the second. The
        // order of a caller's list must therefore follow the placeholders in its SQL.
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, params[i]);
        // The rollback comes before the throw so that the connection isn't left inside an open
        // transaction. If the second statement of a list fails, the row written by the first is
        // undone too. The exception carries the SQL text that failed.
        if (!q.exec()) {
            db.qdb().rollback();
            throw db::DbError(sql);
        }
    }
    db.qdb().commit();
}

// The single placeholder is the id of the new stocktaking. Stock rows that agree in all the
// grouped columns become one line, and the same sum goes into both stalk_num1 and stalk_num2: two
// such rows holding 3 and 4 give one line with 7 in each. The SELECT columns must stay in the
// order of the INSERT column list.
const QString kSnapshotBare = QStringLiteral(
    "INSERT INTO new_stalk (stalk_id, stalk_gid, stalk_code, stalk_name, stalk_kind, stalk_brand, "
    "stalk_stand, stalk_unit, stalk_num1, stalk_num2, stalk_price, stalk_sale, stalk_date, "
    "stalk_yxdate, stalk_warehouse, stalk_place) SELECT ?, store_id, store_code, store_name, "
    "store_kind, store_brand, store_stand, store_unit, SUM(store_num), SUM(store_num), "
    "store_price, store_sale, store_date, store_yxdate, store_warehouse, store_place FROM store "
    "GROUP BY store_id, store_code, store_name, store_kind, store_brand, store_stand, store_unit, "
    "store_price, store_sale, store_date, store_yxdate, store_warehouse, store_place");

} // namespace

// Building the list already works on the database: it looks up the base and a stock row, and
// inserts two purchase orders. The actions run after this function has returned, so what they
// share lives in shared_ptr or is captured by value; db is captured by reference and must outlive
// the list. In an entry, the run through the programs' code comes first, then the bare run, then
// the untimed steps: before, after each run, and at the end.
QList<Action> stocktakingActions(db::Db& db, const Probe&, const QString&) {
    using namespace stockroom;
    QList<Action> list;
    // The base is the stocktaking whose cg holds "*", compared trimmed so that padding doesn't
    // hide the mark. Should several carry it, the lowest id wins. With none, the string is empty
    // and the adoption case is left out.
    const QString base =
        db.scalar(
              "SELECT stalk_id FROM new_stalking WHERE TRIM(cg) = '*' ORDER BY stalk_id LIMIT 1")
            .toString()
            .trimmed();
    // One counter serves the bare inserts of several cases, so that repeated runs don't reuse an
    // id. It is raised before use and runs on across cases: after BENCHPD1 and BENCHPD2 the next
    // gift would be BENCHGB3.
    auto n = std::make_shared<int>(0);

    // The snapshot of all stock into a new stocktaking (its lines are
    // deleted after each run, untimed).
    auto taken = std::make_shared<QString>();
    list.append({"stocktaking: snapshot of all stock",
                 [&db, taken] {
                     *taken = startStocktaking(db, platform::clock().today());
                     // The number of lines written is the result of the run. The id stays in
                     // *taken for the step after the run; the next run overwrites it, so the
                     // discard has to come in between.
                     return int(db.scalar("SELECT COUNT(*) FROM new_stalk WHERE stalk_id = :n",
                                          {{"n", *taken}})
                                    .toInt());
                 },
                 [&db, n] {
                     // Bare snapshots stay in new_stalk until the last step removes them by
                     // prefix, so the prefix here and the LIKE pattern there must change together.
                     bareStocktakingWrite(db, {{kSnapshotBare, {QString("BENCHPD%1").arg(++*n)}}});
                     return 1;
                 },
                 {},
                 [&db, taken] { discardStocktaking(db, *taken); },
                 [&db] { db.exec("DELETE FROM new_stalk WHERE stalk_id LIKE 'BENCHPD%'"); }});

    // Adopting the base again (the marks stay, the stock is rebuilt).
    if (!base.isEmpty())
        list.append({"stocktaking: adopt as base",
                     [&db, base] { return adoptStocktaking(db, base) ? 1 : 0; },
                     [&db, base] {
                         // The base is marked first, then the mark is cleared from the others;
                         // "stalk_id <> ?" keeps the second statement from undoing the first. The
                         // id is bound once for each statement.
                         bareStocktakingWrite(
                             db, {{"UPDATE new_stalking SET cg = '*' WHERE stalk_id = ?", {base}},
                                  {"UPDATE new_stalking SET cg = '' WHERE TRIM(cg) = '*' AND "
                                   "stalk_id <> ?",
                                   {base}}});
                         return 1;
                     },
                     {},
                     {},
                     {}});

    // The stocktaking list and the lines of the base.
    auto pd = std::make_shared<db::DataSet>(db, QStringLiteral("pd_ado"));
    list.append({"stocktaking list",
                 [pd] {
                     pd->reopen(stocktakingListSql());
                     return pd->rowCount();
                 },
                 [&db] {
                     QSqlQuery q(db.qdb());
                     q.exec("SELECT * FROM stalking ORDER BY stalk_id");
                     return readAll(q);
                 },
                 {},
                 {},
                 {}});
    auto pdmx = std::make_shared<db::DataSet>(db, QStringLiteral("pdmx_ado"));
    list.append({"stocktaking lines of the base",
                 [pdmx, base] {
                     // The programs' statement takes the id by the name "sid", while the bare one
                     // below binds it by position.
                     pdmx->reopen(stocktakingItemsSql(), {{"sid", base}});
                     return pdmx->rowCount();
                 },
                 [&db, base] {
                     QSqlQuery q(db.qdb());
                     q.prepare("SELECT * FROM stalk WHERE stalk_id = ? ORDER BY stalk_gid, id");
                     q.bindValue(0, base);
                     q.exec();
                     return readAll(q);
                 },
                 {},
                 {},
                 {}});

    // A gift of a tiny quantity from the first stock row, saved and deleted.
    const QVariantMap row =
        db.select("SELECT * FROM store WHERE store_num > 1 ORDER BY store_id LIMIT 1").value(0);
    auto gift = [row](const QString& number) {
        GiftEntry e;
        e.number = number;
        e.offered = QStringLiteral("-");
        e.recipient = QStringLiteral("测试");
        // The id, code and name are copied from the pick, not read from the row again, so the
        // entry can't disagree with the pick it carries.
        e.pick = GiftPick::fromStoreRow(row);
        e.goodsId = e.pick.id;
        e.code = e.pick.code;
        e.name = e.pick.name;
        // The row was chosen with store_num > 1, so 0.0001 stays far below what it holds, even
        // over many runs.
        e.quantity = QStringLiteral("0.0001");
        e.operatorName = QStringLiteral("管理员");
        // The date is fixed rather than today's, and matches the "2026-11-30" that the bare insert
        // writes.
        e.date = QDate(2026, 11, 30);
        return e;
    };
    // A bare gift is two rows under one number: one in new_give and one in new_goods with
    // voucher_kind '14'. The deletes below find them by that number and kind.
    auto giftBare = [&db, row](const QString& number) {
        bareStocktakingWrite(
            db,
            {{"INSERT INTO new_give (give_id, give_name, goods_id, goods_code, goods_name, "
              "goods_num, goods_date, goods_oper) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
              {number, "测试", row.value("store_id"), row.value("store_code"),
               row.value("store_name"), "0.0001", "2026-11-30", "管理员"}},
             {"INSERT INTO new_goods (voucher_id, voucher_kind, goods_id, goods_code, "
              "goods_name, goods_num, goods_price, goods_sale, goods_date, goods_yxdate, "
              "warehouse) VALUES (?, '14', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {number, row.value("store_id"), row.value("store_code"), row.value("store_name"),
               "0.0001", row.value("store_price"), row.value("store_sale"), row.value("store_date"),
               row.value("store_yxdate"), row.value("store_warehouse")}}});
    };
    auto cleanGifts = [&db] {
        // The gift the programs' code saved counted in the kept stock
        // balance: it goes as the programs delete it. The bare side's rows
        // never counted.
        deleteGift(db, "BENCHG0");
        // The pattern also matches BENCHG0, so these deletes must follow deleteGift: run first,
        // they would remove its rows without the balance being corrected. They also catch BENCHGD
        // and numbers such as BENCHGB3.
        db.exec("DELETE FROM new_goods WHERE voucher_kind = '14' AND voucher_id LIKE 'BENCHG%'");
        db.exec("DELETE FROM new_give WHERE give_id LIKE 'BENCHG%'");
    };
    // With no stock row above 1 the map is empty and there is nothing to give away, so both gift
    // cases are left out.
    if (!row.isEmpty()) {
        list.append({"gift: save",
                     [&db, gift] {
                         return saveGift(db, gift("BENCHG0")).result == GiftResult::Saved ? 1 : 0;
                     },
                     [giftBare, n] {
                         giftBare(QString("BENCHGB%1").arg(++*n));
                         return 1;
                     },
                     {},
                     [&db] { deleteGift(db, "BENCHG0"); },
                     cleanGifts});
        // The bare delete takes a row that the untimed steps wrote for it.
        auto prepareDelete = [&db, gift, giftBare] {
            saveGift(db, gift("BENCHG0"));
            // Rows left under BENCHGD are cleared before the new pair is written, so repeating
            // this step doesn't pile up duplicates.
            db.exec("DELETE FROM new_goods WHERE voucher_kind = '14' AND voucher_id = 'BENCHGD'");
            db.exec("DELETE FROM new_give WHERE give_id = 'BENCHGD'");
            giftBare(QStringLiteral("BENCHGD"));
        };
        // The same step is passed twice, for before the first run and for after each run, because
        // a delete uses up the gift it is given.
        list.append({"gift: delete", [&db] { return deleteGift(db, "BENCHG0") ? 1 : 0; },
                     [&db] {
                         bareStocktakingWrite(
                             db, {{"DELETE FROM new_goods WHERE voucher_kind = '14' AND "
                                   "voucher_id = ?",
                                   {"BENCHGD"}},
                                  {"DELETE FROM new_give WHERE give_id = ?", {"BENCHGD"}}});
                         return 1;
                     },
                     prepareDelete, prepareDelete, cleanGifts});
    }

    // Approving a purchase order (set back to "否" after each run).
    db.exec("DELETE FROM new_purchase WHERE purchase_id IN ('BENCHPA', 'BENCHPB')");
    // BENCHPA is approved through the programs' code and BENCHPB by the bare updates, so neither
    // side meets an order the other has changed. The delete above clears leftovers of an
    // interrupted run.
    db.exec("INSERT INTO new_purchase (purchase_id, purchase_yon) VALUES ('BENCHPA', '否')");
    db.exec("INSERT INTO new_purchase (purchase_id, purchase_yon) VALUES ('BENCHPB', '否')");
    list.append(
        {"approve a purchase order",
         [&db] {
             return approveDocument(db, 1, "BENCHPA", "经办", "审批", "", "管理员",
                                    QDate(2026, 11, 30)) == Approval::Approved
                        ? 1
                        : 0;
         },
         [&db] {
             // The person row the approval looks up, then the two updates.
             QSqlQuery find(db.qdb());
             find.prepare("SELECT person_id FROM new_person WHERE person_per = ? AND "
                          "person_examper = ? AND person_storeper = ? AND person_operator = ?");
             for (const char* v : {"经办", "审批", "", "管理员"})
                 find.addBindValue(QString::fromUtf8(v));
             find.exec();
             // If no person row matches, "1" stands in, so the update below still has a value to
             // write. The lookup runs before the transaction opens.
             const QString person = find.next() ? find.value(0).toString() : QString("1");
             bareStocktakingWrite(
                 db, {{"UPDATE new_purchase SET purchase_yon = '是' WHERE purchase_id = ?",
                       {"BENCHPB"}},
                      {"UPDATE new_purchase SET purchase_per = ?, purchase_examdate = ? "
                       "WHERE purchase_id = ?",
                       {person, "2026-11-30", "BENCHPB"}}});
             return 1;
         },
         {},
         [&db] {
             // Only BENCHPA is set back. The bare update selects BENCHPB by id alone, so it
             // matches whatever purchase_yon holds.
             db.exec("UPDATE new_purchase SET purchase_yon = '否' WHERE purchase_id = 'BENCHPA'");
         },
         [&db] {
             db.exec("DELETE FROM new_purchase WHERE purchase_id IN ('BENCHPA', 'BENCHPB')");
         }});

    // An opening entry (deleted after each run).
    list.append(
        {"opening stock: add an entry",
         [&db] {
             // The fields are filled by position, so this list depends on the order of the members
             // in OpeningEntry. The bare inserts below use the same price 10, sale price 20 and
             // quantity 5.
             OpeningEntry e{"BENCHO0",
                            "BO",
                            "期初货品",
                            "美容",
                            "品牌",
                            "瓶",
                            "",
                            "10",
                            "20",
                            "",
                            "1",
                            "100",
                            "5",
                            QDate(2004, 1, 1),
                            QDate(2008, 1, 1),
                            "主仓库"};
             return addOpening(db, e).result == OpeningResult::Saved ? 1 : 0;
         },
         [&db, n] {
             // One new id links the three rows of a bare entry, which are written in one
             // transaction.
             const QString id = QString("BENCHOB%1").arg(++*n);
             bareStocktakingWrite(
                 db, {{"INSERT INTO new_goods (voucher_id, goods_id, goods_code, goods_name, "
                       "goods_num, goods_price, goods_sale, warehouse) VALUES ('期初', ?, "
                       "'BO', '期初货品', 5, 10, 20, '主仓库')",
                       {id}},
                      {"INSERT INTO tbl_goods (goods_id, goods_code, goods_name, goods_price, "
                       "goods_sale) VALUES (?, 'BO', '期初货品', 10, 20)",
                       {id}},
                      {"INSERT INTO new_stalk (stalk_id, stalk_gid, stalk_num1, stalk_num2) "
                       "VALUES ('期初', ?, 5, 5)",
                       {id}}});
             return 1;
         },
         {},
         [&db] { deleteOpening(db, "BENCHO0"); },
         [&db] {
             // The voucher id '期初' doesn't tell one opening entry from another, so the goods id
             // pattern is what limits the delete to the benchmark's rows. BENCHO% covers BENCHO0
             // as well as the numbered BENCHOB ids.
             db.exec("DELETE FROM new_goods WHERE voucher_id = '期初' AND goods_id LIKE 'BENCHO%'");
             db.exec("DELETE FROM tbl_goods WHERE goods_id LIKE 'BENCHO%'");
             db.exec("DELETE FROM new_stalk WHERE stalk_id = '期初' AND stalk_gid LIKE 'BENCHO%'");
         }});
    return list;
}

} // namespace bench
