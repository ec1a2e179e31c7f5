// Employee rules: the built-in administrator's name is reserved.
#include "frontdesk/staff/employee_rules.h"

#include "frontdesk/staff/staff_query.h"

namespace staff {

// Keeps the built-in administrator apart from the other employees: his name is the mark by which
// operators are judged, lists leave him out and names are refused. isAdminName ignores blanks
// around the name, so padding does not get a reserved name past nameAllowed, which should be asked
// before updateEmployee, as that writes whatever it is given.
bool isAdminName(const QString& name) {
    return name.trimmed() == kAdminName;
}

bool mayChangeStaff(const QString& operatorName) {
    return isAdminName(operatorName);
}

void loadEmployeeList(db::DataSet* ds) {
    ds->reopen(QStringLiteral("SELECT * FROM tbl_employee WHERE empname <> :admin ORDER BY empid"),
               {{"admin", kAdminName}});
}

void loadEmployeePicks(db::DataSet* ds, const QString& codePrefix, EmployeeKind kind) {
    Conditions c;
    c.add(QStringLiteral("empname <> :admin AND zt = :zt"),
          {{"admin", kAdminName}, {"zt", QStringLiteral("在职")}});
    // The parentheses hold the two job titles together; without them AND would bind first, and
    // assistants out of service would be offered too.
    if (kind == EmployeeKind::Beautician)
        c.add(QStringLiteral("jobpower = :jp1"), {{"jp1", QStringLiteral("美容师")}});
    else if (kind == EmployeeKind::HairCare)
        c.add(QStringLiteral("(jobpower = :jp1 OR jobpower = :jp2)"),
              {{"jp1", QStringLiteral("美发师")}, {"jp2", QStringLiteral("助理")}});
    c.startsWith(QStringLiteral("email"), codePrefix.trimmed());
    ds->reopen("SELECT * FROM tbl_employee" + c.where() + " ORDER BY empid", c.params());
}

int updateEmployee(db::Db& db, const QString& key, const QVariantMap& values) {
    return db.update(QStringLiteral("tbl_employee"), values, QStringLiteral("empid = :key"),
                     {{"key", key}});
}

bool nameAllowed(db::Db& db, const QString& key, const QString& name) {
    // Other names need no query. The reserved one passes only if the row already bears it, so a
    // new employee, who has no row yet, is refused outright.
    if (!isAdminName(name))
        return true;
    if (key.isEmpty())
        return false;
    return db.exists(
        QStringLiteral("SELECT 1 FROM tbl_employee WHERE empid = :key AND empname = :admin"),
        {{"key", key}, {"admin", kAdminName}});
}

} // namespace staff
