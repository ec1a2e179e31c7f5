// The attendance detail list and its report, the summary and its ruled printout.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/db/db.h"
#include "common/print/grid_print.h"

class QPaintDevice;

namespace frontdesk::attendance {

// ---- the tree of the detail window

struct TreeEmployee {
    QString empid, empname;
};
struct TreeDepartment {
    QString section;
    QList<TreeEmployee> employees;
};
// Every distinct non-empty department with its employees, whatever their state.
QList<TreeDepartment> departmentTree(db::Db& db);

// ---- the detail list

// The columns of the list, in the order of the grid.
inline constexpr const char* kDetailColumns = "empid, empname, bc, rq, thetime, zt, jg, bz";
// The unfiltered first list, one page of rows (:n rows from :o).
inline constexpr const char* kDetailPageSql =
    "SELECT empid, empname, bc, rq, thetime, zt, jg, bz FROM tbl_ygkq ORDER BY rq, thetime "
    "LIMIT :n OFFSET :o";

enum class Scope { All, Department, Employee };
// The list of a tree node within the dates, earliest first; `key` is the
// department or the employee's number.
struct DetailQuery {
    QString sql;
    db::Params params;
};
DetailQuery detailQuery(Scope scope, const QString& key, const QDate& from, const QDate& to);

// The detail report "出勤明细单" of the listed rows (each row in the list's
// column order), B5 portrait; every page names the employee of its first row.
print::BandedReport detailReport(const QList<QStringList>& rows, const QDate& from,
                                 const QDate& to);

// ---- the summary

// One line per employee: number, name, attendance days (days with a clock-in,
// 上班 or 进), then the counts of late arrivals, early leavings, absences and
// leave; a count cell is empty when the employee has no such row.
QList<QStringList> summaryRows(db::Db& db, const QDate& from, const QDate& to);
// The headings of the summary grid.
QStringList summaryHeadings();

// Employee rows on one page of the summary printout.
inline constexpr int kSummaryRowsPerPage = 24;
// The ruled summary "员工考勤汇总表" on a 600-per-inch canvas: the title, the
// headings and the date line on every page, 24 employees a page.
void drawSummary(QPaintDevice& dev, const QList<QStringList>& rows, const QDate& from,
                 const QDate& to);

} // namespace frontdesk::attendance
