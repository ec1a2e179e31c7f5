// Creates the back store's long-lived objects in their order.
#pragma once
#include <QStringList>
#include <QWidget>

namespace stockroom {

// Creates the back store's long-lived objects in their order: the main
// window, the data module, the login window (its creation opens the
// connection from conn.ini), then every registered start-time window,
// hidden. Returns false when the connection failed: the failure box has been
// shown and nothing after the login window was created.
// With splash, the login window shows (without being modal) while the later
// windows are created, and its fields appear at the end.
bool createStartObjects(bool splash = false);
// Frees what createStartObjects made (tests, program end).
void destroyStartObjects();

// The start-time window classes after the login window, in creation order.
const QStringList& startTimeWindowClasses();
// The instance created at start, or nullptr.
QWidget* startWindow(const QString& className);
// The instance created at start; a registered class that was not created at
// start (registered later) is created now and kept. nullptr when the class
// is not registered.
QWidget* startWindowOrCreate(const QString& className);

} // namespace stockroom
