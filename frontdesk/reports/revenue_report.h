// The daily revenue report: the twenty sums of a date range laid out in eight blocks, and its print
// lines.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/base/money.h"

namespace db {
class Db;
}

namespace frontdesk::reports {

inline constexpr int kRevenueColumns = 23;
// The amount columns of the grid.
inline constexpr int kRevenueAmountColumns[] = {1, 4, 7, 10, 13, 16, 19, 22};
// The columns of card numbers (the card sales, refunds and recharges, and
// the cards that paid), shown and printed whole as the amounts are.
inline constexpr int kRevenueCardColumns[] = {5, 14, 17, 20};

// The endings that say what a line is ("[定金]", "充值", "[退]", ...): a name
// shortened to its column keeps them whole.
const QStringList& revenueMarkers();

// The grid as the report fills it: rows of 23 cells; `complete` once the
// blank rows and the totals row were added (a failing query leaves the rows
// written so far and no totals).
struct RevenueGrid {
    QList<QStringList> rows;
    QString totalsLine; // Label25
    bool complete = false;
};

// Runs the twenty queries for the days d1..d2 (both included) into grid,
// which starts empty. A failing query throws db::DbError and leaves the rows
// written before it.
void computeRevenue(db::Db& db, QDate d1, QDate d2, RevenueGrid& grid);

// The block captions over the columns and each column's caption and width.
struct RevenueColumn {
    const char* block;
    const char* caption;
    int width;
    const char* printColumn;
};
const RevenueColumn (&revenueColumns())[kRevenueColumns];

// Writes the report's print lines for this workstation: in one transaction
// the workstation's earlier lines go and the rows are written in order under
// a new print number, which is returned. A failure writes nothing.
QString saveRevenuePrint(db::Db& db, const QString& printKey, const QList<QStringList>& rows,
                         QDate lastDay);
// The lines of one print, in their order (23 cells each).
QList<QStringList> loadRevenuePrint(db::Db& db, const QString& printId);
// The workstation's key: the connection file's Workstation ID, else the host name.
QString revenuePrintKey(const QString& workstationId);

} // namespace frontdesk::reports
