// The return composites: return headers, and for one return its lines, its source's and its
// re-issue's.
#pragma once
#include <QDate>
#include <QString>

#include "stockroom/reports/document_queries.h"

namespace stockroom {

// One of the two composites: purchase returns (2) of orders (1), or
// wholesale returns (6) of wholesales (5).
struct Composite {
    int returnKind = 0;
    int sourceKind = 0;
    QString view;       // the return header view
    QString idcol;      // the return number
    QString sourcecol;  // the source document's number
    QString datecol;    // the return date
    QString namecol;    // the name the search box filters
    QString sourceName; // "采购单" / "批发单"
    QString headerColumns, returnColumns, sourceColumns;
};
const Composite& purchaseComposite();
const Composite& wholesaleComposite();

// Conditions as entered: the number and name apply when not empty (trimmed).
struct CompositeConditions {
    QString number, name;
    QDate from, to;
};
// The return headers: all (浏览, conditions null) or those of the conditions.
BoundSql compositeHeaders(const Composite& c, const CompositeConditions* conditions);
// The lines of the return, of its source and of its re-issue (the source's
// number followed by "新").
BoundSql compositeReturnLines(const Composite& c, const QString& returnNumber);
BoundSql compositeSourceLines(const Composite& c, const QString& sourceNumber);
BoundSql compositeReissueLines(const Composite& c, const QString& sourceNumber);

} // namespace stockroom
