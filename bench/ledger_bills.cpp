// The ledger's bills: lines entered with their items and vouchers, a typed received total and
// the split the save made of it checked by what any sound split holds, the save, and the voids.
#include "bench/ledger_account.h"

#include <QSet>
#include <algorithm>

#include "common/base/flag_words.h"
#include "common/base/money.h"
#include "frontdesk/billing/bill_void.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_save.h"
#include "frontdesk/billing/on_account.h"
#include "frontdesk/billing/vouchers.h"

namespace ledger::detail {

// The sequence's own voucher rule: a reducing voucher covers what is left of
// it up to the due amount; one-time vouchers cover 10 each, as many as the
// due amount needs, up to the count chosen. The rule function must agree.
void Sequence::useVoucher(Entering& l, int member, QList<billing::VoucherDraw>& uses,
                          QSet<QString>& codesUsed) {
    const Money due = l.due();
    if (due <= Money())
        return;
    Vouchers& held = vouchers_[ledgerMemberNo(member)];
    // The window counts a bill's uses of a code together: one use a code.
    const bool oneTime = held.oneTime > 0 && !codesUsed.contains(QStringLiteral("YD1")) &&
                         (!held.hasReducing || chance(0.5));
    const bool reducing = !oneTime && held.hasReducing && held.reducing > Money() &&
                          !codesUsed.contains(QStringLiteral("YD2"));
    if (!oneTime && !reducing)
        return;
    billing::VoucherDraw d;
    int count = 1;
    if (oneTime) {
        count = 1 + pick(held.oneTime);
        const long long needed = (due.units() + kOneTimeValue.units() - 1) / kOneTimeValue.units();
        d.num = int(std::min<long long>(count, needed));
        d.covered = std::min(Money::fromUnits(kOneTimeValue.units() * d.num), due);
        d.d_no = QStringLiteral("YD1");
        d.d_kind = billing::kOneTime;
        d.d_money = kOneTimeValue;
    } else {
        d.num = 1;
        d.covered = std::min(held.reducing, due);
        d.d_no = QStringLiteral("YD2");
        d.d_kind = billing::kReducing;
        d.d_money = held.reducing;
    }
    const billing::VoucherUse rule =
        billing::useVouchers({d.d_kind, d.d_money, oneTime ? held.oneTime : 1}, count, due);
    if (rule.verdict != billing::UseVerdict::Used || rule.covered != d.covered ||
        rule.taken != d.num)
        odd(QStringLiteral("voucher %1 on %2 due: the rule covers %3 with %4, the account %5 "
                           "with %6")
                .arg(d.d_no, due.toString(1), rule.covered.toString(1))
                .arg(rule.taken)
                .arg(d.covered.toString(1))
                .arg(d.num));
    d.memno = ledgerMemberNo(member);
    d.memname = ledgerMemberName(member);
    d.proname = l.item;
    d.saledate = day_;
    d.lsid = l.lsid;
    uses.append(d);
    codesUsed << d.d_no;
    l.cover += d.covered;
}

// A received total typed below the bill's due by an amount the sequence
// draws (in cents, up to what the cash lines still have to pay): `received`
// loses it, and the save splits it over the cash lines. Now and then, on a
// bill of four cash lines or more, the discount is all but the whole due, so
// that lines must give up all they had to pay and the cents of the rounding
// have nowhere to go but the lines that can still take them. Nothing when no
// cash is left to pay.
Money Sequence::typeReceived(const QList<Entering>& lines, Money& received) {
    Money cashDue;
    int cashLines = 0;
    for (const Entering& e : lines)
        if (!e.cardPaid && e.due() > Money()) {
            cashDue += e.due();
            ++cashLines;
        }
    if (cashDue.isZero())
        return {};
    Money off = cents(1 + pick(int(cashDue.units() / 100)));
    if (cashLines >= 4 && chance(0.8))
        off = std::max(cents(1), cashDue - cents(pick(4)));
    received -= off;
    ++typed_;
    return off;
}

// What any sound split of a typed discount holds, whatever its rule: no line
// loses more than it still had to pay (its worth less its items and cover),
// none gains, no card-paid line loses anything, and the shares add up to the
// discount to the cent. The bill then charged each cash line its worth less
// its share, which the account takes from the saved line.
void Sequence::checkSplit(const QString& saleid, QList<Entering>& lines, const Money& off) {
    QMap<QString, Money> saved;
    for (const QVariantMap& l :
         db_.select(QStringLiteral("SELECT lsid, ROUND(CAST(salemoney * salenum * kwdiscount AS "
                                   "NUMERIC), 4) AS worth FROM tbl_salevoumx WHERE saleid = :s"),
                    {{"s", saleid}}))
        saved.insert(l.value("lsid").toString().trimmed(), money(l.value("worth")));
    Money shares;
    bool exhausted = false;
    for (Entering& e : lines) {
        if (!saved.contains(e.lsid)) {
            odd(QStringLiteral("bill %1 saved without its line %2").arg(saleid, e.lsid));
            continue;
        }
        const Money share = e.worth - saved.value(e.lsid);
        shares += share;
        if (e.cardPaid) {
            if (!share.isZero())
                odd(QStringLiteral("bill %1: card-paid line %2 lowered by %3 of a typed discount")
                        .arg(saleid, e.lsid, share.toString(4)));
            continue;
        }
        if (share < Money() || share > e.due())
            odd(QStringLiteral("bill %1: line %2 lowered by %3 of a typed discount of %4, it had "
                               "%5 to pay")
                    .arg(saleid, e.lsid, share.toString(4), off.toString(2), e.due().toString(2)));
        if (!e.due().isZero() && share == e.due())
            exhausted = true;
        e.worth = saved.value(e.lsid);
    }
    if (shares != off)
        odd(QStringLiteral("bill %1: a typed discount of %2 came off its lines as %3")
                .arg(saleid, off.toString(2), shares.toString(4)));
    if (exhausted)
        ++exhausted_;
}

void Sequence::bill() {
    const QString saleid = number(QStringLiteral("kd"));
    int member = pick(kMembers);
    QString cardid = kNone;
    if (chance(0.6)) {
        const Card& c = cards_[size_t(pick(int(cards_.size())))];
        if (!c.refunded) {
            cardid = c.cardid;
            member = c.holder;
        }
    }
    QList<Entering> lines;
    QList<billing::VoucherDraw> uses;
    QSet<QString> codesUsed;
    // Most bills are of one business line; now and then one holds lines of
    // both. The bill takes the business line of the item picked last, as the
    // window's header does; so do its items and its cover, whatever their
    // own line.
    const bool mixed = chance(0.3);
    int kindword = pick(2);
    const int n = chance(0.15) ? 4 + pick(2) : 1 + pick(3);
    for (int i = 0; i < n; ++i) {
        if (mixed)
            kindword = pick(2);
        const int line = kindword;
        billing::BillLine l;
        l.saleid = saleid;
        l.lsid = number(QStringLiteral("ls"));
        const bool goods = chance(0.3);
        const LedgerItem it = goods ? kGoods[line] : kServices[line][pick(2)];
        l.prokind = goods ? QStringLiteral("货品") : QStringLiteral("服务");
        l.proid = QString::fromLatin1(it.id);
        l.proname = QString::fromUtf8(it.name);
        l.procode = l.proid.toLower();
        l.salenum = 1 + pick(2);
        // Prices with cents, as the price lists have them (277.50, 383.35);
        // now and then a line at a card's or a cashier's factor, priced in
        // tenths so that its worth stays in cents; on a long bill now and
        // then a last line of a few cents, less than an even or a
        // proportional share of a typed discount.
        if (i == n - 1 && n >= 4 && chance(0.8)) {
            l.kwdiscount = 1;
            l.salemoney = cents(1 + pick(99));
            l.salenum = 1;
        } else if (chance(0.3)) {
            static const double factors[] = {0.5, 0.8, 0.9};
            l.kwdiscount = factors[pick(3)];
            l.salemoney = tenths(50 + pick(1500));
        } else {
            l.kwdiscount = 1;
            l.salemoney = cents(5000 + pick(150000));
        }
        l.kw = QString::number(l.kwdiscount, 'f', 2);
        l.cardname = cardid == kNone ? kNone : kKind;
        l.cardid = cardid;
        l.ynsub = cardid != kNone && chance(0.6) ? kYes : kNo;
        l.ynpoint = kNo;
        l.mrsno = QStringLiteral("YE1");
        l.mrsname = kStaff[pick(2)];
        l.mrstc = l.zltc = QStringLiteral("0");
        // A goods line sells from a batch the sequence picks, at its cost.
        Money cost;
        if (goods) {
            const LedgerBatch& b = kBatches[line][pick(3)];
            billing::StockPick s;
            s.kind = kLineNames[line];
            s.date = QString::fromLatin1(b.date);
            s.yxdate = kGoodsYxdate;
            s.warehouse = kWarehouse;
            s.price = Money::fromString(QString::fromLatin1(b.price));
            l.stock = s;
            cost = s.price.times(l.salenum);
        }
        if (billing::commitLine(db_, l) != billing::CommitVerdict::Committed)
            return odd(QStringLiteral("line not committed"));
        Entering e;
        e.lsid = l.lsid;
        e.staff = l.mrsname;
        e.item = l.proname;
        e.line = line;
        e.goods = goods;
        e.cardPaid = l.ynsub == kYes;
        e.cost = cost;
        // The worth as the sequence priced it: whole cents at these factors.
        e.worth = Money::fromUnits(
            std::llround(double(l.salemoney.units() * l.salenum) * l.kwdiscount / 100) * 100);
        lines.append(e);
        // 挂帐 and 代金卷 act for the newest line with cash still to pay.
        Entering* target = nullptr;
        for (Entering& x : lines)
            if (x.due() > Money())
                target = &x;
        if (target && chance(0.35)) {
            billing::Entry en;
            en.bhno = target->lsid;
            en.qkmoney = cents(1 + pick(int(target->due().units() / 100)));
            en.flag = QStringLiteral("1");
            en.sx = kBill;
            en.memname = ledgerMemberName(member);
            en.proname = target->item;
            // 挂帐 offers the business line of the item picked last; the
            // save puts the item in the bill's.
            en.mrormf = kLineNames[kindword];
            en.prokind = l.prokind;
            en.fsrq = day_;
            billing::saveEntry(db_, en, kShop, now());
            target->items += en.qkmoney;
            target->raised.append(
                {entryId(target->lsid), target->lsid, day_, kindword, en.qkmoney, {}, false});
        }
        if (target && chance(0.3))
            useVoucher(*target, member, uses, codesUsed);
    }
    // Now and then one line taken back before the save: its items and uses
    // go (the bill keeps the business line of the item picked last).
    if (lines.size() > 1 && chance(0.3)) {
        const Entering gone = lines.takeAt(pick(int(lines.size())));
        if (!billing::withdrawLine(db_, gone.lsid).found)
            return odd(QStringLiteral("line %1 not withdrawn").arg(gone.lsid));
        uses.removeIf([&](const billing::VoucherDraw& d) { return d.lsid == gone.lsid; });
        codesUsed.clear();
        for (const billing::VoucherDraw& d : uses)
            codesUsed << d.d_no;
        withdrawn_ << gone.lsid;
    }
    // The bill's 实收金额: every line's worth less the items and cover of its
    // cash lines; the cash it takes is that less what the card pays.
    Money cardWorth, received;
    for (const Entering& e : lines) {
        if (e.cardPaid)
            cardWorth += e.worth;
        received += e.cardPaid ? e.worth : e.due();
    }
    // Now and then the cashier types a lower 实收金额: a discount on the cash
    // lines, taken off each in proportion to what it still has to pay, in
    // cents, the last of them taking the rest, as if each line's own 实收金额
    // had been typed so. The drawer takes the typed figure less the card's part.
    const Money off =
        chance(lines.size() >= 4 ? 0.6 : 0.25) ? typeReceived(lines, received) : Money();
    const bool typed = !off.isZero();
    billing::SaveRequest r;
    r.saleid = saleid;
    for (const Entering& e : lines)
        r.lsids << e.lsid;
    r.memname = ledgerMemberName(member);
    r.billmemno = ledgerMemberNo(member);
    r.cardid = cardid;
    r.kindword = kLineNames[kindword];
    r.received = received;
    r.receivedTyped = typed;
    r.operno = r.opername = QStringLiteral("账");
    r.today = day_;
    r.vouchers = uses;
    Card* card = cardid == kNone ? nullptr : cardOf(cardid);
    const bool short_ = card && card->balance < cardWorth;
    // Now and then the till notes another member's voucher for the bill: the
    // save refuses it and writes nothing (the save below then draws the
    // account's uses from vouchers that were never touched).
    if (!uses.isEmpty() && !short_ && chance(0.1)) {
        billing::SaveRequest other = r;
        other.vouchers.last().memno = ledgerMemberNo((member + 1 + pick(kMembers - 1)) % kMembers);
        const billing::SaveResult res = billing::saveBill(db_, other);
        if (res.verdict != billing::SaveVerdict::VoucherNotMembers)
            odd(QStringLiteral("bill %1 with another member's voucher: ").arg(saleid) +
                (res.verdict == billing::SaveVerdict::Saved ? QStringLiteral("saved")
                                                            : billing::saveMessage(res.verdict)));
        if (res.verdict == billing::SaveVerdict::Saved)
            return;
    }
    const billing::SaveResult res = billing::saveBill(db_, r);
    if (res.verdict == billing::SaveVerdict::Saved) {
        if (short_)
            odd(QStringLiteral("bill %1 saved with %2 on card %3 holding %4")
                    .arg(saleid, cardWorth.toString(2), cardid, card->balance.toString(2)));
        QList<Money> priced;
        for (const Entering& e : lines)
            priced << e.worth;
        if (typed)
            checkSplit(saleid, lines, off);
        BillCash& taken = bills_[saleid];
        taken.taken = received - cardWorth;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const Entering& e = lines[i];
            if (e.cardPaid) {
                cardLines_.push_back(
                    {e.lsid, cardid, e.staff, day_, kindword, e.worth, e.cost, {}});
                continue;
            }
            taken.lines << e.lsid;
            cashLines_.push_back({e.lsid,
                                  saleid,
                                  e.staff,
                                  e.item,
                                  day_,
                                  kindword,
                                  e.goods,
                                  e.worth,
                                  e.cover,
                                  priced[i],
                                  e.cost,
                                  {}});
            for (Item it : e.raised) {
                it.line = kindword; // the bill's, as saved
                items_.push_back(it);
            }
        }
        if (card)
            card->balance -= cardWorth;
        Vouchers& held = vouchers_[ledgerMemberNo(member)];
        for (const billing::VoucherDraw& d : uses) {
            if (d.d_kind == billing::kOneTime)
                held.oneTime -= d.num;
            else
                held.reducing -= d.covered;
        }
        received_.insert(saleid, received);
        ++actions_;
        return;
    }
    if (res.verdict != billing::SaveVerdict::CardShort || !short_)
        return odd(QStringLiteral("bill %1 refused: ").arg(saleid) +
                   billing::saveMessage(res.verdict));
    // The card ran short: the cashier takes every line back.
    for (const Entering& e : lines) {
        billing::withdrawLine(db_, e.lsid);
        withdrawn_ << e.lsid;
    }
}

void Sequence::voidLine() {
    std::vector<std::pair<bool, size_t>> standing; // card-paid, index
    for (size_t i = 0; i < cashLines_.size(); ++i)
        if (!cashLines_[i].voided)
            standing.push_back({false, i});
    for (size_t i = 0; i < cardLines_.size(); ++i)
        if (!cardLines_[i].voided)
            standing.push_back({true, i});
    if (standing.empty())
        return;
    const auto [cardPaid, i] = standing[size_t(pick(int(standing.size())))];
    const QString lsid = cardPaid ? cardLines_[i].lsid : cashLines_[i].lsid;
    Card* card = cardPaid ? cardOf(cardLines_[i].cardid) : nullptr;
    const billing::VoidResult r = billing::voidLine(
        db_, lsid, cardPaid ? billing::VoidMode::Card : billing::VoidMode::Cash, now());
    if (card && card->refunded) {
        // A refunded card takes no credit until it is enabled again.
        if (r.verdict != billing::VoidVerdict::CardStopped)
            odd(QStringLiteral("void of %1 on refunded card %2 not refused")
                    .arg(lsid, card->cardid));
        return;
    }
    if (r.verdict != billing::VoidVerdict::Voided)
        return odd(QStringLiteral("void of %1 refused: ").arg(lsid) +
                   billing::voidMessage(r.verdict));
    if (cardPaid) {
        CardLine& l = cardLines_[i];
        if (r.back != l.worth)
            odd(QStringLiteral("void of card line %1 credits %2, its worth is %3")
                    .arg(lsid, r.back.toString(2), l.worth.toString(2)));
        l.voided = day_;
        card->balance += l.worth;
    } else {
        // In cash the drawer hands back what was paid for the line in cash:
        // its worth less its cover and the items still open, which the void
        // cancels.
        CashLine& l = cashLines_[i];
        Money open;
        for (Item& it : items_)
            if (it.bhno == lsid && !it.closed) {
                open += it.amount;
                it.closed = day_;
                it.byVoid = true;
            }
        const Money back = l.worth - l.cover - open;
        if (r.back != back || r.settled != open)
            odd(QStringLiteral("void of %1 hands back %2 and cancels %3, the account says %4 and "
                               "%5")
                    .arg(lsid, r.back.toString(2), r.settled.toString(2), back.toString(2),
                         open.toString(2)));
        // Whatever the split of a typed discount, a void hands back no more
        // than the line had to pay in cash, and nothing below zero.
        if (r.back < Money() || r.back > l.priced - l.cover - open)
            odd(QStringLiteral("void of %1 hands back %2, more than the %3 it had to pay in cash")
                    .arg(lsid, r.back.toString(2), (l.priced - l.cover - open).toString(2)));
        l.voided = day_;
        voidedOfBill(l.saleid, r.back);
    }
    ++actions_;
}

// Once every cash line of a bill is voided, the voids handed back what the
// bill took in cash and what was paid later for its lines' on-account items
// (the items the voids cancelled were never paid).
void Sequence::voidedOfBill(const QString& saleid, const Money& back) {
    if (!bills_.contains(saleid))
        return;
    BillCash& b = bills_[saleid];
    b.back += back;
    Money took = b.taken;
    for (const QString& lsid : b.lines) {
        const auto l = std::find_if(cashLines_.cbegin(), cashLines_.cend(),
                                    [&](const CashLine& c) { return c.lsid == lsid; });
        if (l == cashLines_.cend() || !l->voided)
            return;
        for (const Item& it : items_)
            if (it.bhno == lsid && it.closed && !it.byVoid)
                took += it.amount;
    }
    ++billsVoided_;
    if (b.back != took)
        odd(QStringLiteral("the voids of every cash line of bill %1 hand back %2, it took %3")
                .arg(saleid, b.back.toString(2), took.toString(2)));
}

} // namespace ledger::detail
