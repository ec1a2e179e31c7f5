// Benchmark cases of the wages: a month's and a year's wage calculation, the per-sale commission
// list and the course commission totals.
#include <memory>

#include "bench/actions.h"
#include "common/db/dataset.h"
#include "frontdesk/staff/course_commissions.h"
#include "frontdesk/staff/sale_commissions.h"
#include "frontdesk/staff/wage_calc.h"

namespace bench {

// Builds the wage cases of the benchmark. Each case pairs a first lambda, which runs the program's
// own calculation or list and returns its row count, with a second one, which sends a plain SELECT
// over the same days or table through bareRows. The lambdas run after this function has returned:
// they hold db by reference, so db must outlive the list, while dates and texts are copied and the
// data sets are kept alive by shared pointers. If either probe date cannot be read, the list comes
// back empty.
QList<Action> wagesActions(db::Db& db, const Probe& p, const QString&) {
    QList<Action> list;
    const QDate from = QDate::fromString(p.monthFrom, "yyyy-MM-dd");
    const QDate to = QDate::fromString(p.monthTo, "yyyy-MM-dd");
    if (!from.isValid() || !to.isValid())
        return list;
    // The bare reads use a half-open range, so the upper bound is the day after the last one: a
    // month ending 2024-03-31 is read with saledate < 2024-04-01.
    const QString dayAfter = to.addDays(1).toString("yyyy-MM-dd");
    // Going to the next day before stepping back a year keeps whole months. For a last day of
    // 2024-02-29 it gives 2024-03-01 and then 2023-03-01, where stepping back directly would give
    // 2023-02-28.
    const QString yearFrom = to.addDays(1).addYears(-1).toString("yyyy-MM-dd");
    // The bare read under every wage run: the sale lines of the days.
    const QString kLines = QStringLiteral(
        "SELECT TRIM(mrsno), TRIM(mrsname), prokind, mrsflag, COUNT(mrstc), SUM(mrstc) "
        "FROM view_gz WHERE saledate >= ? AND saledate < ? "
        "GROUP BY TRIM(mrsno), TRIM(mrsname), prokind, mrsflag");

    list.append({"wages: a month's sheet",
                 [&db, from, to] { return int(wages::computeWages(db, from, to).size()); },
                 [&db, p, dayAfter, kLines] {
                     return bareRows(db, kLines, {p.monthFrom, dayAfter});
                 },
                 {},
                 {},
                 {}});
    list.append(
        {"wages: a year's sheet",
         [&db, to] { return int(wages::computeWages(db, to.addDays(1).addYears(-1), to).size()); },
         [&db, yearFrom, dayAfter, kLines] {
             return bareRows(db, kLines, {yearFrom, dayAfter});
         },
         {},
         {},
         {}});

    // The sale commission list of a month and of a year, in batches as the
    // window reads it.
    auto dctc = std::make_shared<db::DataSet>(db, "ADOQ_dctc");
    // One data set serves both the month's and the year's case, and each run opens it again with
    // its own statement. The two cases therefore must not run at the same time.
    dctc->setBatches(200);
    const std::pair<const char*, QDate> spans[] = {
        {"sale commissions: a month's list", from},
        {"sale commissions: a year's list", to.addDays(1).addYears(-1)}};
    // The two spans differ only in their first day; both end on the same last day, so the year's
    // list contains the month's rows.
    for (const auto& [name, first] : spans) {
        list.append({name,
                     [dctc, first, to] {
                         db::Params params;
                         dctc->reopen(salecommissions::listSql(first, to, {}, &params), params);
                         return dctc->rowCount();
                     },
                     [&db, first, dayAfter] {
                         return bareRows(db,
                                         QStringLiteral("SELECT a.*, b.*, c.mrstc, c.zltc FROM "
                                                        "tbl_salevou a JOIN tbl_salevoumx b ON "
                                                        "b.saleid = a.saleid LEFT JOIN "
                                                        "tbl_saleemployee c ON c.lsid = b.lsid "
                                                        "WHERE a.saledate >= ? AND a.saledate < ?"),
                                         {first.toString("yyyy-MM-dd"), dayAfter});
                     },
                     {},
                     {},
                     {}});
    }
    // The members' course window opens on every course, in batches.
    auto courses = std::make_shared<db::DataSet>(db, "ADOQ_empdraw");
    // The select of this case has no ORDER BY of its own; the key column is handed to setBatches
    // instead.
    courses->setBatches(200, QStringLiteral("lsid"));
    list.append({"members' courses: every course (course commission window)",
                 [courses] {
                     courses->reopen(QStringLiteral("select * from tbl_empdraw"));
                     return courses->rowCount();
                 },
                 [&db] { return bareRows(db, QStringLiteral("SELECT * FROM tbl_empdraw")); },
                 {},
                 {},
                 {}});
    // The rewards window's 刷新: every reward, in batches as the window reads it.
    auto rewards = std::make_shared<db::DataSet>(db, "adoq_empin");
    rewards->setBatches(200, QStringLiteral("id"));
    list.append(
        {"rewards list: every reward",
         [rewards] {
             rewards->reopen(QStringLiteral("select * from tbl_empin order by id"));
             return rewards->rowCount();
         },
         [&db] { return bareRows(db, QStringLiteral("SELECT * FROM tbl_empin ORDER BY id")); },
         {},
         {},
         {}});
    // The wage query's 刷新: every saved sheet, in batches as the window reads it.
    auto saved = std::make_shared<db::DataSet>(db, "ADOQ_save");
    // Two key columns are named because a month holds one line per employee, so monthgz alone does
    // not tell the rows apart. The bare read sorts by the same pair.
    saved->setBatches(200, QStringLiteral("monthgz, empno"));
    list.append({"wage query: every saved month",
                 [saved] {
                     db::Params params;
                     saved->reopen(wages::wageQuerySql({}, &params), params);
                     return saved->rowCount();
                 },
                 [&db] {
                     return bareRows(
                         db, QStringLiteral("SELECT * FROM tbl_gz ORDER BY monthgz, empno"));
                 },
                 {},
                 {},
                 {}});
    // The calculation is given the last day itself, the bare read the day after it as an exclusive
    // bound.
    list.append(
        {"course commissions: a month (TForm31)",
         [&db, from, to] { return int(courses::courseLineTotals(db, from, to).rows.size()); },
         [&db, p, dayAfter] {
             return bareRows(
                 db,
                 QStringLiteral("SELECT b.mrsno, SUM(c.mrstc) FROM tbl_saleemployee c "
                                "JOIN tbl_salevoumx b ON b.lsid = c.lsid JOIN tbl_salevou "
                                "a ON a.saleid = b.saleid WHERE a.saledate >= ? AND "
                                "a.saledate < ? GROUP BY b.mrsno"),
                 {p.monthFrom, dayAfter});
         },
         {},
         {},
         {}});
    return list;
}

} // namespace bench
