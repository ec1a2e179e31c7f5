// Approval rules: the lists of unapproved purchase orders and damage reports, and the approval.
#pragma once
#include <QDate>
#include <QString>

#include "common/db/db.h"

namespace stockroom {

// The unapproved documents of kind 1 (W_purchase) or 7 (W_damage) under
// their Chinese column titles; empty for another kind.
QString examListSql(int kind);
// The title of the number column (采购单号 / 报损单号).
QString examNumberTitle(int kind);

enum class Approval { Approved, Gone };
// Approves document `number` of kind 1 or 7 in one unit: its person row
// (handler, approver, for kind 7 the storekeeper, and the operator), "是",
// and the approval date ('yyyy-mm-dd') as purchase_examdate or, for a damage
// report, as its date (the stock moves to that day). The header changes
// only while it still reads "否": Gone when another workstation approved it
// meanwhile or it is no more (nothing written). Throws db::DbError when
// refused.
Approval approveDocument(db::Db& db, int kind, const QString& number, const QString& handler,
                         const QString& approver, const QString& storekeeper,
                         const QString& operatorName, const QDate& date);

} // namespace stockroom
