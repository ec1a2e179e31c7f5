// The front desk's reports as benchmark cases: revenue report, cash income, gross profit, sale
// detail, goods sales, peak chart.
#include <QDate>

#include "bench/actions.h"
#include "common/db/dataset.h"
#include "frontdesk/reports/cash_income.h"
#include "frontdesk/reports/peak_charts.h"
#include "frontdesk/reports/profit_turnover.h"
#include "frontdesk/reports/report_queries.h"
#include "frontdesk/reports/revenue_report.h"

using namespace frontdesk::reports;

namespace bench {

// Times the front desk's reports over periods that end on the newest sale date in the data, so the
// cases follow whatever database they are given. A loop adds the report cases for a month and for
// a year; after it come the void, designated-staff and pre-sale lists over longer ranges. Report
// functions that compute directly run against the database, while the line lists go through
// batched data sets shared by the cases that read the same query. Cases whose kind of row is
// absent are left out. The lambdas hold db by reference, so it must outlive the returned list.
QList<Action> fdreportsActions(db::Db& db, const Probe&, const QString&) {
    QList<Action> list;
    // The first ten characters drop a time part: "2026-11-20 14:05:00" becomes 2026-11-20. With no
    // sales the maximum is null, the text is empty and the parsed date invalid, which the next
    // line replaces with a fixed day.
    const QDate last = QDate::fromString(
        db.scalar("SELECT MAX(saledate) FROM tbl_salevou").toString().left(10), "yyyy-MM-dd");
    const QDate to = last.isValid() ? last : QDate(2026, 12, 1);
    // The month runs from the first day of the newest sale's month up to that sale, so it can be
    // short: with a last sale on 2026-12-01 it covers one day.
    const QDate month = QDate(to.year(), to.month(), 1);
    // The extra day keeps both ends inclusive without counting a day twice: 2026-12-01 gives
    // 2025-12-02, which makes 365 days.
    const QDate year = to.addYears(-1).addDays(1);
    // Goods may have stopped selling earlier than the rest, so their newest day is looked up
    // apart, from saved lines that are not voided.
    const QDate lastGoods = QDate::fromString(
        db.scalar("SELECT MAX(v.saledate) FROM tbl_salevou v JOIN tbl_salevoumx m ON m.saleid = "
                  "v.saleid "
                  "WHERE m.prokind = '货品' AND m.ynsave = '是' AND m.ynback = '否'")
            .toString()
            .left(10),
        "yyyy-MM-dd");
    const QDate goodsTo = lastGoods.isValid() ? lastGoods : to;
    // One grouped sum over bills and lines serves as the yardstick for several reports below. Its
    // two placeholders take the start and the end of the period, in that order.
    const QString bareSql = QStringLiteral(
        "SELECT m.mrsname, m.proname, SUM(m.salemoney * m.salenum * m.kwdiscount) FROM "
        "tbl_salevoumx m "
        "JOIN tbl_salevou v ON v.saleid = m.saleid WHERE v.saledate >= ? AND v.saledate <= ? "
        "GROUP BY m.mrsname, m.proname");
    for (const auto& [name, from] :
         {std::pair{QStringLiteral("a month"), month}, std::pair{QStringLiteral("a year"), year}}) {
        // The same two dates as text for the bare statements; the start must come first to match
        // the placeholders.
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
                         // The result is one filled structure and not a list of rows, so the case
                         // reports a constant as its count.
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
        // As the window reads it: the first batch (the first screen), then
        // the kind totals of the whole result.
        auto lines = std::make_shared<db::DataSet>(db, QStringLiteral("bench_salemx"));
        // The set is made anew in each pass of the loop, so month and year never share one, but
        // the totals, first-batch and scrolling cases of one period do. Each of them therefore
        // hands over the statement again before reading.
        lines->setBatches(200);
        SaleDetailFilter period;
        period.d1 = from;
        period.d2 = to;
        // Built once here, outside the lambdas, so composing this SQL is not part of the measured
        // time.
        const Query detail = saleDetailQuery(period);
        list.append({QStringLiteral("sale detail query: ") + name + QStringLiteral(", totals"),
                     [lines, detail] {
                         // The statement is only set and the totals asked for straight after,
                         // without the reopen and row count of the next case.
                         lines->setSql(detail.sql, detail.params);
                         kindTotals(*lines, QStringLiteral("je"));
                         return 3;
                     },
                     [&db, range] {
                         return bareRows(db,
                                         "SELECT m.prokind, SUM(m.salemoney * m.salenum * "
                                         "m.kwdiscount) FROM tbl_salevou v JOIN tbl_salevoumx m "
                                         "ON m.saleid = v.saleid WHERE v.saledate >= ? AND "
                                         "v.saledate <= ? GROUP BY m.prokind",
                                         range);
                     }});
        list.append({QStringLiteral("sale detail query: ") + name,
                     [lines, detail] {
                         // The count covers what the set has read after opening, which with
                         // batches is the first batch and not the whole period.
                         lines->reopen(detail.sql, detail.params);
                         return lines->rowCount();
                     },
                     [&db, range] {
                         return bareRows(db,
                                         "SELECT m.*, v.* FROM tbl_salevou v JOIN tbl_salevoumx m "
                                         "ON m.saleid = v.saleid "
                                         "WHERE v.saledate >= ? AND v.saledate <= ?",
                                         range);
                     }});
        // A month's lines scrolled to their end, each batch after the last
        // line read (a year's would take minutes of runs).
        if (name == QStringLiteral("a month"))
            list.append(
                {QStringLiteral("sale detail query: a month, scrolled to the end"),
                 [lines, detail] { return scrolledRows(*lines, detail.sql, detail.params); },
                 [&db, range] {
                     return bareRows(db,
                                     "SELECT m.*, v.* FROM tbl_salevou v JOIN "
                                     "tbl_salevoumx m ON m.saleid = v.saleid WHERE "
                                     "v.saledate >= ? AND v.saledate <= ?",
                                     range);
                 }});
        // Ending on the last day a goods item was sold (data without goods
        // sales has no such case).
        const qint64 span = from.daysTo(to);
        // The period keeps its length but is moved to end on the last goods sale. With a span of
        // 364 days and a last goods sale on 2026-11-20, it starts on 2025-11-21.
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
                     [&db, from, to] { return int(staffTurnoverRows(db, from, to, {}).size()); },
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
    // The void and designated-staff queries over long ranges, as their
    // windows read them: the first batch (the first screen) and, apart, the
    // kind totals of the whole result. Data without such rows (voided lines
    // and bills, pre-sales) has no such case.
    const QDate tenYears = to.addYears(-10);
    // These text ranges repeat the dates put in the filters below, so that the bare statement and
    // the window's query cover the same days. A change to one has to be made in the other.
    const QVariantList tenYearRange{tenYears.toString("yyyy-MM-dd"), to.toString("yyyy-MM-dd")};
    const QVariantList yearRange{year.toString("yyyy-MM-dd"), to.toString("yyyy-MM-dd")};
    VoidLineFilter voidFilter;
    voidFilter.d1 = tenYears;
    voidFilter.d2 = to;
    DesignatedFilter designatedFilter;
    designatedFilter.d1 = year;
    designatedFilter.d2 = to;
    // Each entry joins a window's query to its bare counterpart, the range that one binds, and a
    // probe for whether such rows exist. Voided lines are ranged by backdate, the day of the
    // voiding, and designated ones by saledate.
    const struct {
        QString name;
        Query query;
        QString bare;
        QVariantList range;
        QString present;
    } lineLists[] = {
        {QStringLiteral("void line query: ten years"), voidLineQuery(voidFilter),
         QStringLiteral("SELECT m.*, v.* FROM tbl_salevou v JOIN tbl_salevoumx m ON m.saleid = "
                        "v.saleid WHERE m.ynback = '是' AND m.backdate >= ? AND m.backdate <= ?"),
         tenYearRange, QStringLiteral("SELECT 1 FROM tbl_salevoumx WHERE ynback = '是'")},
        {QStringLiteral("designated staff query: a year"), designatedQuery(designatedFilter),
         QStringLiteral("SELECT m.*, v.* FROM tbl_salevou v JOIN tbl_salevoumx m ON m.saleid = "
                        "v.saleid WHERE m.ynpoint = '是' AND v.saledate >= ? AND v.saledate <= ?"),
         yearRange, QStringLiteral("SELECT 1 FROM tbl_salevoumx WHERE ynpoint = '是'")},
    };
    // The array is local, so the lambdas take their own copies of the query, the bare text and the
    // range; a reference through l would dangle once the function returns.
    for (const auto& l : lineLists) {
        // The probe looks at the whole table and not at the period, so a case can be listed and
        // still find no rows in its range.
        if (!db.exists(l.present))
            continue;
        // Both cases of an entry share this set, and each sets its statement anew, so they work in
        // either order.
        auto ds = std::make_shared<db::DataSet>(db, QStringLiteral("bench_lines"));
        ds->setBatches(200);
        list.append({l.name,
                     [ds, q = l.query] {
                         ds->reopen(q.sql, q.params);
                         return ds->rowCount();
                     },
                     [&db, bare = l.bare, range = l.range] { return bareRows(db, bare, range); }});
        list.append({l.name + QStringLiteral(", totals"),
                     [ds, q = l.query] {
                         ds->setSql(q.sql, q.params);
                         kindTotals(*ds, QStringLiteral("worth"));
                         return 3;
                     },
                     [&db, bare = l.bare, range = l.range] { return bareRows(db, bare, range); }});
    }
    auto presales = std::make_shared<db::DataSet>(db, QStringLiteral("bench_goodsys"));
    presales->setBatches(200);
    // The probe runs while the list is built. If it fails, no lambda takes a copy of the set and
    // it is freed when the function returns.
    if (db.exists(QStringLiteral("SELECT 1 FROM tbl_goodsys")))
        list.append({QStringLiteral("salon-goods pre-sale query: ten years"),
                     [presales, tenYears, to] {
                         PresaleFilter f;
                         f.d1 = tenYears;
                         f.d2 = to;
                         // Unlike the line lists above, the query is composed inside the run, so
                         // that work is timed too.
                         const Query q = presaleQuery(f);
                         presales->reopen(q.sql, q.params);
                         return presales->rowCount();
                     },
                     [&db, tenYearRange] {
                         return bareRows(
                             db,
                             "SELECT * FROM tbl_goodsys WHERE ysdate >= ? AND ysdate <= ? "
                             "ORDER BY ysdate, ysid",
                             tenYearRange);
                     }});
    auto voidBills = std::make_shared<db::DataSet>(db, QStringLiteral("bench_voidbills"));
    voidBills->setBatches(200);
    if (db.exists(QStringLiteral("SELECT 1 FROM tbl_salevou WHERE ynback = '是'")))
        list.append({QStringLiteral("void bill query: ten years"),
                     [voidBills, tenYears, to] {
                         const Query q = voidBillQuery(tenYears, to, {}, {}, {}, {});
                         // Only the first batch of 200 is read here, while the bare statement asks
                         // for every voided bill of the ten years, in date order.
                         voidBills->reopen(q.sql, q.params);
                         return voidBills->rowCount();
                     },
                     [&db, tenYearRange] {
                         return bareRows(
                             db,
                             "SELECT * FROM tbl_salevou WHERE ynback = '是' AND "
                             "saledate >= ? AND saledate <= ? ORDER BY saledate, saleid",
                             tenYearRange);
                     }});
    return list;
}

} // namespace bench
