// The sweep of a program's windows opened while the server is away: nothing is being saved then.
#pragma once
#include <QStringList>

#include <functional>

class QMenuBar;
namespace ui {
class RecordingMessages;
}

namespace testing_support {

// Takes every item the menu bar offers with the server away (`away(true)` before, `away(false)`
// after each), every question on the way answered No (an exit keeps the program), and returns a
// line for each box that says something was not saved ("没有保存"): an opening saves nothing,
// and what it could not read or take is said in those words.
QStringList unsavedWordsAtOpenings(QMenuBar* bar, const std::function<void(bool)>& away,
                                   ui::RecordingMessages& messages);

} // namespace testing_support
