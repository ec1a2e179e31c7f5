// The stock amount report: one warehouse from the stock base to a chosen date, every movement with
// its value.
#include "stockroom/reports/stock_amount.h"

#include <QHash>

#include <algorithm>

#include "common/base/money.h"
#include "common/db/report_read.h"
#include "stockroom/reports/date_reports.h"
#include "stockroom/reports/stock_browse.h"

namespace stockroom {
namespace {

// One movement: the lines of a kind joined to their header, the date column
// that dates them, and the columns its sums go to (quantity, then amounts).
struct Movement {
    const char* kind;
    const char* join; // joins the header h, the lines g
    const char* date;
    const char* id; // the document's number, as its save is marked in stock_marks
    int qty;
    QList<QPair<int, const char*>> amounts; // column, summed expression
    // The warehouse the movement is in: the line's, or for goods that a
    // transfer takes out, the header's source warehouse.
    const char* warehouse = "g.warehouse";
    // -1: the movement undoes its column's (goods back from a till void
    // lower the front desk's retail of the void's day).
    int sign = 1;
};

#define PROD(col) "ROUND(g.goods_num * " col ", 4)"

const QList<Movement>& movements() {
    static const QList<Movement> m = {
        {"3",
         "new_instore h ON g.voucher_id = h.instore_id",
         "h.instore_date",
         "h.instore_id",
         8,
         {{9, PROD("g.goods_price")}}},
        {"5",
         "new_wholesale h ON g.voucher_id = h.wholesale_id",
         "h.wholesale_date",
         "h.wholesale_id",
         10,
         {{11, PROD("g.goods_share")}, {12, PROD("(g.goods_share - g.goods_price)")}}},
        {"7",
         "new_damage h ON g.voucher_id = h.damage_id",
         "h.damage_date",
         "h.damage_id",
         13,
         {{14, PROD("g.goods_share")}}},
        {"8",
         "new_prepare h ON g.voucher_id = h.prepare_id",
         "h.prepare_date",
         "h.prepare_id",
         15,
         {{16, PROD("g.goods_sale")}}},
        {"24",
         "tbl_salevoumx x ON g.voucher_id = x.lsid JOIN tbl_salevou h ON h.saleid = x.saleid",
         "h.saledate",
         "h.saleid",
         17,
         {{18, PROD("g.goods_sale")}, {19, PROD("(g.goods_sale - g.goods_price)")}}},
        // Goods back from a till void: the sale stays on its bill's day, and
        // the void's day takes it back out of the retail columns.
        {"26",
         "tbl_salevoumx h ON g.voucher_id = h.lsid",
         "h.backdate",
         "g.voucher_id",
         17,
         {{18, PROD("g.goods_sale")}, {19, PROD("(g.goods_sale - g.goods_price)")}},
         "g.warehouse",
         -1},
        // Goods handed to members at the club, at the sale price: front-desk
        // retail too, dated by the consumption.
        {"25",
         "tbl_consume h ON CAST(h.id AS VARCHAR(30)) = g.voucher_id",
         "h.saledate",
         "g.voucher_id",
         17,
         {{18, PROD("g.goods_sale")}, {19, PROD("(g.goods_sale - g.goods_price)")}}},
        {"12",
         "new_get h ON g.voucher_id = h.get_id",
         "h.get_date",
         "h.get_id",
         20,
         {{21, PROD("g.goods_price")}}},
        {"14",
         "new_give h ON g.voucher_id = h.give_id",
         "h.goods_date",
         "h.give_id",
         22,
         {{23, PROD("g.goods_price")}}},
        {"6",
         "new_preject h ON g.voucher_id = h.preject_id",
         "h.preject_date",
         "h.preject_id",
         25,
         {{26, PROD("g.goods_share")}}},
        {"9",
         "new_yreject h ON g.voucher_id = h.yreject_id",
         "h.yreject_date",
         "h.yreject_id",
         27,
         {{28, PROD("g.goods_sale")}}},
        {"4",
         "new_sreject h ON g.voucher_id = h.sreject_id",
         "h.sreject_date",
         "h.sreject_id",
         29,
         {{30, PROD("g.goods_share")}}},
        // A transfer moves its lines into the line's warehouse and out of the
        // header's source warehouse, both at the purchase price.
        {"10",
         "new_allcate h ON g.voucher_id = h.allcate_id",
         "h.allcate_date",
         "h.allcate_id",
         kTransferInColumn,
         {{kTransferInColumn + 1, PROD("g.goods_price")}}},
        {"10",
         "new_allcate h ON g.voucher_id = h.allcate_id",
         "h.allcate_date",
         "h.allcate_id",
         kTransferInColumn + 2,
         {{kTransferInColumn + 3, PROD("g.goods_price")}},
         "h.allcate_outstr"},
    };
    return m;
}
#undef PROD

// Whether the movement whose quantity goes to column `qty` brings goods in:
// receipts, wholesale and pre-sale returns, transfers in.
bool incoming(int qty) {
    return qty == 8 || qty == 25 || qty == 27 || qty == kTransferInColumn;
}

QString trimmed(const QVariant& v) {
    return v.toString().trimmed();
}

} // namespace

QDate stockAmountPeriodStart(db::Db& db, const QDate& today) {
    const QVariant d =
        db.scalar(QStringLiteral("SELECT MIN(stalk_date) FROM new_stalking WHERE TRIM(cg) = '*'"));
    const QDate base = QDate::fromString(d.toString().left(10), QStringLiteral("yyyy-MM-dd"));
    return base.isValid() ? base : today;
}

QList<QStringList> stockAmountReport(db::Db& db, const QString& warehouse, const QDate& from,
                                     const QDate& to) {
    const QString w = warehouse.trimmed();
    // The end bound takes in the whole end day, also for the bills' date
    // and time; against a plain date it is the same as the date itself.
    const db::Params period{
        {"w", w},
        {"from", from.toString(QStringLiteral("yyyy-MM-dd"))},
        {"to", QString(to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59"))}};
    // Every movement reads the same moment, while the tills and the back store save.
    const db::ReportRead moment(db);
    // Step 2: the rows, from the lines that bring goods into the warehouse at
    // their purchase price: receipts and transfers into it (a saved one's:
    // lines picked in a window never saved move nothing), opening lines, and
    // the base's lines of goods and price that no such line has.
    QList<QStringList> rows;
    QList<QList<Money>> cells; // columns 6.. of each row
    QList<Money> prices;
    QHash<QPair<QString, qint64>, int> first; // goods number and price -> first row
    // Each part grouped, the receipts' before the base's of the same goods.
    // The headers are joined rather than looked up per line (EXISTS), which
    // PostgreSQL estimated far off and grouped by sorting on disk.
    const auto lines = db.select(
        QStringLiteral(
            "SELECT goods_id, goods_name, goods_kind, goods_stand, goods_unit, goods_price, src "
            "FROM (SELECT g.goods_id, g.goods_name, g.goods_kind, g.goods_stand, g.goods_unit, "
            "g.goods_price, 0 AS src FROM new_goods g LEFT JOIN new_instore i ON g.voucher_kind = "
            "'3' AND i.instore_id = g.voucher_id LEFT JOIN new_allcate a ON g.voucher_kind = '10' "
            "AND a.allcate_id = g.voucher_id WHERE (g.voucher_kind IN ('3', '10') OR g.voucher_id "
            "= '期初') AND g.warehouse = :w AND (i.instore_id IS NOT NULL OR a.allcate_id IS NOT "
            "NULL OR (g.voucher_id = '期初' AND COALESCE(g.voucher_kind, '') = '')) "
            "GROUP BY g.goods_id, g.goods_name, g.goods_kind, g.goods_stand, g.goods_unit, "
            "g.goods_price "
            "UNION ALL SELECT l.stalk_gid, l.stalk_name, l.stalk_kind, l.stalk_stand, "
            "l.stalk_unit, l.stalk_price, 1 FROM new_stalk l JOIN new_stalking h ON h.stalk_id = "
            "l.stalk_id WHERE TRIM(h.cg) = '*' AND l.stalk_warehouse = :w "
            "GROUP BY l.stalk_gid, l.stalk_name, l.stalk_kind, l.stalk_stand, l.stalk_unit, "
            "l.stalk_price) r "
            "ORDER BY goods_id, src, goods_price, goods_name, goods_kind, goods_stand, goods_unit"),
        {{"w", w}});
    for (const QVariantMap& r : lines) {
        const Money price = Money::fromVariant(r.value("goods_price"));
        QStringList row{trimmed(r.value("goods_id")),   trimmed(r.value("goods_name")),
                        trimmed(r.value("goods_kind")), trimmed(r.value("goods_stand")),
                        trimmed(r.value("goods_unit")), shortestText(price)};
        const auto key = qMakePair(row[0], price.units());
        // A base line makes a row only for a goods and price no line has.
        if (r.value("src").toInt() == 1 && first.contains(key))
            continue;
        if (!first.contains(key))
            first.insert(key, int(rows.size()));
        rows << row;
        prices << price;
        cells << QList<Money>(kStockAmountColumns - 6);
    }
    // Step 3: a sum goes to the first row of its goods number and price. A
    // movement at a price no row has (a return at a new cost price, a line
    // written without one) gets a row of its own after its goods' rows, named
    // as its lines: a movement the stock counts is never dropped.
    QList<int> extra; // rows made here, in the order made
    auto rowOf = [&](const QVariantMap& r) {
        const Money price = Money::fromVariant(r.value("price"));
        const auto key = qMakePair(trimmed(r.value("gid")), price.units());
        if (const auto it = first.constFind(key); it != first.constEnd())
            return *it;
        first.insert(key, int(rows.size()));
        extra << int(rows.size());
        rows << QStringList{key.first,
                            trimmed(r.value("gname")),
                            trimmed(r.value("gkind")),
                            trimmed(r.value("gstand")),
                            trimmed(r.value("gunit")),
                            shortestText(price)};
        prices << price;
        cells << QList<Money>(kStockAmountColumns - 6);
        return int(rows.size()) - 1;
    };
    auto add = [&](const QVariantMap& r, const QList<QPair<int, QString>>& to) {
        const int row = rowOf(r);
        for (const auto& [col, field] : to)
            cells[row][col - 6] += Money::fromVariant(r.value(field));
    };
    // The base rule, as the stock counts it: under a base whose snapshot took
    // a save-order mark, a movement counts only when it was saved after the
    // snapshot, whatever its date (what was saved before is in the count); a
    // base without a mark takes in every movement from its day on or not
    // dated; without a base every movement counts.
    const QList<QVariantMap> base = db.select(
        QStringLiteral("SELECT MIN(stalk_date) AS d, MAX(stalk_mark) AS m FROM new_stalking "
                       "WHERE TRIM(cg) = '*'"));
    const QString baseDay =
        base.isEmpty() ? QString() : base.first().value("d").toString().left(10).trimmed();
    const bool marked = !base.isEmpty() && !base.first().value("m").isNull();
    db::Params movementParams = period;
    if (marked)
        movementParams.insert("bmark", base.first().value("m").toLongLong());
    if (!baseDay.isEmpty())
        movementParams.insert("bday", baseDay);
    // The opening stock: the lines of the base; without one, the opening
    // lines, which count then.
    const QString opening =
        baseDay.isEmpty()
            ? QStringLiteral("SELECT goods_id AS gid, goods_price AS price, MIN(goods_name) AS "
                             "gname, MIN(goods_kind) AS gkind, MIN(goods_stand) AS gstand, "
                             "MIN(goods_unit) AS gunit, ROUND(SUM(goods_num), 4) AS q, "
                             "ROUND(SUM(ROUND(goods_num * goods_price, 4)), 4) AS a0 FROM "
                             "new_goods WHERE voucher_id = '期初' AND COALESCE(voucher_kind, '') "
                             "= '' AND warehouse = :w GROUP BY goods_id, goods_price")
            : QStringLiteral("SELECT l.stalk_gid AS gid, l.stalk_price AS price, MIN(l.stalk_name) "
                             "AS gname, MIN(l.stalk_kind) AS gkind, MIN(l.stalk_stand) AS gstand, "
                             "MIN(l.stalk_unit) AS gunit, ROUND(SUM(l.stalk_num2), 4) AS q, "
                             "ROUND(SUM(ROUND(l.stalk_num2 * l.stalk_price, 4)), 4) AS a0 "
                             "FROM new_stalk l JOIN new_stalking h ON h.stalk_id = l.stalk_id "
                             "WHERE TRIM(h.cg) = '*' AND l.stalk_warehouse = :w "
                             "GROUP BY l.stalk_gid, l.stalk_price");
    if (!w.isEmpty()) {
        for (const QVariantMap& r : db.select(opening, {{"w", w}}))
            add(r, {{6, "q"}, {7, "a0"}});
        for (const Movement& m : movements()) {
            // The day a movement stands on: its date, but not after the day
            // it was saved (a document not dated, or dated ahead, stands on
            // its save's day), nor before the base day (one dated back before
            // the base, saved after the snapshot, counts from the base on).
            // So a period that ends today holds what the stock holds, and a
            // period's figures stay as they were once its days are past. A
            // movement without a save day (saved before the days were kept)
            // stands on its date, or on the base day when not dated.
            const QString date = QStringLiteral("SUBSTR(%1, 1, 10)").arg(QLatin1String(m.date));
            QString day = QStringLiteral("CASE WHEN %1 IS NULL OR %2 > k.saved_on THEN "
                                         "COALESCE(k.saved_on, '') ELSE %2 END")
                              .arg(QLatin1String(m.date), date);
            if (!baseDay.isEmpty())
                day = QStringLiteral("CASE WHEN %1 < :bday THEN :bday ELSE %1 END").arg(day);
            const QString minus = m.sign < 0 ? QStringLiteral("-") : QString();
            QStringList sums{minus + QStringLiteral("g.goods_num AS q")};
            QList<QPair<int, QString>> to{{m.qty, "q"}};
            for (int i = 0; i < m.amounts.size(); ++i) {
                sums << QStringLiteral("%1(%2) AS a%3")
                            .arg(minus, QLatin1String(m.amounts[i].second))
                            .arg(i);
                to << qMakePair(m.amounts[i].first, QStringLiteral("a%1").arg(i));
            }
            QString counts;
            if (marked)
                counts = QStringLiteral(" AND k.mark > :bmark");
            else if (!baseDay.isEmpty())
                counts =
                    QStringLiteral(" AND (%1 IS NULL OR %1 >= :bday)").arg(QLatin1String(m.date));
            QStringList outer{QStringLiteral("ROUND(SUM(q), 4) AS q")};
            for (int i = 0; i < m.amounts.size(); ++i)
                outer << QStringLiteral("ROUND(SUM(a%1), 4) AS a%1").arg(i);
            const QString sql =
                QStringLiteral(
                    "SELECT gid, price, MIN(gname) AS gname, MIN(gkind) AS gkind, MIN(gstand) AS "
                    "gstand, MIN(gunit) AS gunit, early, %1 FROM (SELECT t.*, CASE WHEN t.stood < "
                    ":from THEN 1 ELSE 0 END AS early FROM (SELECT g.goods_id AS gid, "
                    "g.goods_price AS price, g.goods_name AS gname, g.goods_kind AS gkind, "
                    "g.goods_stand AS gstand, g.goods_unit AS gunit, %2 AS stood, %3 FROM "
                    "new_goods "
                    "g JOIN %4 LEFT JOIN stock_marks k ON k.src_kind = '%5' AND k.src_id = %6 "
                    "WHERE g.voucher_kind = '%5' AND %7 = :w%8%9) t WHERE t.stood <= :to) u "
                    "GROUP BY gid, price, early")
                    .arg(outer.join(", "), day, sums.join(", "), QLatin1String(m.join),
                         QLatin1String(m.kind), QLatin1String(m.id), QLatin1String(m.warehouse),
                         counts,
                         // A wholesale's re-issue "W新": W and the returns count.
                         reissueCondition(QString::fromLatin1(m.kind).toInt(),
                                          QStringLiteral("h.wholesale_id")));
            // What stands before the period's first day is in its opening
            // stock, at the row's price.
            for (const QVariantMap& r : db.select(sql, movementParams)) {
                if (r.value("early").toInt() == 1) {
                    const int row = rowOf(r);
                    const Money q = Money::fromVariant(r.value("q"));
                    const Money moved = incoming(m.qty) ? q : -q;
                    cells[row][0] += moved;
                    cells[row][1] += exactProduct(moved, prices[row]);
                } else {
                    add(r, to);
                }
            }
        }
    }
    // A row made for a movement goes after the last row of its goods (by
    // price among those made), or, for goods with no other row, at the end.
    if (!extra.isEmpty()) {
        const int made = int(rows.size()) - int(extra.size());
        QList<int> order;
        QList<int> left = extra;
        std::stable_sort(left.begin(), left.end(), [&](int a, int b) {
            return rows[a][0] != rows[b][0] ? rows[a][0] < rows[b][0] : prices[a] < prices[b];
        });
        for (int i = 0; i < made; ++i) {
            order << i;
            if (i + 1 < made && rows[i + 1][0] == rows[i][0])
                continue;
            for (auto it = left.begin(); it != left.end();)
                if (rows[*it][0] == rows[i][0]) {
                    order << *it;
                    it = left.erase(it);
                } else {
                    ++it;
                }
        }
        order << left;
        QList<QStringList> r;
        QList<QList<Money>> c;
        QList<Money> p;
        for (int i : std::as_const(order)) {
            r << rows[i];
            c << cells[i];
            p << prices[i];
        }
        rows = r;
        cells = c;
        prices = p;
    }
    // Steps 5 to 7: closing, row totals, the total row.
    const QString zero = Money().toString(2);
    QStringList total{QStringLiteral("合计")};
    QList<Money> sums(kStockAmountColumns);
    constexpr int in = kTransferInColumn, out = kTransferInColumn + 2, closing = kClosingColumn;
    static const int totalled[] = {7,  9,  11, 12, 14, 16, 18,     19,      21,
                                   23, 24, 26, 28, 30, 31, in + 1, out + 1, closing + 1};
    for (int i = 0; i < rows.size(); ++i) {
        auto c = [&](int col) -> Money& { return cells[i][col - 6]; };
        // Supplier returns take goods out, as the stock counts them; a
        // transfer moves goods in and out of the warehouse.
        c(closing) = c(6) + c(8) - c(10) - c(13) - c(15) - c(17) - c(20) - c(22) + c(25) + c(27) -
                     c(29) + c(in) - c(out);
        c(closing + 1) = exactProduct(c(closing), prices[i]);
        c(24) = c(11) + c(14) + c(16) + c(18) + c(21) + c(23);
        c(31) = c(26) + c(28) + c(30);
        for (int col = 6; col < kStockAmountColumns; ++col)
            rows[i] << c(col).toString(2);
        for (int col : totalled)
            sums[col] += c(col);
    }
    for (int col = 1; col < kStockAmountColumns; ++col)
        total << zero;
    // Money as money, in the total row as in the rows above it.
    for (int col : totalled)
        total[col] = sums[col].toString(2);
    rows << total;
    return rows;
}

const QList<StockAmountColumn>& stockAmountColumns() {
    static const QList<StockAmountColumn> cols = [] {
        QList<StockAmountColumn> c = {
            {"", "", "货品编号", 90},     {"", "", "货品名称", 117},
            {"", "", "种类", 117},        {"", "", "规格", 58},
            {"", "", "单位", 38},         {"", "", "进价", 68},
            {"期初库存", "", "数量", 58}, {"期初库存", "", " 金额", 58},
            {"本期入库", "", "数量", 58}, {"本期入库", "", "入库金额", 58}};
        const QString out = QStringLiteral("本        期        出        库");
        const QString other = QStringLiteral("其    它    异    动");
        const char* outs[][3] = {{"批    发", "数量", ""},     {"批    发", "批发金额", ""},
                                 {"批    发", "利润", ""},     {"报    损", "数量", ""},
                                 {"报    损", "报损金额", ""}, {"预    售", "数量", ""},
                                 {"预    售", "售价金额", ""}, {"前台零售", "数量", ""},
                                 {"前台零售", "零售金额", ""}, {"前台零售", "利润", ""},
                                 {"内耗品请领", "数量", ""},   {"内耗品请领", "金额", ""},
                                 {"赠    货", "数量", ""},     {"赠    货", "金额", ""}};
        for (const auto& o : outs)
            c << StockAmountColumn{out, QString::fromUtf8(o[0]), QString::fromUtf8(o[1]), 58};
        c << StockAmountColumn{out, "", QStringLiteral("合   计"), 117};
        const char* others[][2] = {{"批发退货", "数量"}, {"批发退货", "退货金额"},
                                   {"预售返库", "数量"}, {"预售返库", "返库金额"},
                                   {"货品返商", "数量"}, {"货品返商", "返商金额"}};
        for (const auto& o : others)
            c << StockAmountColumn{other, QString::fromUtf8(o[0]), QString::fromUtf8(o[1]), 58};
        c << StockAmountColumn{other, "", QStringLiteral("合   计"), 117};
        const QString transfers = QStringLiteral("库存调拨");
        for (const char* caption : {"调入数量", "调入金额", "调出数量", "调出金额"})
            c << StockAmountColumn{transfers, "", QString::fromUtf8(caption), 58};
        c << StockAmountColumn{"期末库存", "", "数量", 58}
          << StockAmountColumn{"期末库存", "", " 金额", 64};
        return c;
    }();
    return cols;
}

} // namespace stockroom
