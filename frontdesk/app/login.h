// The login check on the data module's sets.
#pragma once
#include <QString>

#include "frontdesk/app/rights.h"

class Tdm;

namespace frontdesk {

enum class LoginOutcome { Ok, NoSuchUser, WrongPassword };

struct ShopInfo {
    bool found = false;
    QString company, telephone, address, remark;
};

struct LoginResult {
    LoginOutcome outcome = LoginOutcome::NoSuchUser;
    QString empname; // trimmed
    Rights rights{};
    ShopInfo shop;
};

// The login check on the data module's sets: the employee with the trimmed
// number (ADOQ_employee is left on his row), in service, whose stored hash
// matches the trimmed password; then the shop row (adoq_srmm) and his rights.
// A dismissed employee counts as unknown. Throws db::DbError.
LoginResult checkLogin(Tdm& dm, const QString& number, const QString& password);

} // namespace frontdesk
