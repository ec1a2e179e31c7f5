// The back-store login check.
#include "stockroom/app/login.h"

#include "common/security/password.h"

namespace stockroom {

// Every refusal returns r as built, with ok false and the other fields empty, so an unknown
// number, a dismissed employee and a wrong password look the same to the caller.
LoginResult checkLogin(db::Db& db, const QString& number, const QString& password) {
    LoginResult r;
    const QList<QVariantMap> rows =
        db.select("SELECT empid, empname, mm, qx, zt FROM tbl_employee WHERE empid = :id",
                  {{"id", number.trimmed()}});
    if (rows.isEmpty())
        return r;
    const QVariantMap& row = rows.first(); // empid is unique
    if (row.value("zt").toString().trimmed() != QStringLiteral("在职"))
        return r;
    const QString stored = row.value("mm").toString().trimmed();
    if (!security::verifyPassword(password, stored))
        return r;
    r.ok = true;
    r.empid = row.value("empid").toString().trimmed();
    r.empname = row.value("empname").toString().trimmed();
    r.mm = stored;
    r.administrator = isAdministrator(r.empname);
    // The administrator's qx is not read, so its content cannot narrow his rights.
    r.rights = r.administrator ? allRights() : parseRights(row.value("qx").toString());
    return r;
}

} // namespace stockroom
