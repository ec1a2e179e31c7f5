// The figures of a data set: how a numeric column's value is kept and how a value shows as
// text (internal to the data set and its model).
#pragma once
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <vector>

namespace db::detail {

// An exact decimal as the server gives it ("4053.6000", "-0.5000", "12"):
// the same without the zeros its scale adds. Other text stays as it is.
QString plainDecimal(const QString& t);

// Column i of the current row as a data set keeps it: a NUMERIC column,
// which the server hands over as text with its scale (the connection reads
// numerics exactly), as its plain decimal; everything else as it comes.
QVariant figureValue(const QSqlQuery& q, const std::vector<bool>& numeric, int i);

// Which columns of a result are numeric, looked up once for all its rows.
std::vector<bool> numericColumns(const QSqlRecord& rec);

} // namespace db::detail
