// The back-store login check.
#pragma once
#include <QString>

#include "common/db/db.h"
#include "stockroom/app/rights.h"

namespace stockroom {

struct LoginResult {
    bool ok = false;
    QString empid;   // trimmed
    QString empname; // trimmed
    QString mm;      // the stored hash, trimmed
    bool administrator = false;
    RightFlags rights{};
};

// The back-store login check: the employee with the trimmed number, in
// service ("在职"), whose stored hash matches the trimmed password. The
// administrator gets every right, anybody else the rights of his qx. A
// dismissed employee counts as unknown. Throws db::DbError.
LoginResult checkLogin(db::Db& db, const QString& number, const QString& password);

} // namespace stockroom
