// Deleting a document in document management: the refusals of documents others rely on, the return
// with its re-issue.
#include "stockroom/documents/document_management.h"

#include "common/db/unit_of_work.h"
#include "stockroom/documents/stock_documents.h"

namespace stockroom {

namespace {

const QString kNew = QStringLiteral("新");

// An order carried by a receipt or a purchase return.
bool orderCarried(db::Db& db, const QString& order) {
    return db.exists(QStringLiteral("SELECT 1 FROM new_instore WHERE purchase_id = :id"),
                     {{"id", order}}) ||
           db.exists(QStringLiteral("SELECT 1 FROM new_reject WHERE purchase_id = :id"),
                     {{"id", order}});
}

bool wholesaleCarried(db::Db& db, const QString& wholesale) {
    return db.exists(QStringLiteral("SELECT 1 FROM new_preject WHERE wholesale_id = :id"),
                     {{"id", wholesale}});
}

// The re-issue of a return's source and whether some return issued it.
bool isReissue(db::Db& db, int kind, const QString& number) {
    if (!number.endsWith(kNew))
        return false;
    const QString source = number.chopped(kNew.size());
    if (kind == 1)
        return db.exists(QStringLiteral("SELECT 1 FROM new_reject WHERE purchase_id = :id"),
                         {{"id", source}});
    if (kind == 5)
        return db.exists(QStringLiteral("SELECT 1 FROM new_preject WHERE wholesale_id = :id"),
                         {{"id", source}});
    return false;
}

} // namespace

Reissue returnReissue(db::Db& db, int kind, const QString& number) {
    Reissue r;
    QVariant source;
    if (kind == 2) {
        source =
            db.scalar(QStringLiteral("SELECT purchase_id FROM new_reject WHERE reject_id = :id"),
                      {{"id", number.trimmed()}});
        r.kind = 1;
    } else if (kind == 6) {
        source =
            db.scalar(QStringLiteral("SELECT wholesale_id FROM new_preject WHERE preject_id = :id"),
                      {{"id", number.trimmed()}});
        r.kind = 5;
    }
    const QString s = source.toString().trimmed();
    if (s.isEmpty() || !documentExists(db, r.kind, s + kNew))
        return {};
    r.number = s + kNew;
    return r;
}

bool documentReferenced(db::Db& db, int kind, const QString& number) {
    const QString n = number.trimmed();
    switch (kind) {
    case 1:
        return orderCarried(db, n) || isReissue(db, 1, n);
    case 5:
        return wholesaleCarried(db, n) || isReissue(db, 5, n);
    case 8:
        return presaleRecordsUsed(db, n);
    case 2:
    case 6: {
        const Reissue r = returnReissue(db, kind, n);
        return r.kind == 1 ? orderCarried(db, r.number)
                           : r.kind == 5 && wholesaleCarried(db, r.number);
    }
    default:
        return false;
    }
}

bool deleteDocument(db::Db& db, int kind, const QString& number) {
    const QString n = number.trimmed();
    // The checks and the deletes in one transaction, so that no receipt
    // slips in between.
    return db::unitOfWork(db, [&] {
        // An order is held first, so that a receipt of it either commits
        // before the check sees it or finds the order gone.
        if (kind == 1)
            db.exec("SELECT purchase_id FROM new_purchase WHERE purchase_id = :id" +
                        db.dialect().forUpdate(),
                    {{"id", n}});
        if (documentReferenced(db, kind, n))
            return false;
        const Reissue r = returnReissue(db, kind, n);
        if (kind == 8)
            removePresaleRecords(db, n);
        removeDocument(db, kind, n);
        if (r.kind)
            removeDocument(db, r.kind, r.number);
        return true;
    });
}

} // namespace stockroom
