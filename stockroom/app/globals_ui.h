// The back store's start objects and the registration of every folder's windows.
#pragma once
#include "stockroom/app/shell/shell.h"

class TMainfrm;
class TFrmlogin;

// The back store's main window and login window (created at start, kept
// until exit). The data module is DataFrm (TDataFrm.h).
extern TMainfrm* Mainfrm;
extern TFrmlogin* Frmlogin;

namespace stockroom {
// Registers the windows of every folder (once).
void registerAllWindows();
} // namespace stockroom
