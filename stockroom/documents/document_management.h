// Deleting a document in document management: the refusals of documents others rely on, the return
// with its re-issue.
#pragma once
#include <QString>

#include "common/db/db.h"

namespace stockroom {

// The refusal of a document that other documents rely on.
inline const QString kReferencedMessage = QStringLiteral("此单据已被其他单据引用，不能删除！");

// Whether another document relies on document `number` of `kind`: an order
// (1) received by a receipt or returned by a return, a wholesale (5)
// returned by a wholesale return, a re-issued "…新" order or wholesale of a
// return (deleted with its return, never alone), and a return (2, 6) whose
// re-issue is itself received or returned.
bool documentReferenced(db::Db& db, int kind, const QString& number);

// The re-issue that goes with a return: kind 1 or 5 and the number of the
// return's source followed by "新"; kind 0 for other documents and for a
// return whose re-issue does not exist.
struct Reissue {
    int kind = 0;
    QString number;
};
Reissue returnReissue(db::Db& db, int kind, const QString& number);

// Deletes document `number` of `kind` (header and lines, with the stock
// balance, as removeDocument does) and, for a return, its re-issue, all in
// one unit of work. False when the document is referenced (nothing is
// deleted); throws db::DbError when the database refuses or no header of
// that number exists. A receipt's order is open again once the receipt is
// gone; a price adjustment's catalogue prices stay as they are.
bool deleteDocument(db::Db& db, int kind, const QString& number);

} // namespace stockroom
