// Creates the program's long-lived objects in their order.
#pragma once
#include <QList>
#include <QWidget>

namespace frontdesk {

// Creates the program's long-lived objects in their order: the main window,
// the data module, the first login window, then every registered start-time
// window (hidden). The globals point at them afterwards.
void createStartObjects();
// The second login window: reads the INI file again and reopens the
// connection; frm_xtdl points at it.
void createSecondLogin();
// The login on the second login window, as the program offers it: only when that window's
// reading of the settings opened the connection (its box has said what to mend otherwise).
// True once an operator has logged in.
bool runLogin();
// Frees what createStartObjects made (tests).
void destroyStartObjects();

} // namespace frontdesk
