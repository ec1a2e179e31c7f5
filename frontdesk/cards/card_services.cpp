// The card services: recharge and its commission, refund, reissue, password change and card
// transfer.
#include "frontdesk/cards/card_services.h"

#include <QRegularExpression>

#include "common/base/flag_words.h"
#include "common/db/db.h"
#include "common/db/unit_of_work.h"
#include "common/security/password.h"

namespace cards {
namespace {

// These two texts do double duty: readCommissionRule compares them with the flag column of
// tbl_brand and hands them out again as CommissionRule::kind, which commissionFor then tests.
// Changing one here without changing the stored flags turns those rules into a commission of 0.
const QString kRate = QStringLiteral("提成率");
const QString kAmount = QStringLiteral("金额");

// A refusal found inside a unit after a write: thrown out of it so that
// everything rolls back, then returned as the verdict.
template <class V> struct Refusal { V verdict; };

// The money figures of a card that the refund window shows and the refund keeps.
constexpr const char* kRefundFigures[] = {"surmoney", "cardyj", "sellmoney"};
Money figureOf(const QVariantMap& card, const char* column) {
    return Money::fromVariant(card.value(QString::fromLatin1(column)));
}

} // namespace

// The order of the tests decides which verdict a card with several problems gets: missing first,
// then stopped, then a changed password, then another member. Only Accepted lets the caller go on
// to write, and it must do so in the same transaction, because the lock taken here ends with it.
Verdict recheckLocked(db::Db& db, CardUse use, const CardCheck& accepted, const QString& memno,
                      QVariantMap* row) {
    db.requireTransaction();
    const QList<QVariantMap> rows = db.select(
        QStringLiteral("SELECT * FROM tbl_cardgrant WHERE cardid = :id") + db.dialect().forUpdate(),
        {{"id", rowText(accepted.card, "cardid")}});
    // A check that was never accepted is answered like a missing card, and row is left untouched
    // in both cases.
    if (!accepted.accepted() || rows.isEmpty())
        return Verdict::NotFound;
    const QVariantMap& card = rows.first();
    // Filled before the remaining tests, so a caller also gets the current row with Stopped,
    // WrongPassword and OtherMember.
    if (row)
        *row = card;
    // refundCard writes kNo into this column, so a refunded card is stopped here for every use but
    // a password change. Any value other than kNo counts as not stopped.
    if (use != CardUse::PasswordChange && rowText(card, "ynvolid") == kNo)
        return Verdict::Stopped;
    // The password accepted was checked against this hash: a new password set
    // meanwhile is not the one typed.
    if (card.value("password").toString() != accepted.card.value("password").toString())
        return Verdict::WrongPassword;
    // Only a recharge compares the member; refundCard and reissueCard therefore pass an empty
    // memno.
    if (use == CardUse::Recharge && rowText(card, "memno") != memno.trimmed())
        return Verdict::OtherMember;
    return Verdict::Accepted;
}

// ---- recharge commission

CommissionRule readCommissionRule(db::Db& db, const QString& cardname) {
    CommissionRule r;
    // Set before the query so that a kind without a rule, and a rule with an unknown flag, both
    // leave with kNone and a commission of 0 instead of an error.
    r.kind = kNone;
    const QList<QVariantMap> rows = db.select(
        QStringLiteral("SELECT tnum, flag FROM tbl_brand WHERE cardname = :n AND prokind = :y "
                       "ORDER BY id LIMIT 1"),
        {{"n", cardname.trimmed()}, {"y", kYes}});
    if (rows.isEmpty())
        return r;
    const QString flag = rowText(rows.first(), "flag");
    const double tnum = rows.first().value("tnum").toDouble();
    if (flag == kRate) {
        r.kind = kRate;
        // The rate is used as a plain factor and is not divided by 100: a tnum of 0.05 on a
        // recharge of 200 gives 10, while a tnum of 5 would give 1000.
        r.rate = tnum;
    } else if (flag == kAmount) {
        r.kind = kAmount;
        r.amount = Money::fromDouble(tnum).rounded(4);
    }
    return r;
}

// saveRecharge and commissionText both work the commission out here, so the figure shown and the
// figure stored follow one formula. The fixed amount does not depend on fillmoney: it is returned
// in full even for a recharge of 0.
Money commissionFor(const CommissionRule& rule, const Money& fillmoney) {
    if (rule.kind == kRate)
        return fillmoney.times(rule.rate).rounded(4);
    if (rule.kind == kAmount)
        return rule.amount;
    return Money();
}

QString commissionText(const CommissionRule& rule, const QString& fillmoneyText) {
    const Money m = commissionFor(rule, typedAmount(fillmoneyText).value_or(Money()));
    // As few decimals as the value needs: 50, 12.5, 0.0375.
    QString s = m.toString(4);
    // The test for a point keeps the zeros of whole numbers. "50.0000" loses its four zeros and
    // then the point, and the loop stops at "50" because no point is left; without that test it
    // would go on to "5".
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith('.')))
        s.chop(1);
    return s;
}

// ---- recharge

RechargeResult saveRecharge(db::Db& db, const RechargeRequest& req) {
    RechargeResult r;
    // The password is only required to be filled in here; whether it still fits is settled by the
    // hash comparison in recheckLocked. The request's cardname is not in the list because the kind
    // is read from the card's own row later, and the employee fields mrsname and mrsno may stay
    // blank.
    for (const QString* f : {&req.memno, &req.memname, &req.cardid, &req.memcode, &req.password,
                             &req.getmoney, &req.fillmoney, &req.operno, &req.opername, &req.lsid})
        if (f->trimmed().isEmpty())
            return r; // Empty
    // Ties the accepted check to the fields as they are now. If the card or member number was
    // edited after the password was checked, the check belongs to another card and must not count
    // for this one.
    if (!req.check.accepted() || rowText(req.check.card, "cardid") != req.cardid.trimmed() ||
        rowText(req.check.card, "memno") != req.memno.trimmed()) {
        r.verdict = RechargeVerdict::NotChecked;
        return r;
    }
    // Both amounts are read exactly as typed, in cents; a sign, a slip or a
    // third decimal is no amount.
    const std::optional<Money> fill = typedAmount(req.fillmoney);
    if (!fill || *fill <= Money()) {
        // A plain amount the reader refused is too large, not malformed.
        static const QRegularExpression plain(
            QStringLiteral("^\\s*([0-9]+(\\.[0-9]{0,2})?|\\.[0-9]{1,2})\\s*$"));
        // Tells two failures apart. "0" is read but is not above zero, and "12.345" does not fit
        // the pattern, so both are BadFill. A long run of digits that typedAmount refused does fit
        // the pattern and becomes FillTooLarge.
        r.verdict = !fill && plain.match(req.fillmoney).hasMatch() ? RechargeVerdict::FillTooLarge
                                                                   : RechargeVerdict::BadFill;
        return r;
    }
    const std::optional<Money> get = typedAmount(req.getmoney);
    // Zero is allowed here, unlike for the amount credited, so a recharge may be given without
    // taking money. An amount too large to be read is reported as BadGet too, with no verdict of
    // its own.
    if (!get || *get < Money()) {
        r.verdict = RechargeVerdict::BadGet;
        return r;
    }
    const QString lsid = req.lsid.trimmed();
    try {
        // Refusals found before the first write are returned normally from the unit, since there
        // is nothing to undo. From credit onwards a refusal has to leave as an exception, or the
        // raised balance would be kept.
        return db::unitOfWork(db, [&] {
            RechargeResult out;
            QVariantMap card;
            out.card = recheckLocked(db, CardUse::Recharge, req.check, req.memno, &card);
            if (out.card != Verdict::Accepted) {
                out.verdict = RechargeVerdict::CardRefused;
                return out;
            }
            // Taken from the locked row and not from the request, so the limits, the commission
            // rule and the stored row all follow the kind the card has at this moment, even if it
            // was changed while the window was open.
            const QString cardname = rowText(card, "cardname");
            switch (checkRechargeAmount(db, cardname, *fill)) {
            case AmountVerdict::KindMissing:
                out.verdict = RechargeVerdict::KindMissing;
                return out;
            case AmountVerdict::AboveLimit:
                out.verdict = RechargeVerdict::AboveLimit;
                return out;
            case AmountVerdict::BelowLimit:
                out.verdict = RechargeVerdict::BelowLimit;
                return out;
            case AmountVerdict::Accepted:
                break;
            }
            // The balance is raised before the tbl_fillcard row is inserted. The two stand or fall
            // together: if credit reports failure, the Refusal undoes the unit and the cashier is
            // asked to check the card again.
            if (!credit(db, req.cardid, *fill))
                throw Refusal<RechargeVerdict>{RechargeVerdict::NotChecked};
            const Money commission = commissionFor(readCommissionRule(db, cardname), *fill);
            // The same map is inserted and returned to the caller, so what is shown after the save
            // is what was stored. The amounts come from the parsed Money values, not from the
            // typed text.
            out.row = {{"lsid", lsid},
                       {"memno", req.memno.trimmed()},
                       {"memname", req.memname.trimmed()},
                       {"memcode", req.memcode.trimmed()},
                       {"cardid", req.cardid.trimmed()},
                       {"cardname", cardname},
                       {"getmoney", get->toVariant()},
                       {"fillmoney", fill->toVariant()},
                       {"filldate", req.filldate.toString("yyyy-MM-dd")},
                       {"operno", req.operno.trimmed()},
                       {"opername", req.opername.trimmed()},
                       {"mrsname", req.mrsname.trimmed()},
                       {"mrsno", req.mrsno.trimmed()},
                       {"cktcmoney", commission.toVariant()}};
            // A number already used is refused by the key: the whole unit
            // rolls back, the raised balance with it.
            db.insert(QStringLiteral("tbl_fillcard"), out.row);
            out.verdict = RechargeVerdict::Saved;
            return out;
        });
    } catch (const Refusal<RechargeVerdict>& f) {
        r.verdict = f.verdict;
        return r;
    } catch (const db::DbError& e) {
        // The commit may or may not have gone through, so the error is passed on with the recharge
        // number in its text. Saving again under the same number is harmless: if the first save
        // did stand, the key refuses the second and the comparison below recognises it.
        if (e.kind() == db::DbError::Kind::OutcomeUnknown)
            throw e.withMessage(db::outcomeUnknownText(QStringLiteral("流水号 %1 的充值").arg(lsid),
                                                       QStringLiteral("充值")));
        // Only a duplicate key goes on to the code after the try; every other database error
        // leaves here.
        if (e.kind() != db::DbError::Kind::Duplicate)
            throw;
    }
    // The number is on a saved recharge: this very one, when a save before went through and
    // its answer was lost on the way (same card, amounts, day and operator). It is not saved
    // twice.
    const QList<QVariantMap> saved =
        db.select(QStringLiteral("SELECT * FROM tbl_fillcard WHERE lsid = :l"), {{"l", lsid}});
    // value(0) yields an empty map when no row was found, for instance when the recharge was
    // deleted in between. The size test in the next condition then leads to NumberUsed.
    const QVariantMap row = saved.value(0);
    // A repeat with 100 credited and 100 taken on the same card, day and operator counts as the
    // earlier save. The same number with 200 credited is a different recharge and ends as
    // NumberUsed. The amounts are compared as Money, so "100" and "100.00" are equal.
    if (saved.size() == 1 && rowText(row, "cardid") == req.cardid.trimmed() &&
        Money::fromVariant(row.value("fillmoney")) == *fill &&
        Money::fromVariant(row.value("getmoney")) == *get &&
        rowText(row, "filldate") == req.filldate.toString("yyyy-MM-dd") &&
        rowText(row, "operno") == req.operno.trimmed()) {
        r.verdict = RechargeVerdict::Saved;
        r.savedBefore = true;
        r.row = row;
        return r;
    }
    r.verdict = RechargeVerdict::NumberUsed;
    return r;
}

// The switch has no default on purpose of coverage: each verdict has its own case, and a new one
// needs its text added here or it yields an empty message. Empty text means there is nothing to
// report, as for Saved. CardRefused needs r.card to be filled, since the wording comes from the
// card check.
QString rechargeMessage(const RechargeResult& r) {
    switch (r.verdict) {
    case RechargeVerdict::Saved:
        return {};
    case RechargeVerdict::Empty:
        return QStringLiteral("信息为空,无法继续进行!");
    case RechargeVerdict::NotChecked:
        return QStringLiteral("请先输入密码验证此卡,然后再进行充值!");
    case RechargeVerdict::CardRefused:
        return verdictMessage(CardUse::Recharge, r.card);
    case RechargeVerdict::BadFill:
        return QStringLiteral("充卡金额必须是大于0的金额,请核对!");
    case RechargeVerdict::BadGet:
        return QStringLiteral("收取金额必须是不小于0的金额,请核对!");
    case RechargeVerdict::KindMissing:
        return amountMessage(AmountVerdict::KindMissing);
    case RechargeVerdict::AboveLimit:
        return amountMessage(AmountVerdict::AboveLimit);
    case RechargeVerdict::BelowLimit:
        return amountMessage(AmountVerdict::BelowLimit);
    case RechargeVerdict::NumberUsed:
        return QStringLiteral("信息重复,系统将自动清除此记录,请重新输入!");
    case RechargeVerdict::FillTooLarge:
        return QStringLiteral("充卡金额超出允许的范围,请核对!");
    }
    return {};
}

DeleteRechargeResult deleteRecharge(db::Db& db, const QString& lsid) {
    // The recharge row is locked first, so when two tills delete the same number the second waits,
    // then finds no row and returns Gone. The amount is thus taken off the card only once.
    return db::unitOfWork(db, [&] {
        DeleteRechargeResult r;
        const QList<QVariantMap> rows =
            db.select(QStringLiteral("SELECT cardid, fillmoney FROM tbl_fillcard WHERE lsid = :l") +
                          db.dialect().forUpdate(),
                      {{"l", lsid.trimmed()}});
        if (rows.isEmpty())
            return r; // Gone
        const QVariantMap& f = rows.first();
        const QString cardid = rowText(f, "cardid");
        // By the card number alone: a transfer moved the card to another
        // member, and the money is on the card whoever holds it.
        const bool card = !db.select(QStringLiteral("SELECT cardid FROM tbl_cardgrant "
                                                    "WHERE cardid = :id") +
                                         db.dialect().forUpdate(),
                                     {{"id", cardid}})
                               .isEmpty();
        // Asked only after the card row is locked. refundCard writes its tbl_backcard row while
        // holding the same lock, so a refund cannot slip in between this answer and the update
        // below.
        if (card && isRefunded(db, cardid)) {
            r.verdict = DeleteRechargeVerdict::Refunded;
            return r;
        }
        // The test and the subtraction are one statement. With a balance of 80 and a recharge of
        // 100 no row matches and the result is false; with exactly 100 the balance becomes 0. Both
        // sides are rounded to four places so that stray digits of the stored number do not
        // decide. When no card was found the update is skipped.
        r.balanceLowered =
            card && db.execAffected(QStringLiteral("UPDATE tbl_cardgrant SET surmoney = "
                                                   "ROUND(surmoney - :v, 4) WHERE cardid = :id "
                                                   "AND ROUND(surmoney, 4) >= ROUND(:v, 4)"),
                                    {{"v", Money::fromVariant(f.value("fillmoney")).toVariant()},
                                     {"id", cardid}}) == 1;
        if (card && !r.balanceLowered) {
            r.verdict = DeleteRechargeVerdict::NotCovered; // nothing written yet
            return r;
        }
        // The balance may already be lowered at this point, so a missing row is thrown as an error
        // to roll that back, not returned as Gone.
        if (db.execAffected(QStringLiteral("DELETE FROM tbl_fillcard WHERE lsid = :l"),
                            {{"l", lsid.trimmed()}}) != 1)
            throw db::DbError(db::rowGoneText());
        r.verdict = DeleteRechargeVerdict::Deleted;
        return r;
    });
}

QString deleteRechargeMessage(DeleteRechargeVerdict v) {
    switch (v) {
    case DeleteRechargeVerdict::Gone:
        return QStringLiteral("记录为空,无需删除!");
    case DeleteRechargeVerdict::NotCovered:
        return QStringLiteral("此卡余额已不足此次充值金额,无法删除此充值记录!");
    case DeleteRechargeVerdict::Refunded:
        return QStringLiteral("此卡已退卡,无法删除此充值记录!");
    case DeleteRechargeVerdict::Deleted:
        break;
    }
    return {};
}

// ---- refund

RefundResult refundCard(db::Db& db, const CardCheck& check, const QString& operno,
                        const QString& opername, const QDate& today) {
    return db::unitOfWork(db, [&] {
        RefundResult r;
        QVariantMap card;
        r.card = recheckLocked(db, CardUse::Refund, check, QString(), &card);
        if (r.card != Verdict::Accepted)
            return r;
        // The figures paid back and kept are the ones the cashier read.
        for (const char* c : kRefundFigures)
            if (figureOf(card, c) != figureOf(check.card, c)) {
                // If the window showed a balance of 100 and a bill has since brought it to 80,
                // paying out 100 would be wrong. The current row goes back in r.now so the window
                // can show it and the cashier can start again from the new figures.
                r.verdict = RefundVerdict::FiguresMoved;
                r.now = card;
                return r;
            }
        QVariantMap row;
        for (const char* c : {"memno", "memname", "cardid", "cardname", "grantdate", "sellname"})
            row.insert(QString::fromLatin1(c), rowText(card, c));
        // The hash as stored: trimming it would change nothing, and the
        // money columns stay exact.
        row.insert("password", card.value("password"));
        // cardmoney is copied with the others but is not among kRefundFigures, so a change of it
        // alone does not hold up the refund.
        for (const char* c : {"surmoney", "cardyj", "sellmoney", "cardmoney"})
            row.insert(QString::fromLatin1(c), card.value(QString::fromLatin1(c)));
        row.insert("backdate", today.toString("yyyy-MM-dd"));
        row.insert("operno", operno.trimmed());
        row.insert("opername", opername.trimmed());
        db.insert(QStringLiteral("tbl_backcard"), row);
        // The condition accepts only a card not yet stopped, and COALESCE lets a NULL ynvolid
        // match, which a bare <> would not. Any count other than 1 throws, which also removes the
        // tbl_backcard row just inserted.
        if (db.execAffected(QStringLiteral("UPDATE tbl_cardgrant SET ynvolid = :n "
                                           "WHERE cardid = :id AND COALESCE(ynvolid, '') <> :n2"),
                            {{"n", kNo}, {"n2", kNo}, {"id", rowText(card, "cardid")}}) != 1)
            throw db::DbError(db::rowGoneText());
        r.verdict = RefundVerdict::Refunded;
        return r;
    });
}

QString refundMessage(const CardCheck& shown, const RefundResult& r) {
    switch (r.verdict) {
    case RefundVerdict::CardRefused:
        return verdictMessage(CardUse::Refund, r.card);
    case RefundVerdict::FiguresMoved:
        // The balance is looked at first: when it moved together with the deposit or the sale
        // amount, only the balance is named.
        return figureOf(r.now, "surmoney") != figureOf(shown.card, "surmoney")
                   ? QStringLiteral("此卡余额已变动,请核对后再退卡!")
                   : QStringLiteral("此卡押金或售卡金额已变动,请核对后再退卡!");
    case RefundVerdict::Refunded:
        break;
    }
    return {};
}

bool deleteRefund(db::Db& db, const QString& cardid) {
    return db::unitOfWork(db, [&] {
        // Touches tbl_backcard alone. With the row gone, isRefunded turns false and enableCard
        // will accept the card, but until then ynvolid stays as the refund set it.
        return db.execAffected(QStringLiteral("DELETE FROM tbl_backcard WHERE cardid = :id"),
                               {{"id", cardid.trimmed()}}) > 0;
    });
}

// Takes no lock itself. The answer holds only as long as the caller has the card's tbl_cardgrant
// row locked, which deleteRecharge, enableCard and transferCard do before asking.
bool isRefunded(db::Db& db, const QString& cardid) {
    return db.exists(QStringLiteral("SELECT 1 FROM tbl_backcard WHERE cardid = :id"),
                     {{"id", cardid.trimmed()}});
}

EnableVerdict enableCard(db::Db& db, const QString& cardid) {
    return db::unitOfWork(db, [&] {
        // The card's lock first: a refund of it waits, or has committed.
        if (db.select(QStringLiteral("SELECT cardid FROM tbl_cardgrant WHERE cardid = :id") +
                          db.dialect().forUpdate(),
                      {{"id", cardid.trimmed()}})
                .isEmpty())
            return EnableVerdict::Gone;
        if (isRefunded(db, cardid))
            return EnableVerdict::Refunded;
        // The affected count is not needed, since the row was found and locked just above. A card
        // that was already enabled is simply written again and also reported as Enabled.
        db.exec(QStringLiteral("UPDATE tbl_cardgrant SET ynvolid = :y WHERE cardid = :id"),
                {{"y", QStringLiteral("是")}, {"id", cardid.trimmed()}});
        return EnableVerdict::Enabled;
    });
}

QString refundedMessage() {
    return QStringLiteral("此卡已退卡,不能再启用!");
}

// ---- reissue

const QList<CardNumberColumn>& cardNumberColumns() {
    // A table that stores card numbers has to be listed here, or its rows keep the old number
    // after a reissue and lose their card. One table may appear more than once, as tbl_salevoumx
    // does, when two of its columns can hold the number.
    static const QList<CardNumberColumn> cols{
        {"tbl_salevoumx", "cardid", ""},
        // The card-sale line: its item is the card itself.
        {"tbl_salevoumx", "proid", "prokind = '售卡'"},
        {"tbl_fillcard", "cardid", ""},
        {"tbl_cardtransfer", "cardid", ""},
        // On-account items raised on the card sale carry the card number.
        {"tbl_gzqk", "bhno", ""},
        // The club's rows follow their card: lockers, rentals, training
        // plans, coaching, leave and points.
        {"tbl_cwgsz", "kh", ""},
        {"tbl_cwgzy", "kh", ""},
        {"tbl_xljh", "cardid", ""},
        {"tbl_sijiao", "cardid", ""},
        {"tbl_hyqj", "cardid", ""},
        {"tbl_jifen", "cardid", ""},
    };
    return cols;
}

bool moveCardNumber(db::Db& db, const QString& from, const QString& to) {
    db.requireTransaction();
    const db::Params p{{"to", to}, {"from", from}};
    // The card row goes first: if nobody has the old number, the function leaves before touching
    // the other tables. The exact count also guards against a card that vanished since the caller
    // looked.
    if (db.execAffected(
            QStringLiteral("UPDATE tbl_cardgrant SET cardid = :to WHERE cardid = :from"), p) != 1)
        return false;
    // Table and column names are fixed text of the list, never input.
    for (const CardNumberColumn& c : cardNumberColumns()) {
        const QString col = QString::fromLatin1(c.column);
        QString sql = QStringLiteral("UPDATE ") + QString::fromLatin1(c.table) +
                      QStringLiteral(" SET ") + col + QStringLiteral(" = :to WHERE ") + col +
                      QStringLiteral(" = :from");
        // The condition is decoded as UTF-8 because it can hold Chinese text, which Latin-1 would
        // garble. For the card-sale line the statement becomes UPDATE tbl_salevoumx SET proid =
        // :to WHERE proid = :from AND prokind = '售卡'.
        if (*c.condition)
            sql += QStringLiteral(" AND ") + QString::fromUtf8(c.condition);
        // The count is ignored here: a card with no lockers, leave or points matches no rows in
        // those tables, and that is normal.
        db.execAffected(sql, p);
    }
    return true;
}

ReissueResult reissueCard(db::Db& db, const CardCheck& check, const QString& newCardid) {
    ReissueResult r;
    const QString to = newCardid.trimmed();
    if (to.isEmpty())
        return r; // Empty
    if (!check.accepted()) {
        r.verdict = ReissueVerdict::CardRefused;
        r.card = Verdict::NotFound;
        return r;
    }
    const QString from = rowText(check.card, "cardid");
    try {
        // The width is tested before the unit starts, so a number that does not fit becomes a
        // verdict for the cashier instead of a database error halfway through the move.
        db.checkWidths(QStringLiteral("tbl_cardgrant"), {{"cardid", to}});
    } catch (const db::DbError&) {
        r.verdict = ReissueVerdict::TooLong;
        return r;
    }
    try {
        return db::unitOfWork(db, [&] {
            ReissueResult out;
            out.card = recheckLocked(db, CardUse::Reissue, check, QString());
            if (out.card != Verdict::Accepted) {
                out.verdict = ReissueVerdict::CardRefused;
                return out;
            }
            // Also catches the card's own present number typed as the new one: the card itself
            // holds it, so the answer is Taken.
            if (db.exists(QStringLiteral("SELECT 1 FROM tbl_cardgrant WHERE cardid = :id"),
                          {{"id", to}})) {
                out.verdict = ReissueVerdict::Taken;
                return out;
            }
            if (!moveCardNumber(db, from, to))
                throw db::DbError(db::rowGoneText());
            out.verdict = ReissueVerdict::Reissued;
            return out;
        });
    } catch (const db::DbError& e) {
        // Two tills can both pass the test for a free number at the same moment. The key then
        // refuses the later one, its whole move is rolled back, and it gets the same verdict as if
        // it had seen the number taken.
        if (e.kind() != db::DbError::Kind::Duplicate)
            throw;
        r.verdict = ReissueVerdict::Taken; // issued by another till meanwhile
        return r;
    }
}

QString reissueMessage(ReissueVerdict v) {
    switch (v) {
    case ReissueVerdict::Empty:
        return QStringLiteral("信息为空,无法继续进行!");
    case ReissueVerdict::TooLong:
        return QStringLiteral("补卡编号太长,请核对!");
    case ReissueVerdict::Taken:
        return QStringLiteral("此补卡编号已经存在,请核对!");
    // Reissued needs no words. CardRefused gives none either, because its wording depends on the
    // card verdict in ReissueResult::card, which is not passed in here.
    default:
        return {};
    }
}

// ---- password

PasswordVerdict setCardPassword(db::Db& db, const QString& cardid, const QString& newPassword,
                                const QString& confirm, const std::optional<QString>& oldPassword) {
    if (newPassword.trimmed().isEmpty())
        return PasswordVerdict::Empty;
    const QList<QVariantMap> rows =
        db.select(QStringLiteral("SELECT password FROM tbl_cardgrant WHERE cardid = :id"),
                  {{"id", cardid.trimmed()}});
    if (rows.isEmpty())
        return PasswordVerdict::NotFound;
    const QString stored = rows.first().value("password").toString();
    // Both the old and the new password are trimmed before verifying and hashing, so spaces around
    // a typed password never matter. Without oldPassword this test is skipped and the password is
    // set outright.
    if (oldPassword && !security::verifyPassword(oldPassword->trimmed(), stored))
        return PasswordVerdict::OldWrong;
    if (newPassword.trimmed() != confirm.trimmed())
        return PasswordVerdict::Mismatch;
    // Hashed before the unit opens, so the work of hashing does not keep a transaction waiting.
    const QString hash = security::hashPassword(newPassword.trimmed());
    const int n = db::unitOfWork(db, [&] {
        // The hash read above: a password set meanwhile by another till is
        // not overwritten by an old-password change that checked the old one.
        return db.execAffected(
            QStringLiteral("UPDATE tbl_cardgrant SET password = :p "
                           "WHERE cardid = :id AND COALESCE(password, '') = :old"),
            {{"p", hash}, {"id", cardid.trimmed()}, {"old", stored}});
    });
    // No row updated means that the card went, or that its hash changed, after the read above;
    // both are answered with NotFound and leave the stored password alone.
    return n == 1 ? PasswordVerdict::Set : PasswordVerdict::NotFound;
}

QString passwordMessage(PasswordVerdict v) {
    switch (v) {
    case PasswordVerdict::Empty:
        return QStringLiteral("密码不能设置为空密码");
    case PasswordVerdict::NotFound:
        return QStringLiteral("此卡不存在,请核对!");
    case PasswordVerdict::Mismatch:
        return QStringLiteral("密码两次输入错误,请核对!");
    case PasswordVerdict::OldWrong:
        return QStringLiteral("旧密码输入错误,请核对!");
    case PasswordVerdict::Set:
        break;
    }
    return {};
}

// ---- card transfer

namespace {
// What of the card moved from what the transfer window showed: its holder,
// its kind, its balance, as the words name them.
QStringList movedSinceShown(const TransferRequest& req, const QVariantMap& card) {
    // transferCard uses the list only to see whether anything moved, and transferChangedMessage
    // prints it, so the refusal and its wording cannot disagree. The three holder fields count as
    // one entry, however many of them differ.
    QStringList moved;
    if (rowText(card, "memno") != req.shownHolder.memno.trimmed() ||
        rowText(card, "memcode") != req.shownHolder.memcode.trimmed() ||
        rowText(card, "memname") != req.shownHolder.memname.trimmed())
        moved << QStringLiteral("会员");
    if (rowText(card, "cardname") != req.shownCardname.trimmed())
        moved << QStringLiteral("卡名称");
    if (Money::fromVariant(card.value("surmoney")) != req.pickedBalance)
        moved << QStringLiteral("余额");
    return moved;
}
} // namespace

TransferVerdict transferCard(db::Db& db, const TransferRequest& req, QVariantMap* now) {
    if (req.memcode.trimmed().isEmpty() || req.newCardname.trimmed().isEmpty())
        return TransferVerdict::Empty;
    if (req.cardid.trimmed().isEmpty())
        return TransferVerdict::NoCard;
    // Read as every money field is: cents, no sign, within the range. The
    // balance shown at the pick and left as it is stays the card's own, also
    // when it holds four decimals.
    std::optional<Money> balance = typedAmount(req.balanceText);
    bool plain = false;
    // typedAmount takes no more than cents, so a shown balance of 12.3456 left untouched would be
    // refused. It is accepted here because it equals pickedBalance; edited to 12.3457 it is
    // BadBalance. The order matters: fromString sets plain, which is only then tested.
    if (!balance && Money::fromString(req.balanceText.trimmed(), &plain) == req.pickedBalance &&
        plain && req.pickedBalance >= Money() && !req.balanceText.contains(QLatin1Char('-')))
        balance = req.pickedBalance;
    if (!balance)
        return TransferVerdict::BadBalance;
    const QString typed = req.typedHolder.trimmed();
    // A blank name means the card keeps its holder. A typed name must be that of the member picked
    // from the list, so a name edited after the pick is refused instead of being stored with the
    // picked member's number.
    if (!typed.isEmpty() && (!req.pickedHolder || req.pickedHolder->memname.trimmed() != typed))
        return TransferVerdict::HolderNotPicked;
    return db::unitOfWork(db, [&] {
        const QList<QVariantMap> rows =
            db.select(QStringLiteral("SELECT * FROM tbl_cardgrant WHERE cardid = :id") +
                          db.dialect().forUpdate(),
                      {{"id", req.cardid.trimmed()}});
        if (rows.isEmpty())
            return TransferVerdict::NoCard;
        if (isRefunded(db, req.cardid))
            return TransferVerdict::Refunded;
        const QVariantMap& card = rows.first();
        // The card is moved as the cashier saw it: another till's transfer,
        // kind change or bill meanwhile is not overwritten unseen.
        if (!movedSinceShown(req, card).isEmpty()) {
            if (now)
                *now = card;
            return TransferVerdict::Changed;
        }
        // The update below reads cardkind from the same tbl_card row; without this test an unknown
        // kind would set the card's cardkind to NULL.
        if (!db.exists(QStringLiteral("SELECT 1 FROM tbl_card WHERE cardname = :n"),
                       {{"n", req.newCardname.trimmed()}}))
            return TransferVerdict::KindMissing;
        TransferHolder holder{rowText(card, "memno"), rowText(card, "memcode"),
                              rowText(card, "memname")};
        // A typed name implies that pickedHolder is set, as tested before the unit. Number, code
        // and name are replaced together so that they always describe one member. The request's
        // own memcode is only required to be filled in and is not what gets stored.
        if (!typed.isEmpty())
            holder = {req.pickedHolder->memno.trimmed(), req.pickedHolder->memcode.trimmed(),
                      req.pickedHolder->memname.trimmed()};
        const int n = db.execAffected(
            // The card takes the new kind's cardkind with its name: a card
            // moved to a fitness kind is a fitness card, and back.
            QStringLiteral("UPDATE tbl_cardgrant SET cardname = :k, cardkind = (SELECT cardkind "
                           "FROM tbl_card WHERE cardname = :k), memno = :m, memcode = :c, "
                           "memname = :nm, surmoney = :b WHERE cardid = :id "
                           "AND ROUND(COALESCE(surmoney, 0), 4) = ROUND(:old, 4)"),
            {{"k", req.newCardname.trimmed()},
             {"m", holder.memno},
             {"c", holder.memcode},
             {"nm", holder.memname},
             {"b", balance->toVariant()},
             {"id", req.cardid.trimmed()},
             {"old", req.pickedBalance.toVariant()}});
        if (n != 1)
            throw db::DbError(db::rowGoneText()); // the locked row was compared above
        // The old values come from the locked row read before the update, and the new ones are
        // those just written, so the row records the move from both sides. It belongs to the same
        // unit: if this insert fails, the card is not moved.
        db.insert(QStringLiteral("tbl_cardtransfer"),
                  {{"cardid", req.cardid.trimmed()},
                   {"oldcardname", rowText(card, "cardname")},
                   {"newcardname", req.newCardname.trimmed()},
                   {"oldmemno", rowText(card, "memno")},
                   {"oldmemname", rowText(card, "memname")},
                   {"newmemno", holder.memno},
                   {"newmemname", holder.memname},
                   {"oldsurmoney", Money::fromVariant(card.value("surmoney")).toVariant()},
                   {"newsurmoney", balance->toVariant()},
                   {"operno", req.operno.trimmed()},
                   {"opername", req.opername.trimmed()},
                   {"transtime", req.now.toString("yyyy-MM-dd hh:mm:ss")}});
        return TransferVerdict::Transferred;
    });
}

QString transferMessage(TransferVerdict v) {
    switch (v) {
    case TransferVerdict::Empty:
        return QStringLiteral("会员代号和现卡名称都不能为空！");
    case TransferVerdict::KindMissing:
        return QStringLiteral("此卡名称不存在,请核对!");
    case TransferVerdict::BadBalance:
        return QStringLiteral("卡中余额必须是不小于0的金额,请核对!");
    case TransferVerdict::HolderNotPicked:
        return QStringLiteral("现会员姓名请从会员列表中选取!");
    case TransferVerdict::Changed:
        return QStringLiteral("此卡已变动,请核对后再转卡!");
    case TransferVerdict::Refunded:
        return stoppedCardMessage();
    // Transferred and NoCard come here and give no text.
    default:
        return {};
    }
}

QString transferChangedMessage(const TransferRequest& req, const QVariantMap& now) {
    const QStringList moved = movedSinceShown(req, now);
    // With the holder and the balance moved, the text reads 此卡的会员、余额已变动,请核对后再转卡! If the row passed
    // in matches the request after all, there is nothing to name and the general wording is used.
    if (moved.isEmpty())
        return transferMessage(TransferVerdict::Changed);
    return QStringLiteral("此卡的") + moved.join(QStringLiteral("、")) +
           QStringLiteral("已变动,请核对后再转卡!");
}

} // namespace cards
