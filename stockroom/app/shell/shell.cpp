// The back store's window registry and the request to end the program.
#include "stockroom/app/shell/shell.h"

namespace stockroom {

// Built on the first call, so registration does not depend on the order in which static objects
// are initialised.
ui::WindowRegistry& windows() {
    static ui::WindowRegistry r;
    return r;
}

namespace {
bool& terminateFlag() {
    static bool f = false;
    return f;
}
WindowCommandRunner& windowCommandRunner() {
    static WindowCommandRunner r;
    return r;
}
std::function<void()>& terminateHandler() {
    static std::function<void()> h;
    return h;
}
} // namespace

bool runWindowCommand(const QString& className, int kind, QWidget* from) {
    // An empty runner gives false without being called.
    return windowCommandRunner() && windowCommandRunner()(className, kind, from);
}

void setWindowCommandRunner(WindowCommandRunner runner) {
    windowCommandRunner() = std::move(runner);
}

void requestTerminate() {
    // Set before the handler runs, so code reached from the handler already sees the request.
    terminateFlag() = true;
    if (terminateHandler())
        terminateHandler()();
}

bool terminateRequested() {
    return terminateFlag();
}

// Replaces the earlier handler; a request made before this call is not replayed, so the caller has
// to check terminateRequested.
void setTerminateHandler(std::function<void()> handler) {
    terminateHandler() = std::move(handler);
}

void resetTerminate() {
    terminateFlag() = false;
}

} // namespace stockroom
