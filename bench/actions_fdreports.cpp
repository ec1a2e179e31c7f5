// The front desk's reports as benchmark cases: revenue report, cash income, gross profit, sale
// detail, goods sales, peak chart.
#include <QDate>

#include "bench/actions.h"
#include "frontdesk/reports/cash_income.h"
#include "frontdesk/reports/peak_charts.h"
#include "frontdesk/reports/profit_turnover.h"
#include "frontdesk/reports/report_queries.h"
#include "frontdesk/reports/revenue_report.h"

using namespace frontdesk::reports;

namespace bench {

QList<Action> fdreportsActions(db::Db& db, const Probe&, const QString&) {
    QList<Action> list;
    const QDate last = QDate::fromString(
        db.scalar("SELECT MAX(saledate) FROM tbl_salevou").toString().left(10), "yyyy-MM-dd");
    const QDate to = last.isValid() ? last : QDate(2026, 12, 1);
    const QDate month = QDate(to.year(), to.month(), 1);
    const QDate year = to.addYears(-1).addDays(1);
    const QDate lastGoods = QDate::fromString(
        db.scalar("SELECT MAX(v.saledate) FROM tbl_salevou v JOIN tbl_salevoumx m ON m.saleid = "
                  "v.saleid "
                  "WHERE m.prokind = '货品' AND m.ynsave = '是' AND m.ynback = '否'")
            .toString()
            .left(10),
        "yyyy-MM-dd");
    const QDate goodsTo = lastGoods.isValid() ? lastGoods : to;
    const QString bareSql = QStringLiteral(
        "SELECT m.mrsname, m.proname, SUM(m.salemoney * m.salenum * m.kwdiscount) FROM "
        "tbl_salevoumx m "
        "JOIN tbl_salevou v ON v.saleid = m.saleid WHERE v.saledate >= ? AND v.saledate <= ? "
        "GROUP BY m.mrsname, m.proname");
    for (const auto& [name, from] :
         {std::pair{QStringLiteral("a month"), month}, std::pair{QStringLiteral("a year"), year}}) {
        const QVariantList range{from.toString("yyyy-MM-dd"), to.toString("yyyy-MM-dd")};
        list.append({QStringLiteral("revenue report: ") + name,
                     [&db, from, to] {
                         RevenueGrid g;
                         computeRevenue(db, from, to, g);
                         return int(g.rows.size());
                     },
                     [&db, bareSql, range] { return bareRows(db, bareSql, range); }});
        list.append({QStringLiteral("cash income: ") + name,
                     [&db, from, to] {
                         CashIncome c;
                         computeCashIncome(db, from, to, BusinessLine::All, QStringLiteral("1"), c);
                         return 17;
                     },
                     [&db, bareSql, range] { return bareRows(db, bareSql, range); }});
        list.append({QStringLiteral("gross profit: ") + name,
                     [&db, from, to] {
                         GrossProfit g;
                         computeGrossProfit(db, from, to, g);
                         return 4;
                     },
                     [&db, bareSql, range] { return bareRows(db, bareSql, range); }});
        list.append({QStringLiteral("sale detail query: ") + name,
                     [&db, from, to] {
                         SaleDetailFilter f;
                         f.d1 = from;
                         f.d2 = to;
                         const Query q = saleDetailQuery(f);
                         return int(db.select(q.sql, q.params).size());
                     },
                     [&db, range] {
                         return bareRows(db,
                                         "SELECT m.*, v.* FROM tbl_salevou v JOIN tbl_salevoumx m "
                                         "ON m.saleid = v.saleid "
                                         "WHERE v.saledate >= ? AND v.saledate <= ?",
                                         range);
                     }});
        // Ending on the last day a goods item was sold (data without goods
        // sales has no such case).
        const qint64 span = from.daysTo(to);
        if (lastGoods.isValid())
            list.append({QStringLiteral("goods sales query: ") + name,
                         [&db, goodsTo, span] {
                             GoodsSalesFilter f;
                             f.d1 = goodsTo.addDays(-span);
                             f.d2 = goodsTo;
                             const Query q = goodsSalesQuery(f);
                             return int(db.select(q.sql, q.params).size());
                         },
                         [&db, bareSql, range] { return bareRows(db, bareSql, range); }});
        list.append({QStringLiteral("staff turnover: ") + name,
                     [&db, from, to] {
                         const Query q = staffTurnoverQuery(from, to, {});
                         return int(db.select(q.sql, q.params).size());
                     },
                     [&db, bareSql, range] { return bareRows(db, bareSql, range); }});
        list.append(
            {QStringLiteral("salon peak chart: ") + name,
             [&db, from, to] { return int(peakPoints(db, salonPeakQuery(from, to)).size()); },
             [&db, range] {
                 return bareRows(
                     db,
                     "SELECT saledate, COUNT(memno) FROM tbl_salevou WHERE saledate >= ? "
                     "AND saledate <= ? GROUP BY saledate",
                     range);
             }});
    }
    return list;
}

} // namespace bench
