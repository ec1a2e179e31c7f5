// The attendance detail list and its report, the summary and its ruled printout.
#include "frontdesk/attendance/kq_reports.h"

#include <QHash>

#include <algorithm>

#include "common/db/report_read.h"
#include "common/print/canvas.h"
#include "frontdesk/attendance/kq_records.h"

namespace frontdesk::attendance {

// Turns attendance tables into what the windows list and the printers draw. A section or empid
// from departmentTree serves as the key of detailQuery, which only builds SQL and parameters for
// its caller to run, and detailReport lays out rows in that query's column order. summaryRows
// merges five grouped counts into one line per employee, and drawSummary rules those lines page by
// page under summaryHeadings. No state is kept between calls, so the column orders are what ties
// the functions together.
QList<TreeDepartment> departmentTree(db::Db& db) {
    QList<TreeDepartment> out;
    for (const QVariantMap& r : db.select(QStringLiteral(
             "SELECT DISTINCT section FROM tbl_employee WHERE section IS NOT NULL AND "
             "TRIM(section) <> '' ORDER BY section"))) {
        TreeDepartment d{r.value("section").toString(), {}};
        for (const QVariantMap& e :
             db.select(QStringLiteral("SELECT empid, empname FROM tbl_employee WHERE section = "
                                      ":s ORDER BY empid"),
                       {{"s", d.section}}))
            d.employees << TreeEmployee{e.value("empid").toString().trimmed(),
                                        e.value("empname").toString().trimmed()};
        // Trimmed only now, because the employee query above has to compare with the section
        // exactly as it is stored.
        d.section = d.section.trimmed();
        out << d;
    }
    return out;
}

// All three scopes select the same eight columns in the same order, which detailReport later reads
// by index. Both dates are included, and a start after the end matches no rows.
DetailQuery detailQuery(Scope scope, const QString& key, const QDate& from, const QDate& to) {
    db::Params p{{"b", dateText(from)}, {"e", dateText(to)}};
    switch (scope) {
    case Scope::All:
        // Reads tbl_ygkq alone, so records whose empid is no longer in tbl_employee still appear;
        // the join used for the other scopes drops them.
        return {QStringLiteral("SELECT empid, empname, bc, rq, thetime, zt, jg, bz FROM tbl_ygkq "
                               "WHERE rq >= :b AND rq <= :e ORDER BY thetime, empid"),
                p};
    case Scope::Department:
    case Scope::Employee:
        // Bound only here, as the text for Scope::All has no :k.
        p.insert("k", key);
        // Repeated identical rows are left out; the node's column is fixed text.
        return {QStringLiteral("SELECT DISTINCT k.empid, k.empname, k.bc, k.rq, k.thetime, k.zt, "
                               "k.jg, k.bz FROM tbl_ygkq k JOIN tbl_employee e ON e.empid = "
                               "k.empid WHERE ") +
                    (scope == Scope::Department ? QStringLiteral("e.section")
                                                : QStringLiteral("e.empid")) +
                    QStringLiteral(" = :k AND k.rq >= :b AND k.rq <= :e ORDER BY k.thetime, "
                                   "k.empid"),
                p};
    }
    // Each enumerator has returned by now, so only a value cast from outside the enum gets here,
    // and it receives an empty sql.
    return {};
}

print::BandedReport detailReport(const QList<QStringList>& rows, const QDate& from,
                                 const QDate& to) {
    print::BandedReport r;
    r.title = QStringLiteral("出勤明细单");
    r.titlePoints = 16;
    r.bandWidth = 620; // B5 portrait, within its margins
    // Centres the title by counting each character as 16 points wide, at 0.75 point to the unit:
    // five characters take 80 / 0.75 = 106.7 units, so the title starts at 310 - 53.3 = 256.7. The
    // 16 has to follow titlePoints.
    r.titleX = r.bandWidth / 2 - r.title.size() * 16 / 0.75 / 2;
    r.captionPoints = 10;
    r.detailPoints = 10;
    r.columns = {{QStringLiteral("时    间"), 10, 10},
                 {QStringLiteral("状    态"), 200, 200},
                 {QStringLiteral("结    果"), 290, 290},
                 {QStringLiteral("班次"), 565, 565}};
    // The list's columns: empid, empname, bc, rq, thetime, zt, jg, bz.
    QList<QStringList> printed;
    QStringList names;
    for (const QStringList& row : rows) {
        // value() gives an empty cell for a row that is too short, where operator[] would be out
        // of range.
        printed << QStringList{row.value(4), row.value(5), row.value(7), row.value(2)};
        names << row.value(1);
    }
    r.rows = printed;
    const QString range =
        QStringLiteral("    日期从：") + dateText(from) + QStringLiteral("  到：") + dateText(to);
    // The closure holds its own copies of names and range because it is called after this function
    // has returned. names runs parallel to the printed rows, so firstRow indexes both, and an
    // empty report gets an empty name.
    r.pageHeading = [names, range](int firstRow) -> QString {
        return QStringLiteral("员工") + names.value(firstRow) + range;
    };
    return r;
}

// drawSummary takes its column count from this list, so a heading added or moved here needs the
// same change in the cells of summaryRows.
QStringList summaryHeadings() {
    return {QStringLiteral("员工编号"), QStringLiteral("员工姓名"), QStringLiteral("出勤天数"),
            QStringLiteral("迟到次数"), QStringLiteral("早退次数"), QStringLiteral("缺勤次数"),
            QStringLiteral("请假次数")};
}

// The lines come from tbl_employee and the counts are only looked up, so an employee without any
// attendance still gets a line, while counts for a number not in that table are dropped.
QList<QStringList> summaryRows(db::Db& db, const QDate& from, const QDate& to) {
    const db::Params p{{"b", dateText(from)}, {"e", dateText(to)}};
    // Every column counts the same moment, while the workstations swipe.
    const db::ReportRead moment(db);
    // One grouped count per column, keyed by the employee's number.
    auto counts = [&](const QString& sql) {
        // The numbers are trimmed here and again at the lookup, so padding in one table does not
        // make a count go missing.
        QHash<QString, QString> byEmp;
        for (const QVariantMap& r : db.select(sql, p))
            byEmp.insert(r.value("empid").toString().trimmed(), r.value("n").toString());
        return byEmp;
    };
    // Distinct dates are counted, not swipes: two clock-ins on one day and one on the next give 2.
    const QHash<QString, QString> days = counts(QStringLiteral(
        "SELECT empid, COUNT(DISTINCT rq) AS n FROM tbl_ygkq WHERE zt IN ('上班', '进') AND rq "
        ">= :b AND rq <= :e GROUP BY empid"));
    const QHash<QString, QString> cd = counts(QStringLiteral(
        "SELECT empid, SUM(cd) AS n FROM view_cd WHERE rq >= :b AND rq <= :e GROUP BY empid"));
    const QHash<QString, QString> zt = counts(QStringLiteral(
        "SELECT empid, SUM(zt) AS n FROM view_zt WHERE rq >= :b AND rq <= :e GROUP BY empid"));
    const QHash<QString, QString> qq = counts(QStringLiteral(
        "SELECT empid, SUM(qq) AS n FROM view_qq WHERE rq >= :b AND rq <= :e GROUP BY empid"));
    const QHash<QString, QString> qj = counts(QStringLiteral(
        "SELECT empid, SUM(qj) AS n FROM view_qj WHERE rq >= :b AND rq <= :e GROUP BY empid"));
    QList<QStringList> out;
    for (const QVariantMap& e :
         db.select(QStringLiteral("SELECT empid, empname FROM tbl_employee ORDER BY empid"))) {
        const QString id = e.value("empid").toString().trimmed();
        // Only the days fall back to a written 0. The first two cells are text and the rest
        // figures, a split drawSummary relies on.
        out << QStringList{id,
                           e.value("empname").toString().trimmed(),
                           days.value(id, QStringLiteral("0")),
                           cd.value(id),
                           zt.value(id),
                           qq.value(id),
                           qj.value(id)};
    }
    return out;
}

void drawSummary(QPaintDevice& dev, const QList<QStringList>& rows, const QDate& from,
                 const QDate& to) {
    // 600 units per inch with true points; the table ends at 4375 (185 mm).
    constexpr double kUnitsPerInch = 600, kWidth = 4375;
    // 600 / 72 is about 8.33 units to the point, so the 14-point table text is some 117 units high
    // and fits the row step of 200.
    print::Canvas c(dev, print::Layout{kUnitsPerInch, kUnitsPerInch / 72.0, kWidth, true});
    if (!c.isActive())
        return;
    const QStringList headings = summaryHeadings();
    const int cols = int(headings.size());
    // Left edge of a column's text; the rules stand 75 further left. Past the seventh column x(7)
    // is 4450, which puts the last rule at 4375, the full width.
    auto x = [](int col) { return 250.0 + 600.0 * col; };
    auto y = [](int row) { return 600.0 + 200.0 * row; };
    // Rows 200 apart from 600 under the heading row, the dates 100 under the
    // last: fewer rows on a page too short for the twenty-four.
    const int perPage =
        std::clamp(int((c.pageHeight() - 600 - 100 - 120) / 200) - 1, 1, kSummaryRowsPerPage);
    // Rounded up, so 25 employees at 24 a page take 2 pages, and an empty list still prints one
    // page with headings and dates. perPage is clamped to at least 1, which keeps the division
    // valid.
    const int pages = std::max<int>(1, (int(rows.size()) + perPage - 1) / perPage);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            c.newPage();
        QList<QStringList> grid{headings};
        // mid() stops at the end of the list: of 30 rows at 24 a page, the second page gets 6, or
        // 7 grid rows with the headings.
        grid << rows.mid(page * perPage, perPage);
        const int rowCount = int(grid.size());
        c.setPenWidth(2);
        c.setFont(QStringLiteral("宋体"), 22);
        c.text(1800, 200, QStringLiteral("员工考勤汇总表"));
        c.setFont(QStringLiteral("宋体"), 14);
        // The step past the last row draws the bottom rule, the step past
        // the last column the right-hand one.
        for (int r = 0; r <= rowCount; ++r) {
            c.line(x(0) - 75, y(r) - 25, x(cols) - 75, y(r) - 25);
            for (int col = 0; col <= cols; ++col) {
                // The vertical rules span the whole table, so the first pass draws them once, down
                // to where the bottom rule will fall.
                if (r == 0)
                    c.line(x(col) - 75, y(0) - 25, x(col) - 75, y(rowCount) - 25);
                // Cells end at the column's right rule; counts are figures.
                const double room = x(col + 1) - 75 - x(col) - 25;
                // The room is 500 units: the 600 step less 75 to the next rule and a gap of 25.
                // Headings and the first two columns are cut to it as text.
                if (r < rowCount && col < cols && (r == 0 || col < 2))
                    c.textCut(x(col), y(r), grid[r].value(col), room);
                else if (r < rowCount && col < cols)
                    c.figure(x(col), y(r), grid[r].value(col), room);
            }
        }
        // Set before the date line is measured, since textWidth and em depend on the current font.
        c.setFont(QStringLiteral("宋体"), 12);
        const double dateY = y(rowCount) + 100;
        c.text(2500, dateY, QStringLiteral("日期从"));
        c.text(2900, dateY, dateText(from));
        // "到" and the end date each one em after the text before them.
        const double toX = 2900 + c.textWidth(dateText(from)) + c.em();
        c.text(toX, dateY, QStringLiteral("到"));
        c.text(toX + c.textWidth(QStringLiteral("到")) + c.em(), dateY, dateText(to));
    }
    c.end();
}

} // namespace frontdesk::attendance
