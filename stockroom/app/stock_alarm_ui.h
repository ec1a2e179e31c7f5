#pragma once
#include <QString>

class QTimer;
class QWidget;

// The stock alarm: once per run, the stock rows at or above their goods'
// upper limit and those at or below the lower limit, each list in its own
// modal window (the second after the first is closed). A list without rows
// shows nothing.
namespace stockroom {

// The two lists (goods name 货品名称 and quantity 货品数量 per stock row).
QString overLimitSql();
QString underLimitSql();

// Runs the alarm. The timer that started it is stopped first, so a failing
// query shows its error once. The list windows and their queries are owned
// by `owner` and stay, hidden, once closed.
void stockAlarm(QWidget* owner, QTimer* timer = nullptr);

} // namespace stockroom
