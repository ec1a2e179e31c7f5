// Keeps the stock balance in step with every write that moves stock.
#include "db/stock_balance.h"

#include <algorithm>

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

#include "common/base/money.h"
#include "common/db/db.h"
#include "common/db/in_list.h"
#include "common/platform/clock.h"

// The balance holds, per key, what the recount derives from the key's
// movements (the view store_moves): the sum of the quantities, the highest
// price of the incoming movements, the highest price and sale price of any,
// and how many movements there are. Adding movements is one upsert per key
// that adds the change and raises the highest prices. Taking movements away
// lowers each key's row by them while its highest prices stay (theirs were
// below the kept ones, or another movement reaches them); otherwise the key
// is recounted without them, since a highest price that goes can only be
// found again from what is left.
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
// The day of the save goes with the mark: the stock amount report puts a
// movement not dated, or dated after it, on that day.
void markSave(db::Db& db, const QString& kind, const QString& id) {
    db.exec(QStringLiteral("INSERT INTO stock_marks (src_kind, src_id, mark, saved_on) SELECT :k, "
                           ":i, COALESCE(MAX(mark), 0) + 1, :d FROM stock_marks WHERE 1 = 1 "
                           "ON CONFLICT (src_kind, src_id) DO UPDATE SET mark = excluded.mark, "
                           "saved_on = excluded.saved_on"),
            {{"k", kind},
             {"i", id},
             {"d", platform::clock().today().toString(QStringLiteral("yyyy-MM-dd"))}});
}

// Whether a movement dated `date` (NULL: not dated) and saved now counts
// under the base as store_moves reads it: under a marked base it does, as it
// is saved after the snapshot; under the date rule from the base day on.
const QString kCountsNow = QStringLiteral(
    "((SELECT MAX(b.stalk_mark) FROM new_stalking b WHERE TRIM(b.cg) = '*') IS NOT NULL OR %1 IS "
    "NULL OR %1 >= (SELECT COALESCE(MIN(b.stalk_date), '') FROM new_stalking b WHERE "
    "TRIM(b.cg) = '*'))");

// The kept quantity plus the added one as SUM adds them: a NULL adds nothing,
// and the sum stays NULL while both are.
const QString kAdd = QStringLiteral(
    "store_num = CASE WHEN excluded.store_num IS NULL THEN store_balance.store_num WHEN "
    "store_balance.store_num IS NULL THEN excluded.store_num ELSE ROUND(store_balance.store_num + "
    "excluded.store_num, 4) END, ");
const QString kRaise = larger("in_price") + ", " + larger("any_price") + ", " + larger("any_sale") +
                       QStringLiteral(", moves = store_balance.moves + excluded.moves");

// The balance's columns (store_pending has the same), each after `alias.`
// when one is given.
QString balanceColumns(const QString& alias = {}) {
    static const QStringList columns{"goods_id", "goods_date", "goods_yxdate", "warehouse",
                                     "nulls",    "store_num",  "in_price",     "any_price",
                                     "any_sale", "moves"};
    if (alias.isEmpty())
        return columns.join(", ");
    QStringList out;
    for (const QString& c : columns)
        out << alias + '.' + c;
    return out.join(", ");
}

// The terms that match the keys of table aliases `a` and `b` as the
// balance's unique key reads them (NULL as '' plus the NULL bits).
QString sameKey(const QString& a, const QString& b) {
    QString out = a + ".goods_id = " + b + ".goods_id";
    for (const char* c : {"goods_date", "goods_yxdate", "warehouse"})
        out += QStringLiteral(" AND COALESCE(%1.%3, '') = COALESCE(%2.%3, '')")
                   .arg(a, b, QLatin1String(c));
    return out + " AND " + a + ".nulls = " + b + ".nulls";
}

int nullsOf(const Key& k) {
    return (k.goodsDate.isNull() ? 1 : 0) + (k.goodsYxdate.isNull() ? 2 : 0) +
           (k.warehouse.isNull() ? 4 : 0);
}

// The terms that pick key `k` in table alias `a` as the balance's unique key
// reads it (NULL as '' plus the NULL bits), its values bound under `n`.
QString keyMatch(const QString& a, const Key& k, const QString& n, db::Params& p) {
    p.insert("g" + n, k.goodsId);
    p.insert("d" + n, k.goodsDate.isNull() ? QString() : k.goodsDate.toString());
    p.insert("y" + n, k.goodsYxdate.isNull() ? QString() : k.goodsYxdate.toString());
    p.insert("w" + n, k.warehouse.isNull() ? QString() : k.warehouse.toString());
    p.insert("n" + n, nullsOf(k));
    return a + ".goods_id = :g" + n + " AND COALESCE(" + a + ".goods_date, '') = :d" + n +
           " AND COALESCE(" + a + ".goods_yxdate, '') = :y" + n + " AND COALESCE(" + a +
           ".warehouse, '') = :w" + n + " AND " + a + ".nulls = :n" + n;
}

// Rows of store_balance's columns added up per key as the balance adds
// movements.
const QString kAddUp = QStringLiteral(
    "SELECT goods_id, goods_date, goods_yxdate, warehouse, nulls, ROUND(SUM(store_num), 4), "
    "MAX(in_price), MAX(any_price), MAX(any_sale), SUM(moves) FROM ");
const QString kAddUpGroup = QStringLiteral(
    " GROUP BY goods_id, goods_date, goods_yxdate, warehouse, nulls ORDER BY 1, 2, 3, 4 ");

// Adds the waiting changes of `key` (store_pending) into its row and deletes
// them, in one statement: the changes deleted are exactly those added. The
// caller holds the row, so no other writer adds them meanwhile; a change
// that a till adds while it runs is not yet committed, and waits for the
// next. Gives the row as changed (none: nothing was waiting). Only
// PostgreSQL keeps changes waiting (SQLite's write transaction holds the
// whole database, so no till ever finds a row held).
QList<QVariantMap> addWaiting(db::Db& db, const Key& key) {
    if (db.engine() != db::Engine::PostgreSQL)
        return {};
    db::Params p;
    return db.select(
        "WITH gone AS (DELETE FROM store_pending w WHERE " +
            keyMatch(QStringLiteral("w"), key, QStringLiteral("0"), p) + " RETURNING " +
            balanceColumns(QStringLiteral("w")) + ") " + kInsert + kAddUp + "gone" + kAddUpGroup +
            kConflict + QStringLiteral("DO UPDATE SET ") + kAdd + kRaise +
            QStringLiteral(" RETURNING store_num, in_price, any_price, any_sale, moves"),
        p);
}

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

Key keyOf(const QVariantMap& r) {
    return {r.value(QStringLiteral("goods_id")).toString(), r.value(QStringLiteral("goods_date")),
            r.value(QStringLiteral("goods_yxdate")), r.value(QStringLiteral("warehouse"))};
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
    db.select(
        QStringLiteral("SELECT moves FROM store_balance WHERE ") + b + db.dialect().forUpdate(), p);
    // Bills' changes waiting for the row are among the movements counted.
    if (db.engine() == db::Engine::PostgreSQL) {
        db::Params wk;
        db.exec("DELETE FROM store_pending w WHERE " +
                    keyMatch(QStringLiteral("w"), key, QStringLiteral("0"), wk),
                wk);
    }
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
    for (const QVariantMap& r : db.select(sql, p)) {
        const Key k = keyOf(r);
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
             QStringLiteral("SELECT DISTINCT m.goods_id AS goods_id, m.goods_date AS goods_date, "
                            "m.goods_yxdate AS goods_yxdate, m.warehouse AS warehouse FROM "
                            "store_moves m WHERE ") +
                 filter + QStringLiteral(" ORDER BY 1, 2, 3, 4"),
             p, keys);
}

// Whether a kept highest value stays when movements whose highest is `gone`
// stop counting: yes when they had none or theirs is below it; no when theirs
// is above it or the kept one is NULL (the row does not hold them: only a
// recount tells). Equal: `reach` is set, and another movement must reach it.
enum class Highest { Stays, Reach, Recount };
Highest highestAfter(const QVariant& kept, const QVariant& gone) {
    if (gone.isNull())
        return Highest::Stays;
    if (kept.isNull())
        return Highest::Recount;
    const Money k = Money::fromVariant(kept), g = Money::fromVariant(gone);
    return g < k ? Highest::Stays : g == k ? Highest::Reach : Highest::Recount;
}

// The movements picked by `filter` (they still count) taken away from their
// keys. Each key's row, locked first, is lowered by their quantity and count
// when what is left is known from the row alone; the key is recounted
// without them when a highest price may go with them, when the quantity
// left is zero (a sum of NULL quantities is NULL, not zero), or when nothing
// else counts on the key.
//
// On PostgreSQL the row is locked against the other writers of the row
// alone (FOR NO KEY UPDATE), not against the tills whose sales of the key
// wait beside it (store_pending), and it is read and lowered without their
// changes: those only add (a quantity, movements, higher prices), so the row
// lowered by the movements taken away, plus them, is the key's balance; a
// row that would be left without movements, or whose highest price the
// movements may take, is recounted, which counts them too. Only the
// recount, and so the deletion of a key, waits for those tills (FOR UPDATE,
// in recount()): tills keep selling a busy batch while a line of it is
// voided.
void takeAway(db::Db& db, const QString& filter, const db::Params& p) {
    const QList<QVariantMap> gone = db.select(
        QStringLiteral("SELECT m.goods_id AS goods_id, m.goods_date AS goods_date, m.goods_yxdate "
                       "AS goods_yxdate, m.warehouse AS warehouse, ROUND(SUM(m.qty), 4) AS q, "
                       "COUNT(*) AS n, MAX(CASE WHEN m.qty > 0 THEN m.price END) AS ip, "
                       "MAX(m.price) AS ap, MAX(m.sale) AS asale FROM store_moves m WHERE ") +
            filter + kGroup +
            QStringLiteral(" ORDER BY m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse"),
        p);
    for (const QVariantMap& g : gone) {
        const Key key = keyOf(g);
        db::Params kp;
        const QString b = keyFilter(QStringLiteral("store_balance"), key, kp);
        const QVariantMap kept =
            db.select(QStringLiteral("SELECT store_num, in_price, any_price, any_sale, moves FROM "
                                     "store_balance WHERE ") +
                          b + db.dialect().forNoKeyUpdate(),
                      kp)
                .value(0);
        const int n = g.value(QStringLiteral("n")).toInt();
        const int left = kept.isEmpty() ? -1 : kept.value(QStringLiteral("moves")).toInt() - n;
        // Nothing else counts on the key (or no row): the recount tells,
        // after the sales beside the row, and deletes the key if it is empty.
        bool lower = left > 0;
        QVariant num = kept.value(QStringLiteral("store_num"));
        const QVariant q = g.value(QStringLiteral("q"));
        if (lower && !q.isNull()) {
            const Money rest =
                num.isNull() ? Money() : Money::fromVariant(num) - Money::fromVariant(q);
            lower = !num.isNull() && rest != Money();
            num = rest.toString(4);
        }
        // The highest prices: kept column, the gone movements' column, and
        // the condition another movement of the key meets to reach it.
        struct Column {
            const char *kept, *gone, *reach;
        };
        static const Column columns[] = {
            {"in_price", "ip",
             "m.qty > 0 AND ROUND(m.price, 4) >= ROUND(CAST(:x0 AS NUMERIC(19,4)), 4)"},
            {"any_price", "ap", "ROUND(m.price, 4) >= ROUND(CAST(:x1 AS NUMERIC(19,4)), 4)"},
            {"any_sale", "asale", "ROUND(m.sale, 4) >= ROUND(CAST(:x2 AS NUMERIC(19,4)), 4)"}};
        // The columns whose highest another movement of the key must reach.
        QList<int> reach;
        for (int i = 0; lower && i < 3; ++i) {
            switch (highestAfter(kept.value(QLatin1String(columns[i].kept)),
                                 g.value(QLatin1String(columns[i].gone)))) {
            case Highest::Stays:
                break;
            case Highest::Recount:
                lower = false;
                break;
            case Highest::Reach:
                reach << i;
                break;
            }
        }
        // Looked for kind by kind, the kind written into each statement (each
        // is planned for that kind's part of store_moves alone), the stock
        // base first: most keys' highest prices are already in it. A kind
        // missing from the list only costs a recount.
        static const char* const kinds[] = {"stalk", "3",  "",   "4",  "5",  "6",  "7", "8",
                                            "9",     "10", "12", "14", "24", "25", "26"};
        // The key's row is locked meanwhile. PostgreSQL plans a kept
        // statement anew for its values on its first five runs, and planning
        // the view takes milliseconds; these lookups take the plan made once
        // for any values (the one the server would go on with afterwards).
        const bool generic = lower && !reach.isEmpty() && db.engine() == db::Engine::PostgreSQL;
        if (generic)
            db.exec(QStringLiteral("SET LOCAL plan_cache_mode = force_generic_plan"));
        for (const char* kind : kinds) {
            if (!lower || reach.isEmpty())
                break;
            db::Params rp = p;
            const QString others = keyFilter(QStringLiteral("m"), key, rp) +
                                   QStringLiteral(" AND m.src_kind = '") + QLatin1String(kind) +
                                   QStringLiteral("' AND NOT (") + filter + QStringLiteral(")");
            QStringList found;
            for (int i : reach) {
                found << QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM store_moves m WHERE ") +
                             others + QStringLiteral(" AND ") + QLatin1String(columns[i].reach) +
                             QStringLiteral(") THEN 1 ELSE 0 END AS r") + QString::number(i);
                rp.insert(
                    QStringLiteral("x") + QString::number(i),
                    Money::fromVariant(kept.value(QLatin1String(columns[i].kept))).toString(4));
            }
            const QVariantMap r =
                db.select(QStringLiteral("SELECT ") + found.join(", "), rp).value(0);
            reach.removeIf([&](int i) {
                return r.value(QStringLiteral("r") + QString::number(i)).toInt() == 1;
            });
        }
        if (generic)
            db.exec(QStringLiteral("SET LOCAL plan_cache_mode = DEFAULT"));
        if (!reach.isEmpty())
            lower = false;
        if (!lower) {
            recount(db, key, filter, p);
            continue;
        }
        kp.insert(QStringLiteral("q"),
                  num.isNull() ? QVariant(QMetaType::fromType<QString>()) : num.toString());
        kp.insert(QStringLiteral("n"), n);
        db.exec(QStringLiteral("UPDATE store_balance SET store_num = ROUND(CAST(:q AS "
                               "NUMERIC(19,4)), 4), moves = moves - :n WHERE ") +
                    b,
                kp);
    }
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
        takeAway(db, filter, p);
    }
}

const QString kDocument = QStringLiteral("m.src_kind = :sk AND m.src_id = :si");

// The movements of one document. A kind of digits (they come from code) is
// written into the text, so that each engine plans and reads only that
// kind's part of store_moves; the connection keeps the statement prepared.
QString documentFilter(const QString& kind, db::Params& p) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    if (digits.match(kind).hasMatch())
        return QStringLiteral("m.src_kind = '") + kind + QStringLiteral("' AND m.src_id = :si");
    p.insert(QStringLiteral("sk"), kind);
    return kDocument;
}

// Kinds whose lines move no stock: orders, purchase returns, price
// adjustments (db/schema/STOCK.md).
bool movesNothing(const QString& kind) {
    return kind == QStringLiteral("1") || kind == QStringLiteral("2") ||
           kind == QStringLiteral("11");
}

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

void applyDocument(db::Db& db, const QString& kind, const QString& id, int sign, Saved saved) {
    if (movesNothing(kind)) {
        // Still the writer's first statement on the balance, in its order.
        enter(db);
        return;
    }
    const Marked document{kind, id};
    db::Params p{{"si", id}};
    const QString filter = documentFilter(kind, p);
    apply(db, filter, p, sign, saved == Saved::Now ? &document : nullptr);
}

void markAsSavedWith(db::Db& db, const QString& kind, const QString& id, const QString& fromKind,
                     const QString& fromId) {
    enter(db);
    db.exec(QStringLiteral("DELETE FROM stock_marks WHERE src_kind = :k AND src_id = :i"),
            {{"k", kind}, {"i", id}});
    db.exec(QStringLiteral("INSERT INTO stock_marks (src_kind, src_id, mark, saved_on) SELECT :k, "
                           ":i, mark, saved_on FROM stock_marks WHERE src_kind = :fk AND src_id = "
                           ":fi"),
            {{"k", kind}, {"i", id}, {"fk", fromKind}, {"fi", fromId}});
}

void applyBill(db::Db& db, const QString& saleid, int sign) {
    enter(db);
    // The bill's lines, from the line index by the bill's number.
    QStringList lsids;
    for (const QVariantMap& r :
         db.select(QStringLiteral("SELECT lsid FROM tbl_salevoumx WHERE saleid = :s ORDER BY lsid"),
                   {{"s", saleid}}))
        lsids << r.value(QStringLiteral("lsid")).toString();
    if (sign > 0) {
        markSave(db, QStringLiteral("24"), saleid);
        if (lsids.isEmpty())
            return;
        // The till's save: the goods rows of the bill's lines, found by their
        // line numbers (so every engine reads them from the goods index
        // whatever its statistics say), dated by the bill as store_moves
        // dates them, added per key, keys in one order.
        db::Params p{{"s", saleid}};
        const QString lines = db::inList(QStringLiteral("m.voucher_id"), lsids, p);
        const QString change =
            QStringLiteral("SELECT m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse, ") +
            kNulls +
            QStringLiteral(
                " AS nulls, ROUND(SUM(-m.goods_num), 4) AS q, MAX(CASE WHEN -m.goods_num > 0 "
                "THEN m.goods_price END) AS ip, MAX(m.goods_price) AS ap, MAX(m.goods_sale) AS "
                "asale, COUNT(*) AS n FROM new_goods m JOIN tbl_salevou v ON v.saleid = :s "
                "WHERE m.voucher_kind = '24' AND ") +
            lines + QStringLiteral(" AND ") + kCountsNow.arg(QStringLiteral("v.saledate")) +
            kGroup +
            QStringLiteral(" ORDER BY m.goods_id, m.goods_date, m.goods_yxdate, m.warehouse");
        if (db.engine() != db::Engine::PostgreSQL) {
            // The write transaction holds the whole database: one statement.
            db.exec(kInsert + change + " " + kConflict + QStringLiteral("DO UPDATE SET ") + kAdd +
                        kRaise,
                    p);
            return;
        }
        // Other tills selling the same goods would wait for a key's row until
        // this save commits, and a save that sells two busy goods would hold
        // one while it queues for the other. So each key's row is taken only
        // when no other till holds it (hold 1; a key without a row is created
        // by this save); a row another till holds is kept from being deleted
        // until the commit (hold 2) and the change waits in store_pending. A
        // key's row is held by the rule above only against the writers that
        // delete it or count it again (a void, a recount), which take it
        // wholly: they are waited for, key by key in the keys' order, as they
        // take the keys in that order too.
        static const QString row = "FROM store_balance b WHERE " + sameKey("b", "c") + " ";
        static const QString waitingOfHeld = "USING h WHERE h.hold = 1 AND " + sameKey("w", "h") +
                                             " RETURNING " + balanceColumns("w");
        // One statement: the keys' rows taken or kept (in the keys' order),
        // the waiting changes of the rows taken added into them with this
        // bill's, and this bill's changes to the rows kept left waiting.
        const QString bill = QStringLiteral("SELECT goods_id, goods_date, goods_yxdate, warehouse, "
                                            "nulls, q, ip, ap, asale, n FROM h ");
        db.execAffected(
            "WITH c AS MATERIALIZED (" + change +
                "), h AS MATERIALIZED (SELECT c.*, COALESCE((SELECT 1 " + row +
                "FOR NO KEY UPDATE SKIP LOCKED), (SELECT 2 " + row +
                "FOR KEY SHARE), 1) AS hold FROM c), gone AS (DELETE FROM store_pending w " +
                waitingOfHeld + "), added AS (SELECT * FROM gone UNION ALL " + bill +
                "WHERE hold = 1), taken AS (" + kInsert + kAddUp + "added" + kAddUpGroup +
                kConflict + QStringLiteral("DO UPDATE SET ") + kAdd + kRaise +
                " RETURNING 1) INSERT INTO store_pending (" + balanceColumns() + ") " + bill +
                "WHERE hold = 2",
            p);
        return;
    }
    if (sign < 0) {
        // Every key of the bill counted again without any of its lines.
        QList<Key> keys;
        for (const QString& l : lsids)
            collectKeys(db, QStringLiteral("m.src_kind = '24' AND m.src_line = :sl"), {{"sl", l}},
                        keys);
        const db::Params bill{{"sk", QStringLiteral("24")}, {"si", saleid}};
        for (const Key& k : keys)
            recount(db, k, kDocument, bill);
    }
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
    db.exec(QStringLiteral("DELETE FROM store_pending"));
    db.exec(QStringLiteral("DELETE FROM store_balance"));
    db.exec(kInsert + kAggregate + QStringLiteral("1 = 1") + kGroup);
}

void applyMovement(db::Db& db, const Movement& m) {
    enter(db);
    if (!m.srcKind.isEmpty())
        markSave(db, m.srcKind, m.srcId);
    if (!db.scalar(QStringLiteral("SELECT CASE WHEN ") +
                       kCountsNow.arg(QStringLiteral("CAST(:md AS VARCHAR(19))")) +
                       QStringLiteral(" THEN 1 ELSE 0 END"),
                   {{"md", m.date.isNull() ? QVariant(QMetaType::fromType<QString>())
                                           : QVariant(m.date.toString())}})
             .toInt())
        return;
    const Key& k = m.key;
    auto text = [](const QVariant& v) {
        return v.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(v.toString());
    };
    auto money = [](const QVariant& v) {
        return v.isNull() ? QVariant(QMetaType::fromType<QString>())
                          : Money::fromVariant(v).toVariant();
    };
    const bool in = !m.quantity.isEmpty() && Money::fromString(m.quantity) > Money();
    db.exec(kInsert +
                QStringLiteral("VALUES (:g, :d, :y, :w, :n, ROUND(CAST(:q AS NUMERIC(19,4)), 4), "
                               "CAST(:ip AS NUMERIC(19,4)), CAST(:p AS NUMERIC(19,4)), "
                               "CAST(:s AS NUMERIC(19,4)), 1) ") +
                kConflict + QStringLiteral("DO UPDATE SET ") + kAdd + kRaise,
            {{"g", k.goodsId},
             {"d", text(k.goodsDate)},
             {"y", text(k.goodsYxdate)},
             {"w", text(k.warehouse)},
             {"n", nullsOf(k)},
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

QVariant holdKey(db::Db& db, const Key& key) {
    enter(db);
    db::Params p;
    const QString b = keyFilter(QStringLiteral("store_balance"), key, p);
    const QList<QVariantMap> row = db.select(
        QStringLiteral("SELECT store_num FROM store_balance WHERE ") + b + db.dialect().forUpdate(),
        p);
    if (row.isEmpty())
        return {};
    const QList<QVariantMap> now = addWaiting(db, key);
    return (now.isEmpty() ? row : now).first().value(QStringLiteral("store_num"));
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
    // The balance as it stands; a database from before bills' changes could
    // wait (checked before its upgrade) has its rows alone.
    const QString source = db.columns(QStringLiteral("store_pending")).isEmpty()
                               ? QStringLiteral("store_balance")
                               : QStringLiteral("store_kept");
    QSqlQuery kept =
        db.exec(QStringLiteral("SELECT ") + cols +
                QStringLiteral("store_num, in_price, any_price, any_sale, moves FROM ") + source);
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
