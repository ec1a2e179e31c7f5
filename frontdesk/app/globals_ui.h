// The front desk's start objects (main window, data module, login window, the
// session) and the registration of every folder's windows.
#pragma once
#include "frontdesk/app/shell/shell.h"

class Tfrm_main;
class Tdm;
class Tfrm_xtdl;

// The program-wide references of the front desk: the main window, the data
// module and the login window. Only the start-up code and the main window use
// them; every other window works through the session it is given.
extern Tfrm_main* frm_main;
extern Tdm* dm;
extern Tfrm_xtdl* frm_xtdl;

namespace frontdesk {

// Registers the windows of every folder, each made with this session (again
// on each call: the session of the latest start wins).
void registerAllWindows(Session& s);

// The start-time windows after the first three, in their order of creation:
// the program creates those that are registered, hidden, and keeps them.
const QStringList& startTimeWindowClasses();

} // namespace frontdesk
