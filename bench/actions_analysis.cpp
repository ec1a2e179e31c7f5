// Benchmark cases of the back store's date-range reports, stock amount report and analysis charts.
#include <QDate>

#include "bench/actions.h"
#include "stockroom/reports/analysis.h"
#include "stockroom/reports/date_reports.h"
#include "stockroom/reports/stock_amount.h"

namespace bench {

namespace {
// The kind's header table and date column.
struct KindDate {
    int kind;
    const char *table, *date, *id;
};
const KindDate kKinds[] = {{1, "new_purchase", "purchase_date", "purchase_id"},
                           {2, "new_reject", "reject_date", "reject_id"},
                           {3, "new_instore", "instore_date", "instore_id"},
                           {4, "new_sreject", "sreject_date", "sreject_id"},
                           {5, "new_wholesale", "wholesale_date", "wholesale_id"},
                           {6, "new_preject", "preject_date", "preject_id"},
                           {7, "new_damage", "damage_date", "damage_id"},
                           {8, "new_prepare", "prepare_date", "prepare_id"},
                           {9, "new_yreject", "yreject_date", "yreject_id"},
                           {10, "new_allcate", "allcate_date", "allcate_id"},
                           {11, "new_adjust", "adjust_date", "adjust_id"},
                           {12, "new_get", "get_date", "get_id"}};

const KindDate& kindDate(int kind) {
    return kKinds[kind - 1];
}
// The date of the kind's latest document that has lines; invalid without one.
QDate latest(db::Db& db, int kind) {
    const KindDate& k = kindDate(kind);
    return QDate::fromString(
        db.scalar(
              QStringLiteral("SELECT MAX(h.%1) FROM %2 h WHERE EXISTS (SELECT 1 FROM new_goods g "
                             "WHERE g.voucher_kind = :k AND g.voucher_id = h.%3)")
                  .arg(QLatin1String(k.date), QLatin1String(k.table), QLatin1String(k.id)),
              {{"k", QString::number(kind)}})
            .toString()
            .left(10),
        Qt::ISODate);
}
// The name of a goods on the kind's latest document.
QString goodsOf(db::Db& db, int kind, const QDate& day) {
    const KindDate& k = kindDate(kind);
    return db
        .scalar(
            QStringLiteral("SELECT MIN(g.goods_name) FROM %1 h JOIN new_goods g ON g.voucher_kind "
                           "= :k AND g.voucher_id = h.%2 WHERE h.%3 = :d")
                .arg(QLatin1String(k.table), QLatin1String(k.id), QLatin1String(k.date)),
            {{"k", QString::number(kind)}, {"d", day.toString(Qt::ISODate)}})
        .toString()
        .trimmed();
}
} // namespace

// Each case ends on the latest document of its kind, so that it reads a
// month or a year of the data; a kind without documents has no case.
QList<Action> analysisActions(db::Db& db, const Probe& p, const QString&) {
    using namespace stockroom;
    QList<Action> list;
    auto dateReport = [&](int kind, int report, const QString& span, int months) {
        const QDate to = latest(db, kind);
        if (!to.isValid())
            return;
        const QDate from = to.addMonths(-months).addDays(1);
        const DateReportQuery q = dateReportQuery(kind, report, from, to);
        list.append(
            {QStringLiteral("date report %1 of kind %2: one %3").arg(report).arg(kind).arg(span),
             [&db, kind, report, from, to] {
                 return int(runDateReport(db, kind, report, from, to).rows.size());
             },
             [&db, q] { return int(db.select(q.query.sql, q.query.params).size()); },
             {},
             {},
             {}});
    };
    // Every report kind of the wholesale over one month and one year; the
    // goods summary of the other kinds over a year.
    for (int report : {1, 11, 2, 22, 3, 33}) {
        dateReport(5, report, QStringLiteral("month"), 1);
        dateReport(5, report, QStringLiteral("year"), 12);
    }
    for (int kind : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12})
        dateReport(kind, 1, QStringLiteral("year"), 12);

    // The stock amount report of the probe's warehouse from the base to the
    // latest receipt.
    const QDate end = latest(db, 3);
    const QDate base = stockAmountPeriodStart(db, end);
    list.append(
        {QStringLiteral("stock amount report: one warehouse from the base"),
         [&db, p, base, end] { return int(stockAmountReport(db, p.warehouse, base, end).size()); },
         [&db, p] {
             // The report's own row statement: saved receipts and transfers in,
             // opening lines and the base's lines of the warehouse.
             return int(
                 db.select(
                       "SELECT goods_id, goods_name, goods_kind, goods_stand, goods_unit, "
                       "goods_price, src FROM (SELECT g.goods_id, g.goods_name, g.goods_kind, "
                       "g.goods_stand, g.goods_unit, g.goods_price, 0 AS src FROM new_goods g "
                       "LEFT JOIN new_instore i ON g.voucher_kind = '3' AND i.instore_id = "
                       "g.voucher_id LEFT JOIN new_allcate a ON g.voucher_kind = '10' AND "
                       "a.allcate_id = g.voucher_id WHERE (g.voucher_kind IN ('3', '10') OR "
                       "g.voucher_id = '期初') AND g.warehouse = :w AND (i.instore_id IS NOT NULL "
                       "OR a.allcate_id IS NOT NULL OR (g.voucher_id = '期初' AND "
                       "COALESCE(g.voucher_kind, '') = '')) GROUP BY g.goods_id, g.goods_name, "
                       "g.goods_kind, g.goods_stand, g.goods_unit, g.goods_price UNION ALL SELECT "
                       "l.stalk_gid, l.stalk_name, l.stalk_kind, "
                       "l.stalk_stand, l.stalk_unit, l.stalk_price, 1 FROM new_stalk l JOIN "
                       "new_stalking h ON h.stalk_id = l.stalk_id WHERE TRIM(h.cg) = '*' AND "
                       "l.stalk_warehouse = :w GROUP BY l.stalk_gid, l.stalk_name, l.stalk_kind, "
                       "l.stalk_stand, l.stalk_unit, l.stalk_price) r ORDER BY goods_id, src, "
                       "goods_price, goods_name, goods_kind, goods_stand, goods_unit",
                       {{"w", p.warehouse}})
                     .size());
         },
         {},
         {},
         {}});
    // Each analysis over a year up to the latest document it reads, for a
    // goods of that document; the bare SQL is the receipts' daily total.
    const int kindOf[] = {0, 3, 3, 3, 5, 5, 5, 12, 3, 5};
    for (int no = 1; no <= 9; ++no) {
        const QDate to = latest(db, kindOf[no]);
        if (!to.isValid())
            continue;
        const QDate from = to.addYears(-1).addDays(1);
        const QString goods = goodsOf(db, kindOf[no], to);
        list.append({QStringLiteral("analysis %1: one year").arg(no),
                     [&db, no, goods, from, to] {
                         return int(analysisPoints(db, no, goods, from, to).size());
                     },
                     [&db, from, to] {
                         return bareRows(
                             db,
                             "SELECT instore_date, SUM(instore_smoney) FROM new_instore "
                             "WHERE instore_date BETWEEN ? AND ? GROUP BY instore_date",
                             {from.toString(Qt::ISODate), to.toString(Qt::ISODate)});
                     },
                     {},
                     {},
                     {}});
    }
    return list;
}

} // namespace bench
