/*
 * Keeps the state that the back store's windows share: the two start window pointers, the registry
 * that registerAllWindows fills through the register functions, and a flag with a handler that
 * carry a request to end the program.
 */
#include "stockroom/core/globals.h"

TMainfrm* Mainfrm = nullptr;
TFrmlogin* Frmlogin = nullptr;

namespace stockroom {

void registerCoreWindows();
void registerReportsWindows();

ui::WindowRegistry& windows() {
    static ui::WindowRegistry r;
    return r;
}

void registerAllWindows() {
    static bool done = false;
    if (done)
        return;
    // Set before the register functions run, so a nested call returns at once.
    done = true;
    registerCoreWindows();
    registerReportsWindows();
}

namespace {
bool& terminateFlag() {
    static bool f = false;
    return f;
}
std::function<void()>& terminateHandler() {
    static std::function<void()> h;
    return h;
}
} // namespace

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
