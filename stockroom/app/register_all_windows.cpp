// The back store's start objects and the registration of every folder's windows.
#include "stockroom/app/globals_ui.h"

TMainfrm* Mainfrm = nullptr;
TFrmlogin* Frmlogin = nullptr;

namespace stockroom {

void registerAppWindows();
void registerDocumentsWindows();
void registerMasterWindows();
void registerReportsWindows();
void registerStocktakingWindows();

void registerAllWindows() {
    static bool done = false;
    if (done)
        return;
    done = true;
    registerAppWindows();
    registerDocumentsWindows();
    registerMasterWindows();
    registerReportsWindows();
    registerStocktakingWindows();
}

} // namespace stockroom
