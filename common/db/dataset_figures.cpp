// The figures of a data set: a numeric column's value as its plain decimal, and every value
// as the grids and labels show it.
#include "common/db/dataset_figures.h"
#include "common/db/dataset.h"

#include <QLocale>
#include <QSqlField>

namespace db {

namespace detail {

QString plainDecimal(const QString& t) {
    // Checked by hand, not by a pattern: every figure of a long list passes here.
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const qsizetype from = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (dot <= from)
        return t;
    for (qsizetype i = from; i < t.size(); ++i)
        if (i != dot && (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9')))
            return t;
    qsizetype end = t.size();
    while (t[end - 1] == QLatin1Char('0'))
        --end;
    if (t[end - 1] == QLatin1Char('.'))
        --end;
    const QString out = t.left(end);
    return out == QStringLiteral("-0") ? QStringLiteral("0") : out;
}

QVariant figureValue(const QSqlQuery& q, const std::vector<bool>& numeric, int i) {
    QVariant v = db::columnValue(q, i);
    if (numeric[size_t(i)] && v.typeId() == QMetaType::QString)
        return plainDecimal(v.toString());
    return v;
}

std::vector<bool> numericColumns(const QSqlRecord& rec) {
    std::vector<bool> numeric(size_t(rec.count()));
    for (int i = 0; i < rec.count(); ++i)
        numeric[size_t(i)] = rec.field(i).metaType().id() == QMetaType::Double;
    return numeric;
}

} // namespace detail

QString displayText(const QVariant& v) {
    if (v.isNull())
        return {};
    // A double's own text turns to exponent form for small and large values
    // ("1e-04"); the fixed form with the fewest digits that read back the same.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        // A small negative rounded to zero reads "0", as the server's numeric does.
        return QString::number(d == 0 ? 0.0 : d, 'f', QLocale::FloatingPointShortest);
    }
    return v.toString();
}

QString DataSet::text(const QString& column) const {
    return displayText(value(column)).trimmed();
}

} // namespace db
