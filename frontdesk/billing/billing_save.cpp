// The save of a bill.
#include "frontdesk/billing/billing_save.h"

#include <QMap>

#include "common/db/in_list.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_money.h"
#include "frontdesk/billing/line_cover.h"

#include "common/base/flag_words.h"
#include <algorithm>

namespace billing {
namespace {

bool noCard(const QString& cardid) {
    const QString c = cardid.trimmed();
    return c.isEmpty() || c == kNone;
}

// The card's balance as it stands, read without its lock: the save lowers
// it later by a checked update, which refuses a balance spent meanwhile.
std::optional<Money> validCardBalance(db::Db& db, const QString& cardid) {
    const QList<QVariantMap> rows = db.select(
        QStringLiteral("SELECT surmoney FROM tbl_cardgrant WHERE cardid = :c AND ynvolid = :y"),
        {{"c", cardid.trimmed()}, {"y", kYes}});
    if (rows.isEmpty())
        return std::nullopt;
    return Money::fromVariant(rows.first().value("surmoney"));
}
} // namespace

QString saveMessage(SaveVerdict v) {
    switch (v) {
    case SaveVerdict::CardChanged:
        return QStringLiteral("此卡在开单期间曾被硬性修改,请核对!");
    case SaveVerdict::CardShort:
        return QStringLiteral("此卡余额不够本次消费,请核对!");
    case SaveVerdict::LinesChanged:
        return QStringLiteral("此单明细在开单期间已被修改,请核对!");
    case SaveVerdict::VoucherSpent:
        return QStringLiteral("此代金券在开单期间已被使用,请核对!");
    case SaveVerdict::VoucherNotMembers:
        return QStringLiteral("此代金券不是本单会员的代金券,请核对!");
    case SaveVerdict::OtherCard:
        return QStringLiteral("本单已有其他卡的项目,请先删除记录!");
    case SaveVerdict::NotCardHolder:
        return QStringLiteral("本单会员不是此卡的会员,请核对!");
    default:
        return {};
    }
}

bool lowerCardBalance(db::Db& db, const QString& cardid, const Money& amount, Money* left) {
    db.requireTransaction();
    const Money cents = amount.rounded(2);
    const QList<QVariantMap> rows =
        db.select(QStringLiteral("UPDATE tbl_cardgrant SET surmoney = ROUND(surmoney - :v, 2) "
                                 "WHERE cardid = :c AND ynvolid = :y "
                                 "AND ROUND(surmoney, 4) >= ROUND(:v, 4) RETURNING surmoney"),
                  {{"v", cents.toVariant()}, {"c", cardid.trimmed()}, {"y", kYes}});
    if (rows.size() != 1)
        return false;
    if (left)
        *left = Money::fromVariant(rows.first().value("surmoney"));
    return true;
}

bool lineNumberUsed(db::Db& db, const QString& lsid) {
    return db.exists(QStringLiteral("SELECT 1 FROM tbl_salevoumx WHERE lsid = :l"),
                     {{"l", lsid.trimmed()}});
}

namespace {
// A refusal found after the first write: thrown out of the unit of work so
// that everything rolls back, then returned as the save's verdict.
struct SaveRefusal {
    SaveVerdict verdict;
};

// The worth of the card-paid lines, as the window's 减卡总额 sums it.
Money cardPaidWorth(const QList<QVariantMap>& lines) {
    Money m;
    for (const QVariantMap& l : lines)
        if (l.value("ynsub").toString().trimmed() == kYes)
            m += storedLineWorth(l);
    return m;
}

// What each cash line still has to pay in cash: its worth less its
// on-account items (those held for the save, and any already stored, read in
// one statement) and the cover noted for it.
QList<CashLineDue> cashLinesDue(db::Db& db, const QList<QVariantMap>& lines,
                                const QMap<QString, Money>& coverOf,
                                const QMap<QString, Money>& heldOf) {
    QStringList cash;
    for (const QVariantMap& l : lines)
        if (l.value("ynsub").toString().trimmed() != kYes)
            cash << l.value("lsid").toString().trimmed();
    QMap<QString, Money> items = heldOf;
    if (!cash.isEmpty()) {
        db::Params ip{{"sx", QStringLiteral("开单")}};
        const QString in = db::inList(QStringLiteral("bhno"), cash, ip);
        for (const QVariantMap& i :
             db.select(QStringLiteral("SELECT bhno, ROUND(SUM(qkmoney), 4) AS amt FROM tbl_gzqk "
                                      "WHERE flag = '1' AND sx = :sx AND ") +
                           in + QStringLiteral(" GROUP BY bhno"),
                       ip))
            items[i.value("bhno").toString().trimmed()] += Money::fromVariant(i.value("amt"));
    }
    QList<CashLineDue> due;
    for (const QVariantMap& l : lines) {
        if (l.value("ynsub").toString().trimmed() == kYes)
            continue;
        const QString lsid = l.value("lsid").toString().trimmed();
        due << CashLineDue{
            lsid, lineCashPaid(storedLineWorth(l), false, items.value(lsid), coverOf.value(lsid))};
    }
    return due;
}

// A cash line charged `off.due` less, as if its 实收金额 had been typed so:
// its factor (and the kw the grid shows) follow, and with them its worth
// wherever it is read.
void lowerLineCharge(db::Db& db, const QList<QVariantMap>& lines, const CashLineDue& off) {
    const auto line = std::find_if(lines.cbegin(), lines.cend(), [&](const QVariantMap& l) {
        return l.value("lsid").toString().trimmed() == off.lsid;
    });
    if (line == lines.cend())
        throw SaveRefusal{SaveVerdict::LinesChanged};
    const Money charged = storedLineWorth(*line) - off.due;
    const LineFactor f = lineFactor(Money::fromVariant(line->value("salemoney")).toString(4),
                                    charged.toString(4), line->value("salenum").toInt());
    if (db.execAffected(
            QStringLiteral("UPDATE tbl_salevoumx SET kwdiscount = :k, kw = :kw "
                           "WHERE lsid = :l AND saleid = :s"),
            {{"k", f.kwdiscount}, {"kw", f.kw}, {"l", off.lsid}, {"s", line->value("saleid")}}) !=
        1)
        throw SaveRefusal{SaveVerdict::LinesChanged};
}

// The bill as a save before left it, when its header stands and every listed line is saved
// under it: that save went through and its answer was lost on the way. None otherwise.
std::optional<SaveResult> savedBefore(db::Db& db, const SaveRequest& req, const QString& saleid,
                                      qsizetype listed, const QString& filter,
                                      const db::Params& lp) {
    const QList<QVariantMap> header =
        db.select(QStringLiteral("SELECT memno, memcode FROM tbl_salevou WHERE saleid = :s"),
                  {{"s", saleid}});
    if (header.isEmpty())
        return std::nullopt;
    db::Params sp = lp;
    sp.insert("y", kYes);
    SaveResult r;
    r.lines = db.select(QStringLiteral("SELECT * FROM tbl_salevoumx WHERE saleid = :s AND "
                                       "ynsave = :y AND ") +
                            filter + QStringLiteral(" ORDER BY lsid"),
                        sp);
    if (r.lines.size() != listed)
        return std::nullopt;
    r.verdict = SaveVerdict::Saved;
    r.savedBefore = true;
    r.memno = header.first().value("memno").toString();
    r.memcode = header.first().value("memcode").toString();
    r.cardPaid = cardPaidWorth(r.lines).rounded(2);
    if (!noCard(req.cardid))
        r.balance = validCardBalance(db, req.cardid);
    return r;
}

SaveResult saveListedLines(db::Db& db, const SaveRequest& req, const QString& saleid,
                           const QStringList& lsids) {
    SaveResult r;
    db::Params lp{{"s", saleid}, {"n", kNo}};
    const QString filter =
        lsids.isEmpty() ? QString() : db::inList(QStringLiteral("lsid"), lsids, lp);
    QList<QVariantMap> lines;
    if (!lsids.isEmpty())
        lines = db.select(
            QStringLiteral("SELECT * FROM tbl_salevoumx WHERE saleid = :s AND ynsave = :n AND ") +
                filter + QStringLiteral(" ORDER BY lsid") + db.dialect().forUpdate(),
            lp);
    // Listed lines saved meanwhile: by this bill's save before, whose answer was lost? Then
    // the bill stands, and is not saved twice.
    if (!lsids.isEmpty() && lines.size() != lsids.size())
        if (std::optional<SaveResult> before =
                savedBefore(db, req, saleid, lsids.size(), filter, lp))
            return *before;

    // A bill is one card's (or a walk-in's): a line of another card, or a
    // card-paid line on a bill without a card, would pay from a card the
    // header does not name.
    const QString billCardNo = noCard(req.cardid) ? kNone : req.cardid.trimmed();
    for (const QVariantMap& l : lines) {
        const QString c = l.value("cardid").toString().trimmed();
        const bool cardPaid = l.value("ynsub").toString().trimmed() == kYes;
        if ((!noCard(c) && c != billCardNo) || (cardPaid && (noCard(c) || noCard(billCardNo)))) {
            r.verdict = SaveVerdict::OtherCard;
            return r;
        }
    }

    // The card-paid worth per card: normally the one card of the bill.
    QMap<QString, Money> perCard;
    for (const QVariantMap& l : lines)
        if (l.value("ynsub").toString().trimmed() == kYes && !noCard(l.value("cardid").toString()))
            perCard[l.value("cardid").toString().trimmed()] += storedLineWorth(l);
    if (!noCard(req.cardid) && !perCard.contains(req.cardid.trimmed()))
        perCard.insert(req.cardid.trimmed(), Money());
    for (auto it = perCard.begin(); it != perCard.end(); ++it) {
        it.value() = it.value().rounded(2);
        r.cardPaid += it.value();
        const std::optional<Money> bal = validCardBalance(db, it.key());
        if (!bal) {
            r.verdict = SaveVerdict::CardChanged;
            return r;
        }
        if (*bal < it.value()) {
            r.verdict = SaveVerdict::CardShort;
            return r;
        }
    }
    if (lsids.isEmpty()) {
        r.verdict = SaveVerdict::NoLines;
        return r;
    }
    // Every listed line must still be an unsaved line of this bill.
    if (lines.size() != lsids.size()) {
        r.verdict = SaveVerdict::LinesChanged;
        return r;
    }

    // Each voucher use and each held item pays towards one listed cash line,
    // and no line carries more in items and cover than it is worth.
    QMap<QString, Money> coverOf, heldOf;
    for (const VoucherDraw& d : req.vouchers)
        coverOf[d.lsid.trimmed()] += d.covered;
    for (const Entry& e : req.items) {
        if (e.qkmoney <= Money()) {
            r.verdict = SaveVerdict::LinesChanged;
            return r;
        }
        heldOf[e.bhno.trimmed()] += e.qkmoney;
    }
    QStringList carrying = coverOf.keys();
    for (const QString& l : heldOf.keys())
        if (!carrying.contains(l))
            carrying << l;
    for (const QString& lsid : carrying) {
        const auto line = std::find_if(lines.cbegin(), lines.cend(), [&](const QVariantMap& l) {
            return l.value("lsid").toString().trimmed() == lsid;
        });
        if (line == lines.cend() || line->value("ynsub").toString().trimmed() == kYes ||
            coverOf.value(lsid) + heldOf.value(lsid) + lineOnAccount(db, lsid, false) >
                storedLineWorth(*line)) {
            r.verdict = SaveVerdict::LinesChanged;
            return r;
        }
    }

    // The bill's member: the one picked in the window, else the first of
    // that name.
    QList<QVariantMap> member;
    const bool picked = !req.billmemno.trimmed().isEmpty();
    if (picked)
        member = db.select(QStringLiteral("SELECT memno, memcode FROM tbl_member WHERE memno = :m"),
                           {{"m", req.billmemno.trimmed()}});
    const bool pickFound = !member.isEmpty();
    if (member.isEmpty())
        member = db.select(
            QStringLiteral(
                "SELECT memno, memcode FROM tbl_member WHERE memname = :m ORDER BY memno LIMIT 1"),
            {{"m", req.memname.trimmed()}});
    if (!member.isEmpty()) {
        r.memno = member.first().value("memno").toString();
        r.memcode = member.first().value("memcode").toString();
    }
    // A card bill is its holder's: the header names the member the card
    // pays for, never another one picked or found by name.
    if (!noCard(billCardNo)) {
        const QVariant holder =
            db.scalar(QStringLiteral("SELECT memno FROM tbl_cardgrant WHERE cardid = :c"),
                      {{"c", billCardNo}});
        const QString h = holder.toString().trimmed();
        if (holder.isValid() && (req.billmemno.trimmed() != h ||
                                 (!r.memno.trimmed().isEmpty() && r.memno.trimmed() != h))) {
            r.verdict = SaveVerdict::NotCardHolder;
            return r;
        }
    }
    // A voucher pays only a bill of the member who holds it, picked for the
    // bill and named by its header: whatever the window noted, no other
    // member's voucher is drawn.
    for (const VoucherDraw& d : req.vouchers)
        if (!picked || !pickFound || d.memno.trimmed() != r.memno.trimmed()) {
            r.verdict = SaveVerdict::VoucherNotMembers;
            return r;
        }

    // A typed 实收金额: what it leaves out comes off the cash lines, or the
    // save is refused before anything is written.
    if (req.receivedTyped) {
        r.typed = splitTypedTotal(req.received, cardPaidWorth(lines),
                                  cashLinesDue(db, lines, coverOf, heldOf));
        if (r.typed.verdict != TypedVerdict::Carried) {
            r.verdict = r.typed.verdict == TypedVerdict::AboveDue ? SaveVerdict::TypedAboveDue
                                                                  : SaveVerdict::TypedBeyondCash;
            return r;
        }
    }

    // Exactly the rows read become saved: any other count undoes the save.
    db::Params mark = lp;
    mark.insert("y", kYes);
    if (db.execAffected(QStringLiteral("UPDATE tbl_salevoumx SET ynsave = :y WHERE saleid = :s "
                                       "AND ynsave = :n AND ") +
                            filter,
                        mark) != lines.size())
        throw SaveRefusal{SaveVerdict::LinesChanged};

    for (const CashLineDue& off : r.typed.lowered)
        lowerLineCharge(db, lines, off);

    db.insert(QStringLiteral("tbl_salevou"), {{"saleid", saleid},
                                              {"memno", r.memno},
                                              {"memcode", r.memcode},
                                              {"memname", req.memname.trimmed()},
                                              {"saledate", req.today.toString("yyyy-MM-dd")},
                                              {"operno", req.operno},
                                              {"opername", req.opername},
                                              {"ynprint", kNo},
                                              {"ynback", kNo},
                                              {"ssje", req.received.toVariant()},
                                              {"mrormf", req.kindword}});
    // The items held for its cash lines, written now: of the bill's day, its
    // member (whatever name 挂帐 showed then) and its business line.
    for (const Entry& e : req.items) {
        Entry item = e;
        item.bhno = e.bhno.trimmed();
        item.gzNumber = false;
        item.flag = QStringLiteral("1");
        item.sx = QStringLiteral("开单");
        item.fsrq = req.today;
        item.memname = req.memname;
        item.mrormf = req.kindword;
        writeEntry(db, item);
    }
    // The vouchers the bill used, drawn by checked updates.
    if (!req.vouchers.isEmpty() && !drawVouchers(db, saleid, req.vouchers, req.today))
        throw SaveRefusal{SaveVerdict::VoucherSpent};
    // The on-account items raised from its cash lines stand in the bill's
    // business line, as its lines and its voucher cover do (the reports read
    // those by the header): 挂帐 took the line of the item picked then, and a
    // later line of the other business line gave the bill its own.
    QStringList cashLines;
    for (const QVariantMap& l : lines)
        if (l.value("ynsub").toString().trimmed() != kYes)
            cashLines << l.value("lsid").toString().trimmed();
    if (!cashLines.isEmpty())
        for (const char* t : {"tbl_gzqk", "tbl_dingji"}) {
            db::Params ip{{"k", req.kindword.trimmed()}, {"sx", QStringLiteral("开单")}};
            const QString in = db::inList(QStringLiteral("bhno"), cashLines, ip);
            db.exec(QStringLiteral("UPDATE ") + QString::fromLatin1(t) +
                        QStringLiteral(" SET mrormf = :k WHERE flag = '1' AND sx = :sx AND ") + in,
                    ip);
        }
    r.lines = db.select(QStringLiteral("SELECT * FROM tbl_salevoumx WHERE saleid = :s AND ") +
                            filter + QStringLiteral(" ORDER BY lsid"),
                        lp);
    // A card the bill names but does not pay with: its balance as it stands.
    const QString billCard = req.cardid.trimmed();
    if (!noCard(billCard) && perCard.value(billCard).isZero())
        r.balance = validCardBalance(db, billCard);
    // What other tills share comes last, so that each is held only until the
    // commit that follows: the bill's goods, which the header makes leave the
    // stock (a batch another till holds is not waited for: the change waits
    // beside its row), then the card's balance, lowered by a checked update
    // that gives the balance left (a balance spent or a card stopped since
    // the check above refuses the save). A void takes them in the same order.
    stock::applyBill(db, saleid, 1);
    for (auto it = perCard.begin(); it != perCard.end(); ++it) {
        if (it.value().isZero())
            continue;
        Money left;
        if (!lowerCardBalance(db, it.key(), it.value(), &left))
            throw SaveRefusal{validCardBalance(db, it.key()) ? SaveVerdict::CardShort
                                                             : SaveVerdict::CardChanged};
        if (it.key() == billCard)
            r.balance = left;
    }
    r.verdict = SaveVerdict::Saved;
    return r;
}
} // namespace

SaveResult saveBill(db::Db& db, const SaveRequest& req) {
    const QString saleid = req.saleid.trimmed();
    QStringList lsids;
    for (const QString& l : req.lsids)
        if (!l.trimmed().isEmpty())
            lsids << l.trimmed();
    lsids.removeDuplicates();
    try {
        return db::unitOfWork(db, [&] { return saveListedLines(db, req, saleid, lsids); });
    } catch (const SaveRefusal& f) {
        SaveResult r;
        r.verdict = f.verdict;
        return r;
    } catch (const db::DbError& e) {
        if (e.kind() != db::DbError::Kind::OutcomeUnknown)
            throw;
        throw e.withMessage(db::outcomeUnknownText(QStringLiteral("开单号 %1 的单据").arg(saleid),
                                                   QStringLiteral("开单打印")));
    }
}

} // namespace billing
