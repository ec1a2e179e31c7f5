// The date-range document reports: the statement of each report kind for each document kind, the
// rows and totals.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/base/money.h"
#include "common/db/db.h"
#include "stockroom/reports/document_queries.h"

// Six report kinds over the twelve document kinds: by goods (1, 11), by
// partner (2, 22), by goods and partner (3, 33), each as a summary or by
// date. Amounts are sums over the group's lines of quantity x price, each
// product rounded to four places, so a group with lines at two prices is
// exact. Re-issued documents ("…新", written by a return) are left out while
// their source exists: the source and the returns already count those goods.
namespace stockroom {

// The statement of report `reportKind` (any other value runs 33) for
// document kind `kind` (1 to 12) over [from, to], with its column titles in
// select order; an empty sql for a kind the report does not serve.
struct DateReportQuery {
    BoundSql query;
    QStringList titles;
    QList<bool> money; // per column: shown with two decimals
};
DateReportQuery dateReportQuery(int kind, int reportKind, const QDate& from, const QDate& to);

// A computed report: the titles, the rows as shown, and the status line.
struct DateReport {
    QStringList titles;
    QList<QStringList> rows;
    QString status;
};
// Runs the report; a database error is thrown (db::DbError) and nothing is
// returned, so a window never shows half a report.
DateReport runDateReport(db::Db& db, int kind, int reportKind, const QDate& from, const QDate& to);

// " AND NOT (…)": leaves out the re-issue "X新" of a purchase order (kind 1)
// or wholesale (kind 5) whose number is idExpr while its source X exists, and
// "X新新" while X新 or X does, down any chain (the rule of the stock view,
// db/schema/STOCK.md); empty for the other kinds.
QString reissueCondition(int kind, const QString& idExpr);

// The print title: the caption without its last four characters (the menu
// accelerator such as "[&W]").
// The caption as the window shows it, in its heading and title bar: the
// menu item's caption without its access-key suffix ("[&W]").
QString dateReportHeading(const QString& caption);
QString dateReportPrintTitle(const QString& caption);

} // namespace stockroom
