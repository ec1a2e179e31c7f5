// Private coaching purchases: the card pick with its expiry, the purchase and its valid-until date.
#include "frontdesk/club/coaching.h"

#include "common/base/money.h"
#include "common/db/like.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/cards/card_rules.h"
#include "frontdesk/club/club_sql.h"

namespace frontdesk::club {

// Sells private coaching on a member's card and keeps each purchase as a row of tbl_sijiao. The
// card and coach lookups offer rows by code prefix, and coachingCardUsable judges a picked card
// row. buyCoaching then checks the typed fields and writes the row; it does not look at the card's
// expiry, so that question is put to coachingCardUsable beforehand. The listing returns the id
// that deleteCoaching needs.
QList<QVariantMap> coachingCards(db::Db& db, const QString& memcode) {
    return db.select(QStringLiteral("SELECT memcode, memname, cardid, cardname, voldate FROM "
                                    "tbl_cardgrant WHERE memcode LIKE :p") +
                         db::kLikeEscape + QStringLiteral(" ORDER BY memcode, cardid"),
                     {{"p", db::likePrefix(memcode.trimmed())}});
}

QList<QVariantMap> coaches(db::Db& db, const QString& empid) {
    return db.select(
        QStringLiteral("SELECT empid, empname, sex, grade FROM tbl_employee WHERE sx = "
                       ":s AND empid LIKE :p") +
            db::kLikeEscape + QStringLiteral(" ORDER BY empid"),
        {{"s", QStringLiteral("是")}, {"p", db::likePrefix(empid.trimmed())}});
}

bool coachingCardUsable(const QVariantMap& card, const QDateTime& now) {
    return !cards::cardExpired(card, now);
}

CoachingVerdict buyCoaching(db::Db& db, const CoachingPurchase& p) {
    // The names and the card are not required here; a blank one is stored as empty text.
    if (p.memcode.trimmed().isEmpty() || p.empid.trimmed().isEmpty() || p.num.trimmed().isEmpty() ||
        p.salemoney.trimmed().isEmpty())
        return CoachingVerdict::Missing;
    const QString days = p.sday.trimmed();
    // Six digits at most keep toInt below well inside an int, 999999 being the largest. Empty text
    // fails here and is not read as 0.
    bool ok = !days.isEmpty() && days.size() <= 6;
    // Only the ten ASCII digits pass, so "-1", "1.5" and full-width digits are all BadDays.
    for (QChar c : days)
        ok = ok && c >= u'0' && c <= u'9';
    if (!ok)
        return CoachingVerdict::BadDays;
    // Typed at the desk: cents, no sign, as every other amount a cashier types.
    const std::optional<Money> typed = typedAmount(p.salemoney);
    if (!typed)
        return CoachingVerdict::BadAmount;
    const Money amount = *typed;
    const int sday = days.toInt();
    db::unitOfWork(db, [&] {
        // voldate counts calendar days from the purchase: 30 days from 2024-01-31 gives
        // 2024-03-01, and 0 days gives the purchase date itself.
        db.insert(QStringLiteral("tbl_sijiao"),
                  {{"memcode", p.memcode.trimmed()},
                   {"memname", p.memname.trimmed()},
                   {"cardid", p.cardid.trimmed()},
                   {"cardname", p.cardname.trimmed()},
                   {"empid", p.empid.trimmed()},
                   {"empname", p.empname.trimmed()},
                   {"num", p.num.trimmed()},
                   {"salemoney", amount.toVariant()},
                   {"sday", sday},
                   {"saledate", p.date.toString(QStringLiteral("yyyy-MM-dd"))},
                   {"voldate", p.date.addDays(sday).toString(QStringLiteral("yyyy-MM-dd"))}});
    });
    return CoachingVerdict::Saved;
}

QList<QVariantMap> coachingPurchases(db::Db& db, const QString& memcode, const QString& empid) {
    QString sql =
        QStringLiteral("SELECT id, memcode, memname, cardid, cardname, empid, empname, "
                       "num, salemoney, sday, saledate, voldate FROM tbl_sijiao WHERE 1 = 1");
    // "1 = 1" gives the appended " AND ..." something to follow; with both codes blank every
    // purchase is listed.
    db::Params p;
    addEqualConditions(sql, p, {{"memcode", memcode}, {"empid", empid}});
    return db.select(sql + QStringLiteral(" ORDER BY id"), p);
}

bool deleteCoaching(db::Db& db, qint64 id) {
    // A second delete of the same id affects no row and so returns false.
    return db::unitOfWork(db, [&] {
        return db.execAffected(QStringLiteral("DELETE FROM tbl_sijiao WHERE id = :id"),
                               {{"id", id}}) == 1;
    });
}

} // namespace frontdesk::club
