// Passwords (login and card passwords) are kept as salted slow hashes of the trimmed text.
#pragma once
#include <QString>

// Passwords (login and card passwords) are kept as salted slow hashes of the
// trimmed text; nothing stores or shows them in clear.
namespace security {

// The hash of the trimmed text; an encoded string that carries its own salt
// and cost.
QString hashPassword(const QString& plain);
// True when the trimmed input matches the stored hash. An empty stored value
// (no password set) matches nothing.
bool verifyPassword(const QString& input, const QString& stored);
// True when stored is one of our hashes (as opposed to a clear text that came in).
bool isPasswordHash(const QString& stored);
// Tests hash thousands of times: the cheapest cost keeps them fast. Hashes
// made either way verify either way.
void setFastHashing(bool fast);

} // namespace security
