// The lock window's unlock check and the front desk's own password change.
#pragma once
#include <QString>

#include "common/db/db.h"

namespace frontdesk::office {

enum class Unlock { Ok, NoSuchUser, WrongPassword, NotAllowed };

// Who may unlock: an employee in service (zt "在职") whose password matches
// the stored hash, and that is the operator who logged in or "管理员". Work
// goes on under the operator's number and rights, so nobody else may take
// the screen over. Throws db::DbError.
Unlock checkUnlock(db::Db& db, const QString& number, const QString& password,
                   const QString& operatorNo);
// The message of a refusal ("" for Ok).
QString unlockMessage(Unlock u);

enum class Change { Changed, NoSuchUser, WrongOld, EmptyNew, Mismatch };

// An employee in service changes his own password (the one both programs log
// in with): the old one checked against the hash, the new one trimmed, not
// empty (an empty one would match nothing and lock him out), equal to the
// confirmation, stored as its hash. Refusals write nothing. Throws db::DbError.
Change changePassword(db::Db& db, const QString& number, const QString& oldPassword,
                      const QString& newPassword, const QString& confirm);
QString changeMessage(Change c);

} // namespace frontdesk::office
