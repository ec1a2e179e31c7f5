// The rules by which the card windows and billing accept an issued card, the commission flag of a
// card kind, and the moves of a card's balance.
#include "frontdesk/cards/card_rules.h"

#include <QDate>

#include "common/base/flag_words.h"
#include "common/db/db.h"
#include "common/security/password.h"

namespace cards {
namespace {

// Decides whether an issued card may be used in a given window, words the refusal and moves card
// balances. checkCard reads the card row once and stops at the first check that fails;
// verdictMessage then needs the same CardUse to pick the text. The balance moves do not build on
// that row: each lets the database compute the new balance in one UPDATE and reports success by
// the number of rows changed. They demand a transaction opened by the caller, so a balance is
// written together with the records it belongs to.
QVariantMap findCard(db::Db& db, const QString& cardid, bool validOnly) {
    QString sql = QStringLiteral("SELECT * FROM tbl_cardgrant WHERE cardid = :id");
    if (validOnly)
        sql += QStringLiteral(" AND ynvolid = :yes");
    db::Params p{{"id", cardid.trimmed()}};
    if (validOnly)
        p.insert("yes", kYes);
    const QList<QVariantMap> rows = db.select(sql, p);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// The input is trimmed because the hash is made from the trimmed password; code that stores a
// password has to trim it the same way.
bool passwordMatches(const QVariantMap& card, const QString& input) {
    return security::verifyPassword(input.trimmed(), rowText(card, "password"));
}

// The first ten characters are the date part, so a time behind it is ignored. A voldate of
// 2007-05-10 still passes at exactly 00:00 that day and counts as expired from the next moment on.
// An empty or unreadable date counts as expired.
bool expired(const QVariantMap& card, const QDateTime& now) {
    const QDate vol = QDate::fromString(rowText(card, "voldate").left(10), "yyyy-MM-dd");
    if (!vol.isValid())
        return true;
    return QDateTime(vol, QTime(0, 0)) < now;
}

} // namespace

CardCheck checkCard(db::Db& db, CardUse use, const CardRequest& req) {
    CardCheck r;
    if (use == CardUse::Billing) {
        // Tested before the database is read, so an empty password is reported even for a card
        // number that does not exist.
        if (req.password.trimmed().isEmpty()) {
            r.verdict = Verdict::NoPassword;
            return r;
        }
        // Only valid cards are looked up here, so a stopped card ends as NotFound and billing does
        // not give the verdict Stopped.
        r.card = findCard(db, req.cardid, true);
        // The order decides which refusal is shown: a card with surmoney 40 and limdown 50 is
        // BelowMinimum even if it has also expired and the password is wrong.
        if (r.card.isEmpty())
            r.verdict = Verdict::NotFound;
        else if (Money::fromVariant(r.card.value("surmoney")) <
                 Money::fromVariant(r.card.value("limdown")))
            r.verdict = Verdict::BelowMinimum;
        else if (expired(r.card, req.now))
            r.verdict = Verdict::Expired;
        else if (!passwordMatches(r.card, req.password))
            r.verdict = Verdict::WrongPassword;
        else
            r.verdict = Verdict::Accepted;
        return r;
    }

    r.card = findCard(db, req.cardid, false);
    if (r.card.isEmpty()) {
        r.verdict = Verdict::NotFound;
        return r;
    }
    // Leaves before the remaining checks, so a stopped card can get a new password and the old one
    // is not asked for.
    if (use == CardUse::PasswordChange) {
        r.verdict = Verdict::Accepted;
        return r;
    }
    // Here only an explicit "否" stops the card, while billing asks for an explicit "是".
    if (rowText(r.card, "ynvolid") == kNo) {
        r.verdict = Verdict::Stopped;
        return r;
    }
    if (!passwordMatches(r.card, req.password)) {
        r.verdict = Verdict::WrongPassword;
        return r;
    }
    // The member is compared only after the password has matched, and only for a recharge; refund
    // and reissue ignore req.memno.
    if (use == CardUse::Recharge) {
        if (req.memno.trimmed().isEmpty()) {
            r.verdict = Verdict::NoMember;
            return r;
        }
        if (req.memno.trimmed() != rowText(r.card, "memno")) {
            r.verdict = Verdict::OtherMember;
            return r;
        }
    }
    r.verdict = Verdict::Accepted;
    return r;
}

QString stoppedCardMessage() {
    return QStringLiteral("此卡已停用,请核对!");
}

// The use is switched on first because the same verdict is worded differently per window. Pairs
// that checkCard does not produce for a use mostly fall to the empty text, so a new verdict needs
// a case under each use that can return it.
QString verdictMessage(CardUse use, Verdict v) {
    switch (use) {
    case CardUse::Billing:
        switch (v) {
        case Verdict::NoPassword:
            return QStringLiteral("请先输入密码再确认!");
        case Verdict::NotFound:
        case Verdict::Stopped:
            return QStringLiteral("此卡无效,请核对!");
        case Verdict::BelowMinimum:
            return QStringLiteral("此卡余额超过余额下限,请核对!");
        case Verdict::Expired:
            return QStringLiteral("对不起,此卡已过期,请核对!");
        case Verdict::WrongPassword:
            return QStringLiteral("密码不正确,请核对!");
        default:
            return {};
        }
    case CardUse::Recharge:
        switch (v) {
        case Verdict::NotFound:
            return QStringLiteral("此卡已作废,请核对!");
        case Verdict::Stopped:
            return stoppedCardMessage();
        case Verdict::WrongPassword:
            return QStringLiteral("密码输入错误!");
        case Verdict::NoMember:
            return QStringLiteral("会员编号不能为空!");
        case Verdict::OtherMember:
            return QStringLiteral("此卡不是您的,请核对!");
        default:
            return {};
        }
    case CardUse::Refund:
        switch (v) {
        case Verdict::NotFound:
            return QStringLiteral("此卡已作废,请核对!");
        case Verdict::Stopped:
            return stoppedCardMessage();
        case Verdict::WrongPassword:
            return QStringLiteral("密码错误,请重新输入!");
        default:
            return {};
        }
    case CardUse::Reissue:
        switch (v) {
        case Verdict::NotFound:
            return QStringLiteral("此卡已作废,请核对!");
        case Verdict::Stopped:
            return stoppedCardMessage();
        case Verdict::WrongPassword:
            return QStringLiteral("密码错误,请核对!");
        default:
            return {};
        }
    case CardUse::PasswordChange:
        return v == Verdict::NotFound ? QStringLiteral("此卡不存在,请核对!") : QString();
    }
    return {};
}

// A null limit means no limit on that side. With limdown 100 and limup 1000, both 100 and 1000 are
// accepted, 1000.01 is AboveLimit and 99.99 is BelowLimit. The upper limit is tested first.
AmountVerdict checkRechargeAmount(db::Db& db, const QString& cardname, const Money& fillmoney) {
    const QList<QVariantMap> rows =
        db.select(QStringLiteral("SELECT limup, limdown FROM tbl_card WHERE cardname = :n"),
                  {{"n", cardname.trimmed()}});
    if (rows.isEmpty())
        return AmountVerdict::KindMissing;
    const QVariant up = rows.first().value("limup");
    const QVariant down = rows.first().value("limdown");
    if (!up.isNull() && Money::fromVariant(up) < fillmoney)
        return AmountVerdict::AboveLimit;
    if (!down.isNull() && Money::fromVariant(down) > fillmoney)
        return AmountVerdict::BelowLimit;
    return AmountVerdict::Accepted;
}

QString amountMessage(AmountVerdict v) {
    switch (v) {
    case AmountVerdict::KindMissing:
        return QStringLiteral("此卡属性尚未设置,请您立即设置,然后再进行充值!");
    case AmountVerdict::AboveLimit:
        return QStringLiteral("此次充值金额超出,请核对!");
    case AmountVerdict::BelowLimit:
        return QStringLiteral("此次充值金额不足,请核对!");
    case AmountVerdict::Accepted:
        break;
    }
    return {};
}

// Zero falls under the rate as well, so a kind entered without a commission is stored as 0 with
// "提成率".
QString commissionFlag(double value) {
    return value > 1 ? QStringLiteral("金额") : QStringLiteral("提成率");
}

// The balance test sits in the same UPDATE as the subtraction. With 100 on the card and two bills
// of 60, the first leaves 40 and the second matches no row and gets false. Both sides are rounded
// to four decimals so that a tiny remainder in the stored number does not refuse an exact spend. A
// null balance fails the comparison and is refused.
bool spend(db::Db& db, const QString& cardid, const Money& amount) {
    db.requireTransaction(); // a balance never changes alone
    return db.execAffected(
               QStringLiteral("UPDATE tbl_cardgrant SET surmoney = ROUND(surmoney - :v, 4) "
                              "WHERE cardid = :id AND ynvolid = :yes "
                              "AND ROUND(surmoney, 4) >= ROUND(:v, 4)"),
               {{"v", amount.toVariant()}, {"id", cardid.trimmed()}, {"yes", kYes}}) == 1;
}

// Gives other code the same expiry test that checkCard uses, so both agree on the moment a card
// expires.
bool cardExpired(const QVariantMap& card, const QDateTime& now) {
    return expired(card, now);
}

// COALESCE counts a null balance as 0; otherwise the sum would stay null and the money would be
// lost. There is no test of ynvolid, so a stopped card is credited too.
bool credit(db::Db& db, const QString& cardid, const Money& amount) {
    db.requireTransaction(); // a balance never changes alone
    return db.execAffected(
               QStringLiteral("UPDATE tbl_cardgrant SET surmoney = ROUND(COALESCE(surmoney, 0) "
                              "+ :v, 4) WHERE cardid = :id"),
               {{"v", amount.toVariant()}, {"id", cardid.trimmed()}}) == 1;
}

// The member number is part of the condition, so a card that now belongs to someone else is left
// alone. Unlike spend there is no balance test: taking 50 back from 30 leaves -20.
bool withdrawRecharge(db::Db& db, const QString& cardid, const QString& memno,
                      const Money& amount) {
    db.requireTransaction(); // a balance never changes alone
    return db.execAffected(
               QStringLiteral("UPDATE tbl_cardgrant SET surmoney = ROUND(COALESCE(surmoney, 0) "
                              "- :v, 4) WHERE cardid = :id AND memno = :m"),
               {{"v", amount.toVariant()}, {"id", cardid.trimmed()}, {"m", memno.trimmed()}}) == 1;
}

bool setCardValid(db::Db& db, const QString& cardid, bool valid) {
    return db.execAffected(
               QStringLiteral("UPDATE tbl_cardgrant SET ynvolid = :v WHERE cardid = :id"),
               {{"v", valid ? kYes : kNo}, {"id", cardid.trimmed()}}) == 1;
}

// The inner join drops a card whose memno matches no member, so callers see the same empty map as
// for an unknown card.
QVariantMap cardMember(db::Db& db, const QString& cardid) {
    const QList<QVariantMap> rows =
        db.select(QStringLiteral("SELECT m.memno, m.memname, m.memcode FROM tbl_cardgrant c "
                                 "JOIN tbl_member m ON m.memno = c.memno WHERE c.cardid = :id"),
                  {{"id", cardid.trimmed()}});
    if (rows.isEmpty())
        return {};
    return {{"memno", rowText(rows.first(), "memno")},
            {"memname", rowText(rows.first(), "memname")},
            {"memcode", rowText(rows.first(), "memcode")}};
}

// A column that is not in the row gives an empty text and no error, so a misspelt name goes
// unnoticed; in expired it would make every card count as expired.
QString rowText(const QVariantMap& row, const char* col) {
    return row.value(QString::fromLatin1(col)).toString().trimmed();
}

} // namespace cards
