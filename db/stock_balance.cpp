// Keeps the stock balance in step with every write that moves stock.
#include "db/stock_balance.h"

#include <algorithm>

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

#include "common/base/money.h"
#include "common/db/db.h"

// The balance holds, per key, what the recount derives from the key's
// movements (the view store_moves): the sum of the quantities, the highest
// price of the incoming movements, the highest price and sale price of any,
// and how many movements there are. Adding movements is one upsert per key
// that adds the change and raises the highest prices; taking movements away
// recounts their keys without them, since a highest price can only be found
// again from what is left.
namespace stock {
namespace {

// The balance's unique key (ux_store_balance_key) as the upsert names it.
const QString kConflict =
    QStringLiteral("ON CONFLICT (goods_id, COALESCE(goods_date, ''), COALESCE(goods_yxdate, ''), "
                   "COALESCE(warehouse, ''), nulls) ");

// The bits of the key columns that are NULL, over movements `m`.
const QString kNulls = QStringLiteral("CASE WHEN m.goods_date IS NULL THEN 1 ELSE 0 END + "
                                      "CASE WHEN m.goods_yxdate IS NULL THEN 2 ELSE 0 END + "
                                      "CASE WHEN m.warehouse IS NULL THEN 4 ELSE 0 END");

// The columns of a balance row from the movements `m` of each key.
const QString kAggregate =
    QStringLiteral("SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, ") + kNulls +
    QStringLiteral(", ROUND(SUM(m.qty), 4), MAX(CASE WHEN m.qty > 0 THEN m.price END), "
                   "MAX(m.price), MAX(m.sale), COUNT(*) FROM store_moves m WHERE ");
const QString kGroup =
    QStringLiteral(" GROUP BY m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse");
const QString kInsert = QStringLiteral(
    "INSERT INTO store_balance (goods_id, goods_date, goods_yxdate, warehouse, nulls, store_num, "
    "in_price, any_price, any_sale, moves) ");

// The larger of the kept value and the added one; NULL counts as no value.
// (A CASE, which both engines read alike: SQLite's two-argument MAX gives NULL
// when either side is NULL, PostgreSQL's GREATEST skips it.)
QString larger(const QString& column) {
    const QString kept = "store_balance." + column, added = "excluded." + column;
    return column + " = CASE WHEN " + added + " IS NULL THEN " + kept + " WHEN " + kept +
           " IS NULL OR " + added + " > " + kept + " THEN " + added + " ELSE " + kept + " END";
}

// Every writer's first statement on the balance. On PostgreSQL it waits for a
// rebuild that holds the balance (EXCLUSIVE) and then keeps rebuilds out
// until the writer commits, so that what the writer reads afterwards (the
// base date among it) is what it commits against. SQLite's write transaction
// holds the whole database already.
void enter(db::Db& db) {
    db.requireTransaction();
    if (db.engine() == db::Engine::PostgreSQL)
        db.exec(QStringLiteral("LOCK TABLE store_balance IN ROW EXCLUSIVE MODE"));
}

// Marks the document whose movements start to count with the next save
// order: one above every mark handed out so far. Called after the writer's
// first balance statement, so a snapshot (which holds the balance
// exclusively while it takes its own mark) is either before every movement
// it did not see, or after every movement it saw. Writers that run at the
// same time may share a mark; only the order against snapshots matters.
void markSave(db::Db& db, const QString& kind, const QString& id) {
    db.exec(QStringLiteral("INSERT INTO stock_marks (src_kind, src_id, mark) SELECT :k, :i, "
                           "COALESCE(MAX(mark), 0) + 1 FROM stock_marks WHERE 1 = 1 "
                           "ON CONFLICT (src_kind, src_id) DO UPDATE SET mark = excluded.mark"),
            {{"k", kind}, {"i", id}});
}

// The kept quantity plus the added one as SUM adds them: a NULL adds nothing,
// and the sum stays NULL while both are.
const QString kAdd = QStringLiteral(
    "store_num = CASE WHEN excluded.store_num IS NULL THEN store_balance.store_num WHEN "
    "store_balance.store_num IS NULL THEN excluded.store_num ELSE ROUND(store_balance.store_num + "
    "excluded.store_num, 4) END, ");
const QString kRaise = larger("in_price") + ", " + larger("any_price") + ", " + larger("any_sale") +
                       QStringLiteral(", moves = store_balance.moves + excluded.moves");

// The movements picked by `filter` (over store_moves m) added to their keys.
void addMoves(db::Db& db, const QString& filter, const db::Params& p) {
    // Keys in one order, so that two writers of the same goods take their
    // row locks in the same order.
    db.exec(kInsert + kAggregate + filter + kGroup +
                QStringLiteral(" ORDER BY m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse ") +
                kConflict + QStringLiteral("DO UPDATE SET ") + kAdd + kRaise,
            p);
}

Key keyOf(const QSqlQuery& q) {
    return {q.value(0).toString(), db::columnValue(q, 1), db::columnValue(q, 2),
            db::columnValue(q, 3)};
}

// "column = :p" or "column IS NULL" for one key column; the text comes from
// here, the value is bound.
void match(QStringList& terms, db::Params& p, const QString& column, const QString& name,
           const QVariant& v) {
    if (v.isNull()) {
        terms << column + " IS NULL";
    } else {
        terms << column + " = :" + name;
        p.insert(name, v.toString());
    }
}

// The terms that pick one key in table alias `a`, with their parameters.
QString keyFilter(const QString& a, const Key& k, db::Params& p) {
    QStringList terms;
    terms << a + ".goods_id = :kg";
    p.insert("kg", k.goodsId);
    match(terms, p, a + ".goods_date", "kd", k.goodsDate);
    match(terms, p, a + ".goods_yxdate", "ky", k.goodsYxdate);
    match(terms, p, a + ".warehouse", "kw", k.warehouse);
    return terms.join(" AND ");
}

// Recounts one key from its movements, leaving out those `without` picks
// (over store_moves m; empty: none). Its row is locked first: on PostgreSQL
// a row that another workstation raised meanwhile is then read with that
// movement committed, instead of being overwritten by a total missing it.
void recount(db::Db& db, const Key& key, const QString& without, const db::Params& wp) {
    db::Params p;
    const QString b = keyFilter(QStringLiteral("store_balance"), key, p);
    db.exec(QStringLiteral("SELECT moves FROM store_balance WHERE ") + b + db.dialect().forUpdate(),
            p);
    db::Params mp = wp;
    QString filter = keyFilter(QStringLiteral("m"), key, mp);
    if (!without.isEmpty())
        filter += " AND NOT (" + without + ")";
    // No movement left: the key disappears, as it does from the recount.
    if (db.execAffected(kInsert + kAggregate + filter + kGroup + " " + kConflict +
                            QStringLiteral("DO UPDATE SET store_num = excluded.store_num, in_price "
                                           "= excluded.in_price, any_price = excluded.any_price, "
                                           "any_sale = excluded.any_sale, moves = excluded.moves"),
                        mp) == 0)
        db.exec(QStringLiteral("DELETE FROM store_balance WHERE ") + b, p);
}

// The keys a query of four key columns gives, added to `keys` once each.
void readKeys(db::Db& db, const QString& sql, const db::Params& p, QList<Key>& keys) {
    QSqlQuery q = db.exec(sql, p);
    while (q.next()) {
        const Key k = keyOf(q);
        if (std::none_of(keys.begin(), keys.end(), [&](const Key& o) {
                return o.goodsId == k.goodsId && o.goodsDate == k.goodsDate &&
                       o.goodsYxdate == k.goodsYxdate && o.warehouse == k.warehouse;
            }))
            keys << k;
    }
}

// The keys of the movements `filter` picks.
void collectKeys(db::Db& db, const QString& filter, const db::Params& p, QList<Key>& keys) {
    readKeys(db,
             QStringLiteral("SELECT DISTINCT m.goods_id, m.goods_date, m.goods_yxdate, "
                            "m.warehouse FROM store_moves m WHERE ") +
                 filter + QStringLiteral(" ORDER BY 1, 2, 3, 4"),
             p, keys);
}

// A document whose movements are added: marked before they count.
struct Marked {
    QString kind, id;
};

// The movements picked by `filter` added (+1) or taken away (-1); added
// ones of a document are marked first under it.
void apply(db::Db& db, const QString& filter, const db::Params& p, int sign,
           const Marked* document = nullptr) {
    enter(db);
    if (sign > 0) {
        // The opening lines ("期初", no kind) count only without a base: no mark.
        if (document && !document->kind.isEmpty())
            markSave(db, document->kind, document->id);
        addMoves(db, filter, p);
    } else if (sign < 0) {
        QList<Key> keys;
        collectKeys(db, filter, p, keys);
        for (const Key& k : keys)
            recount(db, k, filter, p);
    }
}

const QString kDocument = QStringLiteral("m.src_kind = :sk AND m.src_id = :si");
const QString kBillLine = QStringLiteral("m.src_kind = '24' AND m.src_line = :sl");

QString valueText(const QVariant& v) {
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

// A balance or recount row as text, its money columns exact.
QString rowText(const QSqlQuery& q, int from) {
    QStringList parts;
    for (int i = from; i < from + 4; ++i) {
        const QVariant v = db::columnValue(q, i);
        parts << (v.isNull() ? QStringLiteral("NULL") : Money::fromVariant(v).toString(4));
    }
    parts << q.value(from + 4).toString();
    return QStringLiteral("num %1, in %2, price %3, sale %4, moves %5")
        .arg(parts[0], parts[1], parts[2], parts[3], parts[4]);
}

QString keyId(const Key& k) {
    auto part = [](const QVariant& v) {
        return v.isNull() ? QStringLiteral("\x01") : v.toString();
    };
    return k.goodsId + '\x02' + part(k.goodsDate) + '\x02' + part(k.goodsYxdate) + '\x02' +
           part(k.warehouse);
}

} // namespace

QString Key::text() const {
    return QStringList{goodsId, valueText(goodsDate), valueText(goodsYxdate), valueText(warehouse)}
        .join(QStringLiteral(" | "));
}

void applyDocument(db::Db& db, const QString& kind, const QString& id, int sign) {
    const Marked document{kind, id};
    apply(db, kDocument, {{"sk", kind}, {"si", id}}, sign, &document);
    // A wholesale return stops its re-issued wholesale ("…新") from counting.
    if (kind == QStringLiteral("6") && sign > 0) {
        const QVariant w =
            db.scalar(QStringLiteral("SELECT wholesale_id FROM new_preject WHERE preject_id = :id"),
                      {{"id", id}});
        if (!w.isNull() && !w.toString().isEmpty())
            recomputeDocument(db, QStringLiteral("5"), w.toString() + QStringLiteral("新"));
    }
}

void applyBill(db::Db& db, const QString& saleid, int sign) {
    enter(db);
    if (sign > 0) {
        markSave(db, QStringLiteral("24"), saleid);
        // The till's save: the bill's goods rows read straight from the bill,
        // dated by it as store_moves dates them, each added as one movement.
        QList<Movement> moves;
        QSqlQuery q = db.exec(
            QStringLiteral(
                "SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, m.goods_num, "
                "m.goods_price, m.goods_sale FROM tbl_salevou v JOIN tbl_salevoumx x ON x.saleid "
                "= v.saleid JOIN new_goods m ON m.voucher_kind = '24' AND m.voucher_id = x.lsid "
                "WHERE v.saleid = :s AND (v.saledate >= (SELECT COALESCE(MIN(b.stalk_date), '') "
                "FROM new_stalking b WHERE TRIM(b.cg) = '*') OR v.saledate IS NULL) "
                "ORDER BY m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse"),
            {{"s", saleid}});
        while (q.next()) {
            const QVariant num = db::columnValue(q, 4);
            moves << Movement{keyOf(q),
                              num.isNull() ? QString() : (-Money::fromVariant(num)).toString(4),
                              db::columnValue(q, 5), db::columnValue(q, 6)};
        }
        for (const Movement& m : moves)
            applyMovement(db, m);
        return;
    }
    // The bill's lines one by one: the movements are found from the line
    // indexes by the line's number.
    QStringList lsids;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT lsid FROM tbl_salevoumx WHERE saleid = :s ORDER BY lsid"),
                {{"s", saleid}});
    while (q.next())
        lsids << q.value(0).toString();
    if (sign < 0) {
        // Every key of the bill counted again without any of its lines.
        QList<Key> keys;
        for (const QString& l : lsids)
            collectKeys(db, kBillLine, {{"sl", l}}, keys);
        const db::Params bill{{"sk", QStringLiteral("24")}, {"si", saleid}};
        for (const Key& k : keys)
            recount(db, k, kDocument, bill);
    }
}

void applyBillLine(db::Db& db, const QString& lsid, int sign) {
    apply(db, kBillLine, {{"sl", lsid}}, sign);
}

void holdBalance(db::Db& db) {
    db.requireTransaction();
    // Writers wait until the transaction commits; readers go on reading the
    // balance as it was. SQLite's write transaction holds the whole database.
    if (db.engine() == db::Engine::PostgreSQL)
        db.exec(QStringLiteral("LOCK TABLE store_balance IN EXCLUSIVE MODE"));
}

qint64 markSnapshot(db::Db& db, const QString& number) {
    holdBalance(db);
    markSave(db, QStringLiteral("stalk"), number);
    return db
        .scalar(
            QStringLiteral("SELECT mark FROM stock_marks WHERE src_kind = 'stalk' AND src_id = :n"),
            {{"n", number}})
        .toLongLong();
}

void rebuild(db::Db& db) {
    holdBalance(db);
    db.exec(QStringLiteral("DELETE FROM store_balance"));
    db.exec(kInsert + kAggregate + QStringLiteral("1 = 1") + kGroup);
}

void applyMovement(db::Db& db, const Movement& m) {
    enter(db);
    if (!m.srcKind.isEmpty())
        markSave(db, m.srcKind, m.srcId);
    const Key& k = m.key;
    auto text = [](const QVariant& v) {
        return v.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(v.toString());
    };
    auto money = [](const QVariant& v) {
        return v.isNull() ? QVariant(QMetaType::fromType<QString>())
                          : Money::fromVariant(v).toVariant();
    };
    const bool in = !m.quantity.isEmpty() && Money::fromString(m.quantity) > Money();
    const int nulls = (k.goodsDate.isNull() ? 1 : 0) + (k.goodsYxdate.isNull() ? 2 : 0) +
                      (k.warehouse.isNull() ? 4 : 0);
    db.exec(kInsert +
                QStringLiteral("VALUES (:g, :d, :y, :w, :n, ROUND(CAST(:q AS NUMERIC(19,4)), 4), "
                               "CAST(:ip AS NUMERIC(19,4)), CAST(:p AS NUMERIC(19,4)), "
                               "CAST(:s AS NUMERIC(19,4)), 1) ") +
                kConflict + QStringLiteral("DO UPDATE SET ") + kAdd + kRaise,
            {{"g", k.goodsId},
             {"d", text(k.goodsDate)},
             {"y", text(k.goodsYxdate)},
             {"w", text(k.warehouse)},
             {"n", nulls},
             {"q", m.quantity.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                        : QVariant(m.quantity)},
             {"ip", in ? money(m.price) : QVariant(QMetaType::fromType<QString>())},
             {"p", money(m.price)},
             {"s", money(m.sale)}});
}

void recomputeKey(db::Db& db, const Key& key) {
    enter(db);
    recount(db, key, {}, {});
}

void recomputeDocument(db::Db& db, const QString& kind, const QString& id) {
    enter(db);
    QList<Key> keys;
    const db::Params p{{"k", kind}, {"id", id}};
    readKeys(db,
             QStringLiteral("SELECT DISTINCT goods_id, goods_date, goods_yxdate, warehouse FROM "
                            "new_goods WHERE voucher_kind = :k AND voucher_id = :id "
                            "ORDER BY 1, 2, 3, 4"),
             p, keys);
    // A transfer's lines also leave the header's source warehouse.
    if (kind == QStringLiteral("10"))
        readKeys(db,
                 QStringLiteral("SELECT DISTINCT m.goods_id, m.goods_date, m.goods_yxdate, "
                                "h.allcate_outstr FROM new_goods m JOIN new_allcate h ON "
                                "h.allcate_id = m.voucher_id WHERE m.voucher_kind = :k AND "
                                "m.voucher_id = :id ORDER BY 1, 2, 3, 4"),
                 p, keys);
    for (const Key& k : keys)
        recount(db, k, {}, {});
}

QList<Difference> differences(db::Db& db) {
    const QString cols = QStringLiteral("goods_id, goods_date, goods_yxdate, warehouse, ");
    QHash<QString, Difference> byKey;
    QStringList order;
    QSqlQuery kept = db.exec(
        QStringLiteral("SELECT ") + cols +
        QStringLiteral("store_num, in_price, any_price, any_sale, moves FROM store_balance"));
    while (kept.next()) {
        Difference d{keyOf(kept), rowText(kept, 4), QStringLiteral("-")};
        const QString id = keyId(d.key);
        if (byKey.contains(id))
            d.kept = byKey.value(id).kept + QStringLiteral("; twice: ") + d.kept;
        else
            order << id;
        byKey.insert(id, d);
    }
    QSqlQuery counted = db.exec(kAggregate + QStringLiteral("1 = 1") + kGroup);
    while (counted.next()) {
        const Key k = keyOf(counted);
        const QString id = keyId(k);
        // The aggregate's columns: the key, nulls, then the five values.
        const QString r = rowText(counted, 5);
        auto it = byKey.find(id);
        if (it == byKey.end()) {
            order << id;
            byKey.insert(id, {k, QStringLiteral("-"), r});
        } else if (it->kept == r) {
            byKey.erase(it);
        } else {
            it->recount = r;
        }
    }
    QList<Difference> out;
    for (const QString& id : order)
        if (byKey.contains(id))
            out << byKey.value(id);
    return out;
}

} // namespace stock
