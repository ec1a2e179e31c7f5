// The back store's window registry and the request to end the program.
#include "stockroom/app/shell/shell.h"

namespace stockroom {

ui::WindowRegistry& windows() {
    static ui::WindowRegistry r;
    return r;
}

namespace {
bool& terminateFlag() {
    static bool f = false;
    return f;
}
std::function<QWidget*(const QString&)>& windowFinder() {
    static std::function<QWidget*(const QString&)> f;
    return f;
}
std::function<void()>& terminateHandler() {
    static std::function<void()> h;
    return h;
}
} // namespace

QWidget* startTimeWindow(const QString& className) {
    return windowFinder() ? windowFinder()(className) : nullptr;
}

void setStartTimeWindowFinder(std::function<QWidget*(const QString&)> finder) {
    windowFinder() = std::move(finder);
}

void requestTerminate() {
    terminateFlag() = true;
    if (terminateHandler())
        terminateHandler()();
}

bool terminateRequested() {
    return terminateFlag();
}

void setTerminateHandler(std::function<void()> handler) {
    terminateHandler() = std::move(handler);
}

void resetTerminate() {
    terminateFlag() = false;
}

} // namespace stockroom
