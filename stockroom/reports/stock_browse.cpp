// The stock browse: the stock list with its filter and the totals of each goods kind.
#include "stockroom/reports/stock_browse.h"

#include "common/db/like.h"

#include <QMap>
#include <QSqlQuery>
#include <QStringList>

#include "common/db/dataset.h"

namespace stockroom {

namespace {

const QString kStockColumns = QStringLiteral(
    "store_id AS \"货品编号\", store_code AS \"货品代码\", store_name AS \"货品名称\", "
    "store_kind AS \"种类\", store_stand AS \"规格\", store_brand AS \"品牌\", "
    "store_num AS \"数量\", store_unit AS \"单位\", store_sale AS \"售价\", "
    "store_place AS \"产地\", store_warehouse AS \"仓库\", store_date AS \"生产日期\", "
    "store_yxdate AS \"有效期至\", store_price");

QString whereOf(const StockConditions* c, db::Params& params) {
    if (!c)
        return {};
    QStringList where;
    auto add = [&](const QString& text, const QString& sql, const QString& param,
                   const QString& value) {
        if (text.isEmpty())
            return;
        where << sql;
        params.insert(param, value);
    };
    add(c->id, QStringLiteral("store_id = :sid"), QStringLiteral("sid"), c->id.trimmed());
    add(c->code, QStringLiteral("store_code LIKE :scode") + db::kLikeEscape,
        QStringLiteral("scode"), db::likePrefix(c->code.trimmed()));
    add(c->name, QStringLiteral("store_name LIKE :sname") + db::kLikeEscape,
        QStringLiteral("sname"), db::likeContains(c->name.trimmed()));
    add(c->kind, QStringLiteral("store_kind = :skind"), QStringLiteral("skind"), c->kind);
    add(c->warehouse, QStringLiteral("store_warehouse = :shouse"), QStringLiteral("shouse"),
        c->warehouse);
    add(c->brand, QStringLiteral("store_brand = :sbrand"), QStringLiteral("sbrand"), c->brand);
    return where.isEmpty() ? QString() : " WHERE " + where.join(" AND ");
}

} // namespace

BoundSql stockListQuery(const StockConditions* conditions) {
    BoundSql out;
    out.sql = "SELECT " + kStockColumns + " FROM store" + whereOf(conditions, out.params) +
              // By the columns the list shows, which order every stock row
              // apart, so that a batch goes on after the last row read.
              " ORDER BY \"货品编号\", \"仓库\", \"生产日期\", \"有效期至\"";
    return out;
}

Money exactProduct(const Money& quantity, const Money& price) {
    const __int128 p = __int128(quantity.units()) * price.units();
    const __int128 half = Money::kScale / 2;
    const __int128 q = p >= 0 ? (p + half) / Money::kScale : -((-p + half) / Money::kScale);
    return Money::fromUnits(int64_t(q));
}

namespace {
// Kinds in the order of their text, the same on both engines (a row without
// a kind is a group with an empty name, first).
void addRow(QMap<QString, KindTotal>& groups, const QVariant& kindValue, const QVariant& num,
            const QVariant& price, const QVariant& sale) {
    const QString kind = kindValue.toString();
    KindTotal& k = groups[kind];
    k.kind = kind;
    const Money n = Money::fromVariant(num);
    k.sale += exactProduct(n, Money::fromVariant(sale));
    k.price += exactProduct(n, Money::fromVariant(price));
}
} // namespace

QList<KindTotal> stockKindTotals(db::Db& db, const StockConditions* conditions, int* rows) {
    db::Params params;
    // The products are summed here, exactly: a sum of doubles on one engine
    // and of numerics on the other would not print the same.
    // Read column by column, not as a map per row: every row of the list.
    QSqlQuery q = db.exec("SELECT store_kind, store_num, store_price, store_sale FROM store" +
                              whereOf(conditions, params),
                          params);
    QMap<QString, KindTotal> groups;
    int count = 0;
    while (q.next()) {
        addRow(groups, db::columnValue(q, 0), db::columnValue(q, 1), db::columnValue(q, 2),
               db::columnValue(q, 3));
        ++count;
    }
    if (rows)
        *rows = count;
    return groups.values();
}

QString stockTotalsText(const QList<KindTotal>& totals) {
    if (totals.isEmpty())
        return {};
    QString t;
    Money sale, price;
    for (const KindTotal& k : totals) {
        t += "|| " + k.kind + "\n" + "   售价金额 " + shortestText(k.sale) + "元\n" +
             "   进价金额 " + shortestText(k.price) + "元\n";
        sale += k.sale;
        price += k.price;
    }
    t += QStringLiteral("\n||合计: \n    售价总金额 \n      ") + sale.toString(2) +
         QStringLiteral("元\n    进价总金额 \n      ") + price.toString(2) + QStringLiteral("元");
    return t;
}

} // namespace stockroom
