// The words the tables keep in their yes/no columns (ynsave, ynvolid, ynback,
// ...) and in a bill line's card column when no card paid.
#pragma once

#include <QString>

inline const QString kYes = QStringLiteral("是");
inline const QString kNo = QStringLiteral("否");
inline const QString kNone = QStringLiteral("无");
// tbl_gzqk.closedby of an on-account item that the void of its line closed.
inline const QString kClosedByVoid = QStringLiteral("退单");
