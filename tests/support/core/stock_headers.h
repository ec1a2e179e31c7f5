// A stock document's header with every field of its kind filled with a plain value, as a
// storekeeper who types something into each field saves it.
#pragma once
#include <QString>
#include <QVariant>

#include "stockroom/documents/document_kinds.h"
#include "stockroom/documents/stock_documents.h"

namespace testing_support {

// Dated `date` (no date when it is null or empty), saved by operator `oper`.
inline stockroom::DocumentHeader filledHeader(int kind, const QString& number, const QVariant& date,
                                              const QString& oper) {
    using stockroom::Value;
    stockroom::DocumentHeader h{kind, number, {}, oper};
    for (const stockroom::HeaderField& f : stockroom::documentKind(kind)->fields) {
        switch (f.value) {
        case Value::Text:
        case Value::AsTyped:
            h.values.insert(f.column, QStringLiteral("甲"));
            break;
        case Value::Date:
            if (!date.isNull() && !date.toString().isEmpty())
                h.values.insert(f.column, date);
            break;
        case Value::Money:
            h.values.insert(f.column, QStringLiteral("1"));
            break;
        case Value::Handler:
        case Value::Approver:
        case Value::Storekeeper:
            h.values.insert(f.column, QStringLiteral("张三"));
            break;
        default:
            break;
        }
    }
    return h;
}

} // namespace testing_support
