// A real X screen for window tests: a private Xvfb with openbox, and what the X server says.
#pragma once
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace testing_support {

// Starts a private X server (Xvfb, 1366 × 768, on the first free display)
// with the openbox window manager on it, waits until the manager runs, and
// points the program at it (DISPLAY, the xcb platform). Called by main()
// before the application is made; false (the reason in realScreenProblem())
// when a piece is missing or does not come up.
bool startRealScreen();
void stopRealScreen();
bool realScreenUp();
QString realScreenProblem();

// What the X server and the window manager say, not Qt.
namespace x11 {
// The managed windows, bottom first (_NET_CLIENT_LIST_STACKING).
QList<WId> stacking();
// The window the manager made active (_NET_ACTIVE_WINDOW), 0 for none.
WId active();
// Where w stands in stacking(), -1 when it is not managed (not mapped).
int place(const QWidget* w);
// Keys typed on the keyboard, going wherever the X server sends them.
void type(const QString& text);
void key(const char* keysym); // "Return", "Escape"
// A click of the mouse's left button in the middle of w.
void click(const QWidget* w);
} // namespace x11

// One step of a user's way through the windows: it waits until ready() holds
// (at most ten seconds), then act() runs. An act that opens a modal window
// returns only when the window closes; the steps after it run meanwhile,
// inside the window's own loop, as the user goes on.
struct Step {
    QString what;
    std::function<bool()> ready; // none: at once
    std::function<void()> act;   // may be none
};
// Runs the steps in order; on a step that never gets ready the test fails
// naming it, and every modal window still open is closed. False then.
bool runSteps(const QList<Step>& steps);

// True once the active window and the stacking have stayed the same for a
// moment (the window manager has done what it does): ask it again and again
// from a step's ready().
class Settled {
public:
    bool operator()();

private:
    QList<WId> last_;
    int same_ = 0;
};

// The window each typed key went to first (its focus widget's window).
class KeysLand : public QObject {
public:
    KeysLand();
    ~KeysLand() override;
    QList<QWidget*> windows;
    // For a step's ready(): n keys have come to the program.
    bool arrived(int n) const { return windows.size() >= n; }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    quint64 lastKey_ = 0;
};

} // namespace testing_support

// In SetUp: no real screen fails the test in CI (it installs one), and skips
// it elsewhere.
#define REQUIRE_REAL_SCREEN()                                                                      \
    do {                                                                                           \
        if (!testing_support::realScreenUp()) {                                                    \
            if (qgetenv("CI") == "true")                                                           \
                FAIL() << "no real X screen: "                                                     \
                       << testing_support::realScreenProblem().toStdString();                      \
            GTEST_SKIP() << testing_support::realScreenProblem().toStdString();                    \
        }                                                                                          \
    } while (false)
