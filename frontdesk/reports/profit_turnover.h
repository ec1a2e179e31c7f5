// Gross profit, expense statistics and staff turnover of a date range.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "frontdesk/reports/report_queries.h"

namespace frontdesk::reports {

// The four figures of 毛利统计 as shown; a failing query throws db::DbError
// and leaves the figures computed before it.
struct GrossProfit {
    QString cash, cost, expenses, profit;
};
void computeGrossProfit(db::Db& db, QDate d1, QDate d2, GrossProfit& out);

// 费用支出统计: the list per item (项目名称, 合计金额) and the total line.
Query expenseItemsQuery(QDate d1, QDate d2);
// "合计金额 :" and the range's total, "0.00".
QString expenseTotalLine(db::Db& db, QDate d1, QDate d2);

// 员工日营业额汇总: per employee, business line and kind, ordered by them,
// in the statement that engine runs best.
Query staffTurnoverQuery(QDate d1, QDate d2, const QString& mrsname, db::Engine engine);
// Its rows (mrsname, mrormf, prokind, zje) as a data set over it holds them,
// an amount as its plain decimal. On a server (unless called inside a write's
// transaction) the recharges are read beside the lines, at the same moment,
// and merged here. Throws db::DbError.
QList<QVariantMap> staffTurnoverRows(db::Db& db, QDate d1, QDate d2, const QString& mrsname);

// The printed lines of the turnover pages: one page per employee, a long
// employee continued on a new page. Each page: the heading, then the lines
// at 15-unit steps from y 30, then the range line.
struct TurnoverPage {
    QString heading;
    QStringList lines;
    QString range;
};
QList<TurnoverPage> turnoverPages(const QList<QVariantMap>& rows, QDate d1, QDate d2,
                                  int linesPerPage);

} // namespace frontdesk::reports
