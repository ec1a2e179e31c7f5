// Employee rules: the built-in administrator's name is reserved.
#pragma once
#include <QString>
#include <QVariantMap>

#include "common/db/dataset.h"

namespace staff {

// The built-in administrator's name: he holds every right by it, so no
// employee may be given it.
inline const QString kAdminName = QStringLiteral("管理员");
bool isAdminName(const QString& name);
// Whether the operator of that name may change the staff (add, delete,
// change an employee, his attendance right or photo): the administrator only.
bool mayChangeStaff(const QString& operatorName);

// The employee window's list: every employee but the administrator.
void loadEmployeeList(db::DataSet* ds);

// Which employees a pick list offers.
enum class EmployeeKind {
    Any,
    Beautician, // jobpower 美容师
    HairCare,   // jobpower 美发师 or 助理
};
// Type-ahead pick list: employed ("在职") employees but the administrator
// whose code (email) begins with the trimmed text, in number order.
void loadEmployeePicks(db::DataSet* ds, const QString& codePrefix,
                       EmployeeKind kind = EmployeeKind::Any);

// The employee window's change: one update of the row numbered key with the
// given columns. Returns the rows changed (0: no such employee). Throws
// db::DbError (a number that another employee has).
int updateEmployee(db::Db& db, const QString& key, const QVariantMap& values);

// Whether a name may be written to the row numbered key (empty key: a new
// employee): "管理员" only stays on the administrator's own row.
bool nameAllowed(db::Db& db, const QString& key, const QString& name);

} // namespace staff
