// Goods taken at the fitness club: the stock row drawn on, the record with its stock-out line, the
// delete.
#include "frontdesk/club/consumption.h"

#include <QSqlQuery>

#include "common/db/like.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "frontdesk/club/club_sql.h"

namespace frontdesk::club {
namespace {

// Records goods a member takes at the club and moves the stock in step with them.
// recordConsumption picks a stock row, holds its balance, then writes the tbl_consume row, the
// new_goods line and the balance movement in one transaction. The line is tied to its consumption
// by this kind and the row's id, and deleteConsumptions uses the same pair to undo it. The
// remaining queries list and total the tbl_consume rows and share one column list.
const QString kKind = QStringLiteral("25");
const QString kConsumeColumns = QStringLiteral(
    "id, memcode, memname, goods_id, goods_code, goods_name, num, salemoney, summoney, saledate, "
    "person, ynsave");

// The warehouse condition of the till's goods search, over column `col`.
QString warehouseFilter(const QString& col, const SaleWarehouses& w, db::Params& p) {
    // The caller's query must not use the names w1 and w2 for parameters of its own, since they
    // are bound here.
    const QString w1 = w.first.trimmed(), w2 = w.second.trimmed();
    if (!w1.isEmpty() && !w2.isEmpty()) {
        p.insert("w1", w1);
        p.insert("w2", w2);
        // The parentheses keep the OR together; without them the second warehouse would match rows
        // of any goods.
        return QStringLiteral(" AND (") + col + QStringLiteral(" = :w1 OR ") + col +
               QStringLiteral(" = :w2)");
    }
    // One warehouse given, in either place, is bound as w1: first "" and second "B" searches B
    // alone.
    if (!w1.isEmpty() || !w2.isEmpty()) {
        p.insert("w1", w1.isEmpty() ? w2 : w1);
        return QStringLiteral(" AND ") + col + QStringLiteral(" = :w1");
    }
    // With neither given there is no condition, so stock in every warehouse counts.
    return {};
}

// Copies a stock column as text but keeps a null as a null of string type, so that NULL does not
// turn into an empty string in the new line or in the balance key.
QVariant nullable(const QVariantMap& row, const char* column) {
    const QVariant v = row.value(QString::fromLatin1(column));
    return v.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(v.toString());
}

} // namespace

QList<QVariantMap> offeredGoods(db::Db& db, const QString& code) {
    // DISTINCT covers the price too, so goods entered at two sale prices appear twice, once for
    // each price.
    return db.select(QStringLiteral("SELECT DISTINCT goods_id, goods_code, goods_name, goods_sale "
                                    "FROM new_goods WHERE sx = :sx AND goods_code LIKE :c") +
                         db::kLikeEscape + QStringLiteral(" ORDER BY goods_code, goods_id"),
                     {{"sx", QStringLiteral("健身")}, {"c", db::likePrefix(code.trimmed())}});
}

std::optional<StockRow> stockRow(db::Db& db, const QString& goodsId, const SaleWarehouses& w) {
    db::Params p{{"g", goodsId}};
    // One row is drawn on, never a sum: with 3 in one warehouse and 4 in another, 4 is the most
    // one consumption can take. The columns after store_num settle ties in a fixed order.
    const QString sql = QStringLiteral("SELECT * FROM store WHERE store_id = :g") +
                        warehouseFilter(QStringLiteral("store_warehouse"), w, p) +
                        QStringLiteral(" ORDER BY store_num DESC, store_warehouse, store_date, "
                                       "store_yxdate LIMIT 1");
    const QList<QVariantMap> rows = db.select(sql, p);
    if (rows.isEmpty())
        return std::nullopt;
    return StockRow{rows.first(), Money::fromVariant(rows.first().value("store_num"))};
}

std::optional<int> wholeQuantity(const QString& text) {
    const QString t = text.trimmed();
    // Zero is a valid quantity, and recordConsumption lets it through even for goods without
    // stock.
    if (t.isEmpty())
        return 0;
    // Nine digits always fit an int (999999999 is below 2147483647), so toInt cannot overflow.
    // Leading zeros count towards the nine.
    if (t.size() > 9)
        return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return t.toInt();
}

Money consumptionTotal(int quantity, const Money& price) {
    // The quantity is a bare count while units() already carries the money scale, so the product
    // needs no rescaling: 3 at 12.50 gives 37.50.
    return Money::fromUnits(price.units() * quantity);
}

ConsumeResult recordConsumption(db::Db& db, const Consumption& c, const SaleWarehouses& w) {
    ConsumeResult r;
    // The names and the quantity are checked before the transaction opens, so these refusals take
    // no lock and touch no table.
    if (c.memname.trimmed().isEmpty() || c.goodsName.trimmed().isEmpty()) {
        r.verdict = ConsumeVerdict::MissingNames;
        return r;
    }
    const std::optional<int> qty = wholeQuantity(c.quantity);
    if (!qty) {
        r.verdict = ConsumeVerdict::NotWhole;
        return r;
    }
    // Brings the count to Money's scale so that it can be compared with the stock, which is held
    // as Money.
    const Money quantity = Money::fromUnits(qint64(*qty) * Money::kScale);
    return db::unitOfWork(db, [&] {
        ConsumeResult out;
        // Rebuilds of the stock wait for this write, and it for them.
        if (db.engine() == db::Engine::PostgreSQL)
            db.exec(QStringLiteral("LOCK TABLE store_balance IN ROW EXCLUSIVE MODE"));
        // This read only chooses which stock row to draw on. Its quantity may be out of date by
        // the time the balance is held, so the decision below uses the held figure and not s->num.
        const std::optional<StockRow> s = stockRow(db, c.goodsId, w);
        if (s) {
            // The balance row locked and read again: a desk that took units
            // meanwhile has committed, and its take is counted here.
            const QVariant now =
                stock::holdKey(db, {c.goodsId, s->row.value("store_date"),
                                    s->row.value("store_yxdate"), s->row.value("store_warehouse")});
            // Taking exactly what is left is allowed: with 5 available, 5 passes and 6 is Short.
            // Both Short returns come before the first insert, so they leave nothing written.
            const Money available = Money::fromVariant(now);
            if (quantity > available) {
                out.verdict = ConsumeVerdict::Short;
                out.available = shortestText(available);
                return out;
            }
        } else if (*qty > 0) {
            // Without a stock row a positive quantity cannot be met. A quantity of 0 goes on and
            // is stored without a stock line.
            out.verdict = ConsumeVerdict::Short;
            out.available = QStringLiteral("0");
            return out;
        }
        // num and summoney are fixed at this moment; the lists and statistics read them back and
        // do not work them out again.
        db.insert(QStringLiteral("tbl_consume"),
                  {{"memcode", c.memcode.trimmed()},
                   {"memname", c.memname.trimmed()},
                   {"goods_id", c.goodsId},
                   {"goods_code", c.goodsCode.trimmed()},
                   {"goods_name", c.goodsName.trimmed()},
                   {"num", *qty},
                   {"salemoney", c.price.toVariant()},
                   {"summoney", consumptionTotal(*qty, c.price).toVariant()},
                   {"saledate", c.date.toString(QStringLiteral("yyyy-MM-dd"))},
                   {"person", c.person},
                   {"ynsave", QStringLiteral("否")}});
        // The id must be known before the stock line is written, because the line carries it as
        // voucher_id and deleteConsumptions finds the line by it.
        out.id = db.lastInsertId(QStringLiteral("tbl_consume"), QStringLiteral("id"));
        if (s) {
            const QVariantMap& row = s->row;
            // The description, cost price, dates and warehouse come from the stock row, and only
            // the sale price from the consumption. Both dates and the warehouse must match the key
            // held above, or the take would fall on another balance. goods_num is stored positive
            // while the movement below is negative: a take of 2 is a line of 2 and a movement of
            // -2.
            db.insert(
                QStringLiteral("new_goods"),
                {{"voucher_id", QString::number(out.id)},
                 {"voucher_kind", kKind},
                 {"goods_id", c.goodsId},
                 {"goods_code", nullable(row, "store_code")},
                 {"goods_name", nullable(row, "store_name")},
                 {"goods_kind", nullable(row, "store_kind")},
                 {"goods_brand", nullable(row, "store_brand")},
                 {"goods_unit", nullable(row, "store_unit")},
                 {"goods_stand", nullable(row, "store_stand")},
                 {"goods_num", quantity.toVariant()},
                 {"goods_price", row.value("store_price").isNull()
                                     ? QVariant(QMetaType::fromType<QString>())
                                     : Money::fromVariant(row.value("store_price")).toVariant()},
                 {"goods_sale", c.price.toVariant()},
                 {"goods_date", nullable(row, "store_date")},
                 {"goods_yxdate", nullable(row, "store_yxdate")},
                 {"goods_place", nullable(row, "store_place")},
                 {"warehouse", nullable(row, "store_warehouse")}});
            // The take marked as saved now, every time: a base adopted later
            // (an older count among them) knows it came after its snapshot.
            // Its one movement is added to its key when it counts now.
            stock::applyMovement(db,
                                 {{c.goodsId, nullable(row, "store_date"),
                                   nullable(row, "store_yxdate"), nullable(row, "store_warehouse")},
                                  (-quantity).toString(4),
                                  row.value("store_price").isNull()
                                      ? QVariant()
                                      : Money::fromVariant(row.value("store_price")).toVariant(),
                                  c.price.toVariant(),
                                  kKind,
                                  QString::number(out.id),
                                  c.date.toString(QStringLiteral("yyyy-MM-dd"))});
        }
        // The verdict still has its default, Saved, and id names the new row.
        return out;
    });
}

int deleteConsumptions(db::Db& db, const QList<qint64>& ids) {
    // One transaction spans the whole list, so an error on a later id also takes back the earlier
    // deletions.
    return db::unitOfWork(db, [&] {
        int n = 0;
        for (qint64 id : ids) {
            const QString vid = QString::number(id);
            // The line stops counting while its consumption row still exists.
            stock::applyDocument(db, kKind, vid, -1);
            // Kind and number are matched together, so a line of another kind with the same
            // voucher_id stays.
            db.exec(
                QStringLiteral("DELETE FROM new_goods WHERE voucher_kind = :k AND voucher_id = :v"),
                {{"k", kKind}, {"v", vid}});
            // An id that is already gone, or is listed twice, adds 0, so the result can be smaller
            // than the list.
            n += db.execAffected(QStringLiteral("DELETE FROM tbl_consume WHERE id = :id"),
                                 {{"id", id}});
        }
        return n;
    });
}

// The member code is always a condition here: a blank one is compared as empty text, whereas
// consumptionsOf would leave it out.
QList<QVariantMap> consumptionsOfDay(db::Db& db, const QString& memcode, const QDate& day) {
    return db.select(QStringLiteral("SELECT ") + kConsumeColumns +
                         QStringLiteral(" FROM tbl_consume WHERE memcode = :m AND saledate = :d "
                                        "ORDER BY id"),
                     {{"m", memcode.trimmed()}, {"d", day.toString(QStringLiteral("yyyy-MM-dd"))}});
}

QList<QVariantMap> consumptionsOf(db::Db& db, const QString& memcode, const QString& goodsCode) {
    QString sql = QStringLiteral("SELECT ") + kConsumeColumns +
                  QStringLiteral(" FROM tbl_consume WHERE 1 = 1");
    db::Params p;
    // With both codes blank no condition is added and the whole table is returned.
    addEqualConditions(sql, p, {{"memcode", memcode}, {"goods_code", goodsCode}});
    return db.select(sql + QStringLiteral(" ORDER BY id"), p);
}

ConsumptionStats consumptionStats(db::Db& db, const QDate& from, const QDate& to,
                                  const QString& memcode, const QString& goodsCode) {
    // The dates are bound in year-month-day form, the same form recordConsumption stores. A range
    // whose start lies after its end matches nothing.
    QString where = QStringLiteral(" FROM tbl_consume WHERE saledate >= :f AND saledate <= :t");
    db::Params p{{"f", from.toString(QStringLiteral("yyyy-MM-dd"))},
                 {"t", to.toString(QStringLiteral("yyyy-MM-dd"))}};
    addEqualConditions(where, p, {{"memcode", memcode}, {"goods_code", goodsCode}});
    ConsumptionStats s;
    s.rows = db.select(QStringLiteral("SELECT ") + kConsumeColumns + where +
                           QStringLiteral(" ORDER BY saledate, id"),
                       p);
    // The sums are taken from the rows just fetched, so they agree with the list shown beside
    // them. Without rows both texts stay empty and do not become "0".
    if (!s.rows.isEmpty()) {
        qint64 num = 0;
        Money total;
        // Quantities add up as whole numbers and amounts as Money, so no cents are lost: 2 for
        // 25.00 and 3 for 37.50 make 5 and 62.50.
        for (const QVariantMap& r : s.rows) {
            num += r.value("num").toLongLong();
            total += Money::fromVariant(r.value("summoney"));
        }
        s.quantity = QString::number(num);
        s.total = shortestText(total);
    }
    return s;
}

} // namespace frontdesk::club
