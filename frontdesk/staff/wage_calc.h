// The monthly wage sheet: its sources gathered into grid rows, the total formula, the cell texts
// and the save.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "common/base/money.h"
#include "common/db/db.h"

namespace wages {

// Columns of the wage grid.
enum WageCol {
    ColEmpno = 0,
    ColName = 1,
    ColBase = 2,
    ColCourse = 3,
    ColGoods = 4,
    ColService = 5,
    ColManual = 6,
    ColCardSale = 7,
    ColRecharge = 8,
    ColLate = 9,
    ColAbsent = 10,
    ColEarly = 11,
    ColLeave = 12,
    ColReward = 13,
    ColPenalty = 14,
    ColTotal = 15,
    WageCols = 16
};

// The sixteen headings of row 0.
const QStringList& wageHeadings();
// The name cell of the totals row.
QString totalsCaption();

// Whole days: rows dated from the start of `from` to the end of `to`, as
// `col >= :from AND col < :dayAfter` on ISO date texts, so a row stamped in
// the afternoon of the last day still counts. Every source goes through it.
struct DayRange {
    QString from;     // 'yyyy-mm-dd' of the first day
    QString dayAfter; // 'yyyy-mm-dd' of the day after the last
};
DayRange wholeDays(const QDate& from, const QDate& to);
// The condition on one date column, with parameters :from and :dayAfter.
QString inRange(const QString& column);

// The sheet of one run: one row of 16 cell texts per employee in service
// (by number), then the totals row. Every source is read by one grouped
// query. `progress`, when given, gets the percentage done after each
// source. Throws db::DbError.
QList<QStringList> computeWages(db::Db& db, const QDate& from, const QDate& to,
                                const std::function<void(int percent)>& progress = {});

// Col 15 of each row and the whole totals row (the last row) from the cells
// of cols 2 to 14 as they now stand, after a run or an edit: a cell that is
// no figure (unsignedFigure: a number without a sign) leaves its row's
// total (and the totals it feeds) empty.
void recomputeTotals(QList<QStringList>& rows);

// base + six commissions − four fines + rewards − penalties; nothing when a
// cell of cols 2 to 14 is no figure.
std::optional<Money> wageTotal(const QStringList& row);

// The first cell of cols 2 to 14 of the employee rows that is no figure:
// {row index, col}, or nothing when all are figures.
std::optional<QPair<int, int>> firstBadCell(const QList<QStringList>& employeeRows);
// The save's word for such a cell of the employee numbered empno.
QString badCellText(const QString& empno, int col, const QString& cell);

// A run's range: false when the start date is after the end date (such a
// run would find nothing but the base pay and file it under the end date's
// month).
bool rangeInOrder(const QDate& from, const QDate& to);

// The wage month of a run: the end date as "yyyymm".
QString wageMonth(const QDate& to);
// True when tbl_gz holds rows of the month.
bool monthSaved(db::Db& db, const QString& month);

// Writes the employee rows (without the totals row) as the month's sheet in
// one unit of work: with `overwrite` the month's stored rows are deleted
// first. Another sheet of the month saved meanwhile makes the insert fail on
// the key, and nothing is written. Cols 2 to 14 must be numbers (check with
// firstBadCell first); col 15 is stored as computed from them. Throws
// db::DbError.
void saveWages(db::Db& db, const QDate& from, const QDate& to,
               const QList<QStringList>& employeeRows, bool overwrite);

// The saved sheets (Tfrm_yggzcx): each filter that is not empty (trimmed)
// compared for equality; rows in month, then employee-number order.
struct WageQuery {
    QString monthgz, empno, empname;
};
QString wageQuerySql(const WageQuery& q, db::Params* params);
// The twelve months of a year as "yyyymm".
QStringList monthsOfYear(int year);

} // namespace wages
