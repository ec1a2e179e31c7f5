// Lists that show their rows: every item view of a window against the values behind it.
#pragma once
#include <QDate>
#include <QStringList>

class QAbstractItemView;
class QWidget;

namespace testing_support {

// What view shows of its rows when none of them shows a value in its shown
// columns while the values behind them (its data set's rows, or the model's
// cells in every column) have some: one line naming the view, its rows and a
// value it keeps from sight. Empty when a row shows something or there is
// nothing to show.
QString blankRows(const QAbstractItemView* view);

// blankRows of every item view of window that has a model, shown or not.
QStringList blankLists(QWidget* window);

// Every date field of window set to the period: the first in reading order
// to `from`, the others to `to`, a lone one to `to`. The number of fields set.
int setPeriod(QWidget* window, QDate from, QDate to);

// What a user does to see a period's figures: setPeriod, then each button
// that runs a query or a count pressed (统计, 查询, 分析, 刷新 ...). The window
// stays shown.
void runOverPeriod(QWidget* window, QDate from, QDate to);

// blankLists of window as runOverPeriod leaves it, and of each pick list a
// key opens in its fields (the geometry checks' typing); one line each,
// prefixed with how the list was reached. The window is hidden afterwards.
QStringList blankListsAsAUser(QWidget* window, QDate from, QDate to);

} // namespace testing_support
