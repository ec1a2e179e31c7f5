// A user's first steps in a window: type into its first fields, press its list and query buttons;
// the roads a user takes out of a window.
#pragma once
#include <QStringList>

#include <functional>

class QWidget;
namespace ui {
class RecordingMessages;
}

namespace testing_support {

// Shows w and does what a user first does in it: types a few keys into its
// first editable fields and presses its list and query buttons. The window
// is hidden again afterwards.
void tryWindowAsAUser(QWidget* w);

// The texts among `shown` that speak of a lost or broken connection, or that
// come from the database instead of from the window (an SQL error, a refusal
// in the driver's English or by a column's name).
QStringList connectionFaults(const QStringList& shown);

// Tries each window of `classes` as a user does and fails the test on any box
// of a lost or broken connection. `made` gives the window the program made at
// start; a class the program does not register (`registered`) is passed over.
void expectEachWorksAsAUser(const QStringList& classes,
                            const std::function<QWidget*(const QString&)>& made,
                            const std::function<bool(const QString&)>& registered,
                            ui::RecordingMessages& messages);

// The roads a user takes out of a window: Escape where the keys are, its 关闭
// button (退出 in the back store), the frame's close button or Alt+F4 (the close request the window
// manager sends for both), and the program's main window closing.
enum class CloseRoad { Escape, CloseButton, Frame, MainWindow };
QString roadName(CloseRoad road);
// The road as a test's name has it ("FrameClose").
const char* roadTag(CloseRoad road);
// Takes road out of window (main: the program's main window); false when the
// window has no such road (no 关闭 button). The events are handled on return.
bool takeCloseRoad(QWidget* window, CloseRoad road, QWidget* main);

} // namespace testing_support
