// Card kinds (tbl_card) with their sale commission (tbl_selldraw) and recharge commission
// (tbl_brand rows carrying a cardname).
#include "frontdesk/cards/card_kinds.h"

#include "common/base/money.h"
#include "common/db/db.h"
#include "common/db/unit_of_work.h"
#include "frontdesk/cards/card_rules.h"

namespace cardkinds {
namespace {

// Turns the typed texts of a new card kind into three rows joined by the card name: the kind, its
// sale commission and its recharge commission. addKind checks and parses every field before it
// opens the unit of work, so refused input writes nothing; deleteKind removes the rows of all
// three tables together in the same way. Recharge commissions share tbl_brand with other rules, so
// nextRuleName finds each one a brandname of its own.
const QString kRulePrefix = QStringLiteral("充卡提成");

// A number field's text: empty gives null; ok false when it is no number.
QVariant numberOrNull(const QString& s, bool* ok) {
    const QString t = s.trimmed();
    if (t.isEmpty())
        return {};
    bool good = false;
    t.toDouble(&good);
    // ok is only ever cleared here, not set to true, so one flag can gather the result of several
    // fields.
    if (!good)
        *ok = false;
    // The trimmed text comes back even when it is no number, so the caller has to look at ok
    // before using it.
    return t;
}

// An amount field's text: empty gives null, otherwise the exact amount (four
// decimals, as the catalogue's prices); ok false when it is no plain decimal
// that fits, or it has a sign.
QVariant moneyOrNull(const QString& s, bool* ok) {
    if (s.trimmed().isEmpty())
        return {};
    bool good = false;
    const Money m = Money::fromString(s, &good);
    // A sign anywhere in the text refuses it, so "+5" and "-0" fail as well as "-5".
    if (!good || s.contains(QLatin1Char('-')) || s.contains(QLatin1Char('+')))
        *ok = false;
    return m.toVariant();
}

} // namespace

// The count of rows with the prefix is only a first guess, because deletions leave gaps. With the
// numbers 0, 1 and 2 in use the count is 3 and 3 is free; once 0 is deleted the count is 2, which
// is taken, so the loop moves on to 3.
QString nextRuleName(db::Db& db) {
    qlonglong n =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbl_brand WHERE brandname LIKE :p"),
                  {{"p", QString(kRulePrefix + "%")}})
            .toLongLong();
    while (db.exists(QStringLiteral("SELECT 1 FROM tbl_brand WHERE brandname = :n"),
                     {{"n", QString(kRulePrefix + QString::number(n))}}))
        ++n;
    return kRulePrefix + QString::number(n);
}

AddResult addKind(db::Db& db, const KindInput& in) {
    // The limits, mrzk and both commissions are not required; an empty limit is stored as null,
    // which checkRechargeAmount takes as no limit.
    if (in.cardkind.trimmed().isEmpty() || in.cardname.trimmed().isEmpty() ||
        in.cardmoney.trimmed().isEmpty() || in.ynvolid.trimmed().isEmpty() ||
        in.discount.trimmed().isEmpty())
        return AddResult::Empty;
    const QString name = in.cardname.trimmed();
    if (db.exists(QStringLiteral("SELECT 1 FROM tbl_card WHERE cardname = :n"), {{"n", name}}))
        return AddResult::Exists;

    // Has to start as true, since the parsers below only clear it; a single bad field refuses the
    // whole input.
    bool ok = true;
    const QVariant cardmoney = moneyOrNull(in.cardmoney, &ok);
    const QVariant limup = moneyOrNull(in.limup, &ok);
    const QVariant limdown = moneyOrNull(in.limdown, &ok);
    const QVariant discount = numberOrNull(in.discount, &ok);
    const QVariant mrzk = numberOrNull(in.mrzk, &ok);
    const QString sale =
        in.salecard.trimmed().isEmpty() ? QStringLiteral("0") : in.salecard.trimmed();
    const QString fill =
        in.fillcard.trimmed().isEmpty() ? QStringLiteral("0") : in.fillcard.trimmed();
    bool saleOk = false, fillOk = false;
    const double saleValue = sale.toDouble(&saleOk);
    const double fillValue = fill.toDouble(&fillOk);
    if (!ok || !saleOk || !fillOk)
        return AddResult::BadNumber;

    // Repeated after a failed write to tell a clash of the card name from any other duplicate.
    auto exists = [&] {
        return db.exists(QStringLiteral("SELECT 1 FROM tbl_card WHERE cardname = :n"),
                         {{"n", name}});
    };
    try {
        db::unitOfWork(db, [&] {
            db.insert(QStringLiteral("tbl_card"), {{"cardkind", in.cardkind.trimmed()},
                                                   {"cardname", name},
                                                   {"cardmoney", cardmoney},
                                                   {"ynvolid", in.ynvolid.trimmed()},
                                                   {"limup", limup},
                                                   {"limdown", limdown},
                                                   {"discount", discount},
                                                   {"mrzk", mrzk}});
            // The flag is stored beside the value and must be derived from the same number: 5 is
            // written with "金额", 0.05 with "提成率".
            db.insert(QStringLiteral("tbl_selldraw"), {{"cardname", name},
                                                       {"tnum", saleValue},
                                                       {"flag", cards::commissionFlag(saleValue)}});
            // The free name is looked up inside the unit of work, right before the row that uses
            // it is inserted.
            db.insert(QStringLiteral("tbl_brand"), {{"brandname", nextRuleName(db)},
                                                    {"cardname", name},
                                                    {"tnum", fillValue},
                                                    {"flag", cards::commissionFlag(fillValue)},
                                                    {"prokind", QStringLiteral("是")}});
        });
    } catch (const db::DbError& e) {
        // Another workstation added the same name between the check and the
        // write: that is the name that exists, not a database fault.
        if (e.kind() == db::DbError::Kind::Duplicate && exists())
            return AddResult::Exists;
        // A duplicate on something other than the card name, like any other database error, goes
        // on to the caller.
        throw;
    }
    return AddResult::Added;
}

// The check for issued cards and the three deletes run in one unit of work, so a failure part way
// does not leave a kind without its commissions. Both refusals return before a row has been
// removed.
DeleteResult deleteKind(db::Db& db, const QString& cardname) {
    const db::Params p{{"n", cardname.trimmed()}};
    return db::unitOfWork(db, [&] {
        if (db.exists(QStringLiteral("SELECT 1 FROM tbl_cardgrant WHERE cardname = :n"), p))
            return DeleteResult::InUse;
        // The number of deleted rows doubles as the test whether the kind still exists, which
        // saves a separate select.
        if (db.execAffected(QStringLiteral("DELETE FROM tbl_card WHERE cardname = :n"), p) == 0)
            return DeleteResult::Gone; // nothing else is deleted either
        db.exec(QStringLiteral("DELETE FROM tbl_brand WHERE cardname = :n"), p);
        db.exec(QStringLiteral("DELETE FROM tbl_selldraw WHERE cardname = :n"), p);
        return DeleteResult::Deleted;
    });
}

// Only the flag of the kind changes; cards already issued carry their own ynvolid in tbl_cardgrant
// and keep it.
bool setKindValid(db::Db& db, const QString& cardname, bool valid) {
    return db.execAffected(QStringLiteral("UPDATE tbl_card SET ynvolid = :v WHERE cardname = :n"),
                           {{"v", valid ? QStringLiteral("是") : QStringLiteral("否")},
                            {"n", cardname.trimmed()}}) == 1;
}

// The left joins keep a kind in the list when a commission row is missing, with null in that
// column. A second tbl_selldraw or tbl_brand row of the same cardname would list the kind twice.
QString kindListSql() {
    return QStringLiteral(
        "SELECT c.cardkind, c.cardname, c.cardmoney, c.limup, c.limdown, c.discount, c.mrzk, "
        "s.tnum AS saletnum, b.tnum AS filltnum, c.ynvolid "
        "FROM tbl_card c LEFT JOIN tbl_selldraw s ON s.cardname = c.cardname "
        "LEFT JOIN tbl_brand b ON b.cardname = c.cardname");
}

} // namespace cardkinds
