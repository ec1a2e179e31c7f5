// The document numbers a workstation took and has not saved yet, kept in the database so that a run
// that ended leaves none behind.
#include "stockroom/documents/held_numbers.h"

#include "common/db/unit_of_work.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"

namespace stockroom {

namespace {
db::Params heldKey(int kind, const QString& workstation, const QString& number) {
    return {{"k", counterKind(kind)}, {"w", workstation}, {"n", number.trimmed()}};
}
// A source as kept: none is NULL.
QVariant sourceValue(const QString& source) {
    return source.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                      : QVariant(source.trimmed());
}
} // namespace

QString takeHeldNumber(db::Db& db, int kind, const QString& workstation, const QString& run,
                       const QString& source) {
    return db::unitOfWork(db, [&] {
        const QString number = takevouid(db, kind);
        if (number.isEmpty() || number == QStringLiteral("0"))
            return QStringLiteral("0");
        db.insert(QStringLiteral("new_voucher_held"), {{"voucher_kind", counterKind(kind)},
                                                       {"workstation", workstation},
                                                       {"voucher_id", number},
                                                       {"held_by", run},
                                                       {"source_id", sourceValue(source)}});
        return number;
    });
}

namespace {
// Kinds 3 and 13 draw on one counter row, each window with a document of its
// own: a kept number whose lines stand is the order receipt's when it keeps
// the order they were copied from, the loose receipt's when it keeps none.
bool linesOfAnotherWindow(int kind, const QString& source) {
    if (counterKind(kind) != QStringLiteral("3"))
        return false;
    return (kind == 13) == source.isEmpty();
}
} // namespace

HeldNumber resumeHeldNumber(db::Db& db, int kind, const QString& workstation, const QString& run,
                            const std::function<bool(const QString& run)>& isLive) {
    const QList<QVariantMap> kept = db.select(
        QStringLiteral(
            "SELECT voucher_id, held_by, source_id, header_text FROM new_voucher_held WHERE "
            "voucher_kind = :k AND workstation = :w ORDER BY voucher_id"),
        {{"k", counterKind(kind)}, {"w", workstation}});
    // A number with lines comes back before an empty one, so that a run's
    // document is never left behind an empty number another run left.
    QList<QVariantMap> withLines, empty;
    for (const QVariantMap& row : kept) {
        const QString number = row.value("voucher_id").toString().trimmed();
        const QString holder = row.value("held_by").toString();
        if (documentExists(db, kind, number)) {
            releaseHeldNumber(db, kind, workstation, number);
            continue;
        }
        if (holder == run || isLive(holder))
            continue;
        if (!documentHasLines(db, kind, number))
            empty << row;
        else if (!linesOfAnotherWindow(kind, row.value("source_id").toString().trimmed()))
            withLines << row;
    }
    for (const QVariantMap& row : withLines + empty) {
        const QString number = row.value("voucher_id").toString().trimmed();
        db::Params p = heldKey(kind, workstation, number);
        p.insert("me", run);
        p.insert("was", row.value("held_by").toString());
        if (db.execAffected(QStringLiteral("UPDATE new_voucher_held SET held_by = :me WHERE "
                                           "voucher_kind = :k AND workstation = :w AND "
                                           "voucher_id = :n AND held_by = :was"),
                            p) == 1)
            return {number, row.value("source_id").toString().trimmed(),
                    row.value("header_text").toString()};
    }
    return {};
}

void setHeldSource(db::Db& db, int kind, const QString& workstation, const QString& number,
                   const QString& source) {
    db::Params p = heldKey(kind, workstation, number);
    p.insert("s", sourceValue(source));
    db.exec(QStringLiteral("UPDATE new_voucher_held SET source_id = :s WHERE voucher_kind = :k "
                           "AND workstation = :w AND voucher_id = :n"),
            p);
}

void forgetSourceOfEmptyNumber(db::Db& db, int kind, const QString& number) {
    // Kept by whichever workstation holds it: the number's lines are shared by the kind's windows.
    db.exec(QStringLiteral("UPDATE new_voucher_held SET source_id = NULL WHERE voucher_kind = :k "
                           "AND voucher_id = :n AND source_id IS NOT NULL AND NOT EXISTS (SELECT "
                           "1 FROM new_goods g WHERE g.voucher_kind = :lk AND g.voucher_id = :ln)"),
            {{"k", counterKind(kind)},
             {"n", number.trimmed()},
             {"lk", counterKind(kind)},
             {"ln", number.trimmed()}});
}

void setHeldHeader(db::Db& db, int kind, const QString& workstation, const QString& number,
                   const QString& header) {
    db::Params p = heldKey(kind, workstation, number);
    p.insert("h", header);
    db.exec(QStringLiteral("UPDATE new_voucher_held SET header_text = :h WHERE voucher_kind = :k "
                           "AND workstation = :w AND voucher_id = :n"),
            p);
}

bool numberHeld(db::Db& db, int kind, const QString& workstation, const QString& number) {
    return db.exists(QStringLiteral("SELECT 1 FROM new_voucher_held WHERE voucher_kind = :k AND "
                                    "workstation = :w AND voucher_id = :n"),
                     heldKey(kind, workstation, number));
}

void releaseSavedNumber(db::Db& db, int kind, const QString& number) {
    db.exec(QStringLiteral("DELETE FROM new_voucher_held WHERE voucher_kind = :k AND "
                           "voucher_id = :n"),
            {{"k", counterKind(kind)}, {"n", number.trimmed()}});
}

void releaseHeldNumber(db::Db& db, int kind, const QString& workstation, const QString& number) {
    db.exec(QStringLiteral("DELETE FROM new_voucher_held WHERE voucher_kind = :k AND "
                           "workstation = :w AND voucher_id = :n"),
            heldKey(kind, workstation, number));
}

} // namespace stockroom
