// Fitness deposits: the entry with its required, unique number, the lists and the void.
#include "frontdesk/club/deposits.h"

#include "common/base/money.h"
#include "common/db/unit_of_work.h"

namespace frontdesk::club {
namespace {

// Keeps fitness deposits in earnest_tbl, each under its own number. saveDeposit checks the typed
// entry and adds it as open, and voidDeposit later marks it without deleting it. A null ynvoid is
// what makes a deposit open, and the two lists divide the table on that column. Dates are written
// and compared through one shared text form.
const QString kColumns =
    QStringLiteral("mark, guestname, proname, money, nowdate, ynvoid, zfrq, bz");

// Year first with padded months and days, so that text in this form sorts in date order.
QString iso(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QList<QVariantMap> depositCardKinds(db::Db& db) {
    return db.select(
        QStringLiteral("SELECT cardkind, cardname, cardmoney FROM tbl_card ORDER BY cardname"));
}

QList<QVariantMap> depositGuests(db::Db& db) {
    return db.select(QStringLiteral("SELECT bh, gkxm FROM tbl_djgk ORDER BY bh"));
}

DepositVerdict saveDeposit(db::Db& db, const Deposit& d) {
    const QString mark = d.mark.trimmed();
    if (mark.isEmpty())
        return DepositVerdict::EmptyNumber;
    // Voided deposits are searched as well, so their numbers cannot be used again. This check
    // precedes those of the amount: a taken number with an empty amount reports Duplicate.
    if (db.exists(QStringLiteral("SELECT 1 FROM earnest_tbl WHERE mark = :m"), {{"m", mark}}))
        return DepositVerdict::Duplicate;
    if (d.money.trimmed().isEmpty())
        return DepositVerdict::EmptyAmount;
    const std::optional<Money> amount = typedAmount(d.money);
    if (!amount)
        return DepositVerdict::BadAmount;
    // The search above ran outside this transaction, so the insert can still meet a number saved
    // in between; the database's duplicate error then becomes the same verdict.
    try {
        db::unitOfWork(db, [&] {
            // ynvoid and zfrq are not given a value here; voidDeposit sets them.
            db.insert(QStringLiteral("earnest_tbl"), {{"mark", mark},
                                                      {"guestname", d.guestname.trimmed()},
                                                      {"proname", d.proname.trimmed()},
                                                      {"money", amount->toVariant()},
                                                      {"nowdate", iso(d.date)},
                                                      {"bz", d.bz.trimmed()}});
        });
    } catch (const db::DbError& e) {
        // Another desk took the number meanwhile.
        if (e.kind() == db::DbError::Kind::Duplicate)
            return DepositVerdict::Duplicate;
        // Any other database error is no verdict about the entry and goes on to the caller.
        throw;
    }
    return DepositVerdict::Saved;
}

QList<QVariantMap> openDeposits(db::Db& db, const QDate& from, const QDate& to) {
    // Both end dates are included. A voided deposit leaves this list even if its own date is in
    // the range.
    return db.select(QStringLiteral("SELECT ") + kColumns +
                         QStringLiteral(" FROM earnest_tbl WHERE nowdate >= :f AND nowdate <= :t "
                                        "AND ynvoid IS NULL ORDER BY nowdate, mark"),
                     {{"f", iso(from)}, {"t", iso(to)}});
}

QList<QVariantMap> voidedDeposits(db::Db& db) {
    // zfrq is the date given to voidDeposit, so the list runs by day of voiding and not by day of
    // deposit.
    return db.select(QStringLiteral("SELECT ") + kColumns +
                     QStringLiteral(" FROM earnest_tbl WHERE ynvoid IS NOT NULL ORDER BY zfrq, "
                                    "mark"));
}

bool voidDeposit(db::Db& db, const QString& mark, const QDate& today) {
    return db::unitOfWork(db, [&] {
        // The null test lets a deposit be voided only once: a second call changes no row, returns
        // false and leaves the first void date in place.
        return db.execAffected(
                   QStringLiteral("UPDATE earnest_tbl SET ynvoid = :v, zfrq = :d WHERE "
                                  "mark = :m AND ynvoid IS NULL"),
                   {{"v", QStringLiteral("作废")}, {"d", iso(today)}, {"m", mark.trimmed()}}) == 1;
    });
}

} // namespace frontdesk::club
