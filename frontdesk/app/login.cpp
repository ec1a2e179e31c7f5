// The login check on the data module's sets.
#include "frontdesk/app/login.h"

#include "common/security/password.h"
#include "frontdesk/app/Tdm.h"

namespace frontdesk {

// Each early return leaves rights all zero and the shop not found, so a caller must look at
// outcome before using the rest.
LoginResult checkLogin(Tdm& dm, const QString& number, const QString& password) {
    LoginResult r;
    db::DataSet* emp = dm.ADOQ_employee;
    emp->reopen("SELECT * FROM tbl_employee WHERE empid = :id", {{"id", number.trimmed()}});
    // A dismissed employee must not reach the till: he is not found.
    if (emp->isEmpty() || emp->text("zt") != QStringLiteral("在职")) {
        r.outcome = LoginOutcome::NoSuchUser;
        return r;
    }
    if (!security::verifyPassword(password, emp->text("mm"))) {
        r.outcome = LoginOutcome::WrongPassword;
        return r;
    }
    r.outcome = LoginOutcome::Ok;
    r.empname = emp->text("empname");
    db::DataSet* srmm = dm.adoq_srmm;
    srmm->reopen("SELECT * FROM tbl_srmm");
    // A missing shop row does not stop the login: shop.found stays false and its texts stay empty.
    if (!srmm->isEmpty()) {
        r.shop.found = true;
        r.shop.company = srmm->text("company");
        r.shop.telephone = srmm->text("telephone");
        r.shop.address = srmm->text("address");
        r.shop.remark = srmm->text("remark");
    }
    // The employee set is still on his row here, because the shop row was read through a different
    // set.
    r.rights = parseRights(emp->text("qx1"), isAdministrator(r.empname));
    return r;
}

} // namespace frontdesk
