// A user's first steps in a window: type into its first fields, press its list and query buttons.
#pragma once
#include <QStringList>

class QWidget;

namespace testing_support {

// Shows w and does what a user first does in it: types a few keys into its
// first editable fields and presses its list and query buttons. The window
// is hidden again afterwards.
void tryWindowAsAUser(QWidget* w);

// The texts among `shown` that speak of a lost or broken connection, or that
// come from the database instead of from the window (an SQL error).
QStringList connectionFaults(const QStringList& shown);

} // namespace testing_support
