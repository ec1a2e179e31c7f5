// The sale of a new member card on the billing window.
#include "frontdesk/billing/billing_cardsale.h"

#include "common/base/flag_words.h"
#include "common/db/unit_of_work.h"
#include "common/security/password.h"

namespace billing {

// Sold falls to the default and gives an empty text, as does a value added to the enum without a
// case here.
QString cardSaleMessage(CardSaleVerdict v) {
    switch (v) {
    case CardSaleVerdict::CardIssued:
        return QStringLiteral("此卡已发放完毕!");
    case CardSaleVerdict::NumberMissing:
        return QStringLiteral("此编号不存在,请立即维护!");
    case CardSaleVerdict::NumberDoubled:
        return QStringLiteral("此编号重复,请核对!");
    case CardSaleVerdict::ItemAboveSale:
        return QStringLiteral("挂帐金额不能大于售卡金额");
    default:
        return {};
    }
}

namespace {
// The sale itself, inside the caller's unit: a verdict other than Sold
// writes nothing, so the unit commits an empty transaction then.
CardSaleResult sellCardInUnit(db::Db& db, const CardSaleRequest& q) {
    // The verdict starts as Sold, so every early return below has to set its refusal first or the
    // caller would take it for a sale.
    CardSaleResult r;
    const QString cardid = q.cardid.trimmed();
    // This check comes before the counter locks, so a card already issued is refused without
    // holding them. It cannot see a card another till is still writing; sellCard deals with that
    // case when the insert fails.
    if (db.exists(QStringLiteral("SELECT 1 FROM tbl_cardgrant WHERE cardid = :c"),
                  {{"c", cardid}})) {
        r.verdict = CardSaleVerdict::CardIssued;
        return r;
    }
    // The two counter rows, read under the write lock so two tills never
    // draw the same numbers.
    const QList<QVariantMap> kd =
        db.select(QStringLiteral("SELECT basenum FROM tbl_frontid WHERE flag = :f") +
                      db.dialect().forUpdate(),
                  {{"f", QStringLiteral("kd")}});
    const QList<QVariantMap> ls =
        db.select(QStringLiteral("SELECT basenum FROM tbl_frontid WHERE flag = :f") +
                      db.dialect().forUpdate(),
                  {{"f", QStringLiteral("ls")}});
    // Both counters are checked before the first insert. A missing row gives no number to draw,
    // and a doubled one would leave it open which number counts, while the step further down would
    // raise both rows.
    if (kd.isEmpty() || ls.isEmpty()) {
        r.verdict = CardSaleVerdict::NumberMissing;
        return r;
    }
    if (kd.size() > 1 || ls.size() > 1) {
        r.verdict = CardSaleVerdict::NumberDoubled;
        return r;
    }
    // The time and the counter are simply joined, the counter without padding. Shop code "01" at
    // 14:07:09 on 2024-03-05 with kd at 57 gives "01KD2024030514070957". The line number uses the
    // same stamp with its own counter.
    const QString stamp = q.now.toString("yyyyMMddhhmmss");
    r.saleid = q.shopcode + QStringLiteral("KD") + stamp +
               QString::number(kd.first().value("basenum").toInt());
    r.lsid = q.shopcode + QStringLiteral("LS") + stamp +
             QString::number(ls.first().value("basenum").toInt());
    const QString today = q.now.date().toString("yyyy-MM-dd");

    // The card row goes in first, with the password stored only as a hash. The starting balance,
    // face value and price are separate amounts and need not agree. ynvolid is set to yes because
    // a card holding no there counts as stopped when a void credits it.
    db.insert(QStringLiteral("tbl_cardgrant"), {{"limdown", q.limdown.toVariant()},
                                                {"memno", q.memno.trimmed()},
                                                {"memname", q.memname.trimmed()},
                                                {"memcode", q.memcode.trimmed()},
                                                {"cardname", q.cardname.trimmed()},
                                                {"cardid", cardid},
                                                {"password", security::hashPassword(q.password)},
                                                {"surmoney", q.surmoney.toVariant()},
                                                {"cardmoney", q.cardmoney.toVariant()},
                                                {"sellmoney", q.sellmoney.toVariant()},
                                                {"cardyj", q.cardyj.toVariant()},
                                                {"sellnameno", q.sellnameno.trimmed()},
                                                {"sellname", q.sellname.trimmed()},
                                                {"operno", q.operno.trimmed()},
                                                {"opername", q.opername.trimmed()},
                                                {"voldate", q.voldate.toString("yyyy-MM-dd")},
                                                {"grantdate", today},
                                                {"ynvolid", kYes}});
    // ynprint starts as no, so the bill can be found by loadUnprintedBills. ssje takes the full
    // sale amount, even when part of it goes on account.
    db.insert(QStringLiteral("tbl_salevou"), {{"saleid", r.saleid},
                                              {"memno", q.memno.trimmed()},
                                              {"memname", q.memname.trimmed()},
                                              {"memcode", q.memcode.trimmed()},
                                              {"saledate", today},
                                              {"operno", q.operno.trimmed()},
                                              {"opername", q.opername.trimmed()},
                                              {"ynback", kNo},
                                              {"ynprint", kNo},
                                              {"ssje", q.sellmoney.toVariant()},
                                              {"mrormf", q.mrormf.trimmed()}});
    // Quantity 1 and discount 1.0 make the line's worth equal to the sale amount: 1 x 1000 x 1.0
    // is 1000. ynsub is no although cardid is filled, since the new card is what was sold and not
    // what paid, so reissueTotals counts the line as cash. The kind "售卡" is what modeRefusal looks
    // for to keep the line out of the ordinary void.
    db.insert(QStringLiteral("tbl_salevoumx"), {{"saleid", r.saleid},
                                                {"lcid", QString()},
                                                {"prokind", QStringLiteral("售卡")},
                                                {"proid", cardid},
                                                {"proname", q.cardname.trimmed()},
                                                {"procode", QString()},
                                                {"salemoney", q.sellmoney.toVariant()},
                                                {"salenum", 1},
                                                {"cardname", q.cardname.trimmed()},
                                                {"cardid", cardid},
                                                {"kwdiscount", 1.0},
                                                {"ynsub", kNo},
                                                {"ynback", kNo},
                                                {"ynsave", kYes},
                                                {"guestnature", QStringLiteral("会员")},
                                                {"ynpoint", kNo},
                                                {"mrsno", q.sellnameno.trimmed()},
                                                {"mrsname", q.sellname.trimmed()},
                                                {"lsid", r.lsid}});
    // The commission row is opened with nothing but the line number, which ties it to the line
    // above.
    db.insert(QStringLiteral("tbl_saleemployee"), {{"lsid", r.lsid}});
    if (q.item) {
        // A copy is changed because the request is const. The item is filed under the card number,
        // not under the line number.
        Entry item = *q.item;
        item.bhno = cardid;
        item.fsrq = q.now.date(); // the sale's day, as the bill's header
        item.mrormf = q.mrormf;   // and its business line, whatever it was when held
        writeEntry(db, item);
    }
    // One statement steps both counters from their stored values, 57 to 58 for example. The locks
    // taken at the read last until the unit ends, so no other till can draw 57 in between, and a
    // rollback leaves the counters where they were.
    db.exec(QStringLiteral(
                "UPDATE tbl_frontid SET basenum = basenum + 1 WHERE flag = :kd OR flag = :ls"),
            {{"kd", QStringLiteral("kd")}, {"ls", QStringLiteral("ls")}});
    // The card carries its kind's cardkind, so the club finds a fitness card.
    db.exec(QStringLiteral("UPDATE tbl_cardgrant SET cardkind = (SELECT cardkind FROM tbl_card "
                           "WHERE cardname = :n) WHERE cardid = :c"),
            {{"n", q.cardname.trimmed()}, {"c", cardid}});
    r.verdict = CardSaleVerdict::Sold;
    return r;
}
} // namespace

// With no setup row for the kind, value(0) yields an empty map, both tests below fail and the
// one-year term applies. When the kind has several rows, the one with the lowest bh decides.
QDate proposedExpiry(db::Db& db, const QString& cardname, const QDate& today) {
    const QVariantMap kind =
        db.select(QStringLiteral("SELECT sfkind, monthnum FROM cardsportsetup WHERE cardname = :n "
                                 "ORDER BY bh LIMIT 1"),
                  {{"n", cardname.trimmed()}})
            .value(0);
    bool ok = false;
    const int months = kind.value("monthnum").toString().trimmed().toInt(&ok);
    // The count must be a whole number above zero; blank text, "abc" or 0 falls through to a year.
    // Three months from 2024-11-30 gives 2025-02-28, as addMonths stops at the last day of a
    // shorter month.
    if (kind.value("sfkind").toString().trimmed() == QStringLiteral("包月") && ok && months > 0)
        return today.addMonths(months);
    return today.addYears(1);
}

// Compares the amounts before any transaction is opened, then runs the sale as one unit. An item
// equal to the sale amount is allowed: 1000 on a 1000 card passes, 1000.01 is refused.
CardSaleResult sellCard(db::Db& db, const CardSaleRequest& q) {
    // The sale amount is the most the member can owe for the card.
    if (q.item && q.item->qkmoney > q.sellmoney) {
        CardSaleResult r;
        r.verdict = CardSaleVerdict::ItemAboveSale;
        return r;
    }
    // By the time the handler runs the unit has been rolled back, so its query sees only what
    // others have saved. A duplicate error alone does not tell which insert failed; it becomes
    // CardIssued only if the card number is now really there.
    try {
        return db::unitOfWork(db, [&] { return sellCardInUnit(db, q); });
    } catch (const db::DbError& e) {
        // Another till issued the same card between the check and the write.
        if (e.kind() == db::DbError::Kind::Duplicate &&
            db.exists(QStringLiteral("SELECT 1 FROM tbl_cardgrant WHERE cardid = :c"),
                      {{"c", q.cardid.trimmed()}})) {
            CardSaleResult r;
            r.verdict = CardSaleVerdict::CardIssued;
            return r;
        }
        // Any other database error goes on to the caller unchanged, including a duplicate that did
        // not come from the card number.
        throw;
    }
}

} // namespace billing
