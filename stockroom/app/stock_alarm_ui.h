// The stock alarm's list windows.
#pragma once
#include "stockroom/app/stock_alarm.h"

class QTimer;
class QWidget;

// The stock alarm: once per run, the stock rows at or above their goods'
// upper limit and those at or below the lower limit, each list in its own
// modal window (the second after the first is closed). A list without rows
// shows nothing.
namespace stockroom {

// Runs the alarm. The timer that started it is stopped first, so a failing
// query shows its error once. The list windows and their queries are owned
// by `owner` and stay, hidden, once closed.
void stockAlarm(QWidget* owner, QTimer* timer = nullptr);

} // namespace stockroom
