// The operator's front-desk rights.
#pragma once
#include <QString>

#include <array>

namespace frontdesk {

// The operator's front-desk rights: entry i (1 to 65) is right i, 0 not
// granted. Entry 0 is no right; it is filled like entry 1.
using Rights = std::array<int, 66>;

// From tbl_employee.qx1: digit i is right i. The administrator has every
// right whatever qx1 holds. A missing digit or a character that is not a
// digit counts as not granted.
Rights parseRights(const QString& qx1, bool administrator);

// The gate's key table: the right a command key needs, or 0 when the key is
// not in the table (such keys never refuse).
int rightForKey(const QString& key);
// True when the key may pass with these rights.
bool keyAllowed(const Rights& rights, const QString& key);

// The employee named "管理员" is the administrator.
bool isAdministrator(const QString& empname);

// The right the card sale reads directly.
inline constexpr int kRightCardSale = 55;

} // namespace frontdesk
