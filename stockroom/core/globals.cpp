/*
 * Holds the single window registry, built on first use, and has both folders register into it at
 * most once.
 */
#include "stockroom/core/globals.h"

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
    done = true;
    registerCoreWindows();
    registerReportsWindows();
}

} // namespace stockroom
