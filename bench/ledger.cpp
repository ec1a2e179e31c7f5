// The ledger: a seeded random sequence of the front desk's money actions through the rule
// functions, kept in the sequence's own account and checked against the books afterwards.
#include "bench/ledger.h"
#include "bench/ledger_account.h"

#include <QDate>
#include <QSet>
#include <optional>
#include <vector>

#include "common/base/flag_words.h"
#include "common/base/money.h"
#include "common/base/money_round.h"
#include "common/db/unit_of_work.h"
#include "db/numbering.h"
#include "db/stock_balance.h"
#include "frontdesk/billing/bill_void.h"
#include "frontdesk/billing/billing_cardsale.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_save.h"
#include "frontdesk/billing/line_cover.h"
#include "frontdesk/billing/on_account.h"
#include "frontdesk/billing/vouchers.h"
#include "frontdesk/cards/card_services.h"
#include "frontdesk/reports/cash_income.h"
#include "frontdesk/reports/profit_turnover.h"
#include "frontdesk/reports/revenue_report.h"

namespace ledger {

using namespace detail;

namespace detail {

QString Sequence::number(const QString& prefix) {
    const numbering::Reserved r = numbering::reserve(db_, kShop, prefix, now());
    if (r.error != numbering::Error::None)
        odd(QStringLiteral("no %1 number").arg(prefix));
    return r.number;
}

// The newest entry of a number: the one just written.
qint64 Sequence::entryId(const QString& bhno) {
    return db_.scalar(QStringLiteral("SELECT MAX(id) FROM tbl_gzqk WHERE bhno = :b"), {{"b", bhno}})
        .toLongLong();
}

Card* Sequence::cardOf(const QString& cardid) {
    for (Card& c : cards_)
        if (c.cardid == cardid)
            return &c;
    return nullptr;
}

void Sequence::prepare() {
    db_.insert("tbl_card", {{"cardkind", QStringLiteral("金额卡")},
                            {"cardname", kKind},
                            {"cardmoney", "300"},
                            {"limup", "100000"},
                            {"limdown", "0.1"},
                            {"ynvolid", kYes}});
    for (int i = 0; i < kMembers; ++i)
        db_.insert("tbl_member", {{"memno", ledgerMemberNo(i)},
                                  {"memname", ledgerMemberName(i)},
                                  {"memcode", ledgerMemberNo(i)}});
    billing::addVoucherKind(db_, "YD1", QStringLiteral("十元券"), billing::kOneTime,
                            kOneTimeValue.toString(0), QDate(2099, 12, 31));
    billing::addVoucherKind(db_, "YD2", QStringLiteral("减五十"), billing::kReducing,
                            kReducingFace.toString(0), QDate(2099, 12, 31));
    // One goods of each line with three batches the bills sell from, each
    // come in by a receipt of its own.
    db::unitOfWork(db_, [&] {
        for (int b = 0; b < 3; ++b)
            db_.insert("new_instore", {{"instore_id", QStringLiteral("YR%1").arg(b + 1)},
                                       {"instore_date", QStringLiteral("2026-11-01")}});
        for (int l = 0; l < 2; ++l) {
            const QString id = QString::fromLatin1(kGoods[l].id);
            db_.insert("tbl_goods", {{"goods_id", id},
                                     {"goods_code", id.toLower()},
                                     {"goods_name", QString::fromUtf8(kGoods[l].name)},
                                     {"goods_kind", kLineNames[l]},
                                     {"goods_price", "20"},
                                     {"goods_sale", "35"}});
            for (int i = 0; i < 3; ++i) {
                const LedgerBatch& b = kBatches[l][i];
                db_.insert("new_goods", {{"voucher_id", QStringLiteral("YR%1").arg(i + 1)},
                                         {"voucher_kind", QStringLiteral("3")},
                                         {"goods_id", id},
                                         {"goods_code", id.toLower()},
                                         {"goods_name", QString::fromUtf8(kGoods[l].name)},
                                         {"goods_kind", kLineNames[l]},
                                         {"goods_num", 1000000},
                                         {"goods_price", QString::fromLatin1(b.price)},
                                         {"goods_sale", "35"},
                                         {"goods_date", QString::fromLatin1(b.date)},
                                         {"goods_yxdate", kGoodsYxdate},
                                         {"warehouse", kWarehouse}});
            }
        }
        stock::rebuild(db_);
    });
}

void Sequence::step(int n) {
    step_ = n;
    try {
        if (chance(0.1)) {
            closeDay();
            day_ = day_.addDays(1);
        }
        const int a = pick(100);
        if (cards_.size() < 2 || (a < 6 && int(cards_.size()) < kMaxCards))
            sellCard();
        else if (a < 40)
            bill();
        else if (a < 50)
            recharge();
        else if (a < 54)
            deleteRecharge();
        else if (a < 62)
            voidLine();
        else if (a < 67)
            settle();
        else if (a < 72)
            deposit();
        else if (a < 75)
            voidDeposit();
        else if (a < 80)
            issueVouchers();
        else if (a < 84)
            refund();
        else if (a < 88)
            deleteRefund();
        else if (a < 92)
            transfer();
        else
            bill();
    } catch (const db::DbError& e) {
        odd(QStringLiteral("a rule threw: ") + e.message());
    }
}

void Sequence::sellCard() {
    const int i = int(cards_.size());
    billing::CardSaleRequest q;
    const int holder = pick(kMembers);
    const int line = pick(2);
    q.memno = ledgerMemberNo(holder);
    q.memname = ledgerMemberName(holder);
    q.memcode = ledgerMemberNo(holder);
    q.cardname = kKind;
    q.cardid = QStringLiteral("YK%1").arg(i + 1);
    q.password = QStringLiteral("123");
    q.voldate = QDate(2099, 12, 31);
    q.surmoney = cents(10000 + pick(400000));
    q.cardmoney = tenths(3000);
    q.sellmoney = cents(5000 + pick(300000));
    // Now and then a card deposit, taken with the sale.
    q.cardyj = chance(0.6) ? cents(500 + pick(5000)) : Money();
    q.limdown = Money();
    q.sellname = kSellers[pick(2)];
    q.operno = q.opername = QStringLiteral("账");
    q.mrormf = kLineNames[line];
    q.shopcode = kShop;
    q.now = now();
    std::optional<Item> item;
    if (chance(0.4)) {
        billing::Entry e;
        e.qkmoney = cents(1 + pick(int(q.sellmoney.units() / 100)));
        e.flag = QStringLiteral("1");
        e.sx = kBill;
        e.memname = q.memname;
        e.proname = kKind;
        e.prokind = QStringLiteral("售卡");
        e.mrormf = q.mrormf;
        e.fsrq = day_;
        q.item = e;
        item = Item{0, q.cardid, day_, line, e.qkmoney, {}, false};
    }
    const billing::CardSaleResult r = billing::sellCard(db_, q);
    if (r.verdict != billing::CardSaleVerdict::Sold)
        return odd(QStringLiteral("card sale refused: ") + billing::cardSaleMessage(r.verdict));
    cards_.push_back({q.cardid, holder, line, q.sellname, q.surmoney, q.cardyj, false});
    cardSales_.push_back({q.cardid, q.sellname, day_, line, q.sellmoney, q.cardyj});
    if (q.cardyj > Money())
        ++cardDeposits_;
    if (item) {
        item->id = entryId(q.cardid);
        items_.push_back(*item);
    }
    ++actions_;
}

void Sequence::recharge() {
    Card& c = cards_[size_t(pick(int(cards_.size())))];
    if (c.refunded)
        return;
    const QVariantMap row =
        db_.select(QStringLiteral("SELECT * FROM tbl_cardgrant WHERE cardid = :c"),
                   {{"c", c.cardid}})
            .value(0);
    cards::RechargeRequest q;
    q.check = {cards::Verdict::Accepted, row};
    q.lsid = number(QStringLiteral("cz"));
    q.memno = ledgerMemberNo(c.holder);
    q.memname = ledgerMemberName(c.holder);
    q.memcode = ledgerMemberNo(c.holder);
    q.cardid = c.cardid;
    q.password = QStringLiteral("123");
    q.cardname = kKind;
    const Money fill = cents(1000 + pick(200000));
    const Money get = chance(0.3) ? fill - cents(pick(1000)) : fill;
    q.fillmoney = fill.toString(2);
    q.getmoney = get.toString(2);
    q.mrsname = kStaff[pick(2)];
    q.operno = q.opername = QStringLiteral("账");
    q.filldate = day_;
    const cards::RechargeResult r = cards::saveRecharge(db_, q);
    if (r.verdict != cards::RechargeVerdict::Saved)
        return odd(QStringLiteral("recharge refused: ") + cards::rechargeMessage(r));
    recharges_.insert(q.lsid, {c.cardid, q.mrsname, day_, c.line, fill, get});
    c.balance += fill;
    ++actions_;
}

void Sequence::deleteRecharge() {
    if (recharges_.isEmpty())
        return;
    const QString lsid = recharges_.keys().value(pick(int(recharges_.size())));
    const Recharge f = recharges_.value(lsid);
    Card* c = cardOf(f.cardid);
    // A refunded card's balance was paid out; one short of the amount keeps it.
    const cards::DeleteRechargeVerdict want = c->refunded ? cards::DeleteRechargeVerdict::Refunded
                                              : c->balance < f.fill
                                                  ? cards::DeleteRechargeVerdict::NotCovered
                                                  : cards::DeleteRechargeVerdict::Deleted;
    const cards::DeleteRechargeResult r = cards::deleteRecharge(db_, lsid);
    if (r.verdict != want)
        return odd(QStringLiteral("recharge %1's delete: verdict %2, the account says %3")
                       .arg(lsid)
                       .arg(int(r.verdict))
                       .arg(int(want)));
    if (r.verdict != cards::DeleteRechargeVerdict::Deleted)
        return;
    // The recharge is undone as a mistaken entry: its day no longer counts it.
    recharges_.remove(lsid);
    amended_ << f.day;
    c->balance -= f.fill;
    ++actions_;
}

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

void Sequence::settle() {
    std::vector<Item*> open;
    for (Item& it : items_)
        if (!it.closed)
            open.push_back(&it);
    if (open.empty())
        return;
    Item& it = *open[size_t(pick(int(open.size())))];
    if (billing::settleEntry(db_, it.id, day_) != billing::CloseVerdict::Closed)
        return odd(QStringLiteral("settle of item %1 refused").arg(it.id));
    it.closed = day_;
    ++actions_;
}

void Sequence::deposit() {
    billing::Entry e;
    e.bhno = number(QStringLiteral("GZ")); // the number 预交定金 shows
    e.gzNumber = true;
    e.qkmoney = cents(1000 + pick(300000));
    e.flag = QStringLiteral("0");
    e.sx = QStringLiteral("定金");
    e.memname = ledgerMemberName(pick(kMembers));
    const int line = pick(2);
    e.proname = QString::fromUtf8(kServices[line][pick(2)].name);
    e.mrormf = kLineNames[line];
    e.prokind = QStringLiteral("服务");
    e.fsrq = day_;
    const billing::EntrySaved s = billing::saveEntry(db_, e, kShop, now());
    deposits_.push_back({entryId(s.bhno), e.proname, day_, line, e.qkmoney, {}});
    ++actions_;
}

void Sequence::voidDeposit() {
    std::vector<Deposit*> open;
    for (Deposit& d : deposits_)
        if (!d.voided)
            open.push_back(&d);
    if (open.empty())
        return;
    Deposit& d = *open[size_t(pick(int(open.size())))];
    if (billing::voidDeposit(db_, d.id, day_) != billing::CloseVerdict::Closed)
        return odd(QStringLiteral("deposit void refused"));
    d.voided = day_;
    ++actions_;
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
    if (b.back != took)
        odd(QStringLiteral("the voids of every cash line of bill %1 hand back %2, it took %3")
                .arg(saleid, b.back.toString(2), took.toString(2)));
}

void Sequence::issueVouchers() {
    billing::IssueRequest r;
    r.memno = ledgerMemberNo(pick(kMembers));
    r.memcode = r.memno;
    const bool reducing = chance(0.5);
    r.d_no = reducing ? QStringLiteral("YD2") : QStringLiteral("YD1");
    r.count = QString::number(reducing ? 1 : 1 + pick(4));
    r.today = day_;
    Vouchers& held = vouchers_[r.memno];
    // A member holds one row a code: a second issue of it is refused.
    const bool holds = reducing ? held.hasReducing : held.hasOneTime;
    const billing::IssueVerdict v = billing::issueVouchers(db_, r);
    if (v == billing::IssueVerdict::Issued) {
        if (holds)
            odd(QStringLiteral("voucher %1 issued twice to %2").arg(r.d_no, r.memno));
        if (reducing) {
            held.hasReducing = true;
            held.reducing = kReducingFace;
        } else {
            held.hasOneTime = true;
            held.oneTime += r.count.toInt();
        }
        ++actions_;
    } else if (v != billing::IssueVerdict::Duplicate || !holds) {
        odd(QStringLiteral("issue of %1 to %2 refused: ").arg(r.d_no, r.memno) +
            billing::issueMessage(v));
    }
}

void Sequence::refund() {
    Card& c = cards_[size_t(pick(int(cards_.size())))];
    if (c.refunded)
        return;
    const QVariantMap row =
        db_.select(QStringLiteral("SELECT * FROM tbl_cardgrant WHERE cardid = :c"),
                   {{"c", c.cardid}})
            .value(0);
    const cards::RefundResult r = cards::refundCard(
        db_, {cards::Verdict::Accepted, row}, QStringLiteral("账"), QStringLiteral("账"), day_);
    if (r.verdict != cards::RefundVerdict::Refunded)
        return odd(QStringLiteral("refund of %1 refused").arg(c.cardid));
    // The drawer pays back the balance the account holds.
    const Money written = money(db_.scalar(
        QStringLiteral("SELECT surmoney FROM tbl_backcard WHERE cardid = :c"), {{"c", c.cardid}}));
    if (written != c.balance)
        odd(QStringLiteral("refund of %1 pays %2, the card holds %3")
                .arg(c.cardid, written.toString(2), c.balance.toString(2)));
    c.refunded = true;
    if (c.deposit > Money())
        ++depositRefunds_;
    refunds_.insert(c.cardid, {c.cardid, c.seller, day_, c.line, c.balance, c.deposit});
    ++actions_;
}

void Sequence::deleteRefund() {
    if (refunds_.isEmpty())
        return;
    const QString cardid = refunds_.keys().value(pick(int(refunds_.size())));
    if (!cards::deleteRefund(db_, cardid))
        return odd(QStringLiteral("refund row of %1 gone").arg(cardid));
    // The refund undone as a mistaken entry: the balance stays on the card.
    amended_ << refunds_.value(cardid).day;
    refunds_.remove(cardid);
    cardOf(cardid)->refunded = false;
    if (cards::enableCard(db_, cardid) != cards::EnableVerdict::Enabled)
        odd(QStringLiteral("card %1 not enabled").arg(cardid));
    ++actions_;
}

void Sequence::transfer() {
    Card& c = cards_[size_t(pick(int(cards_.size())))];
    const int to = pick(kMembers);
    const Money balance = chance(0.5) ? c.balance : cents(pick(300000));
    cards::TransferRequest r;
    r.memcode = ledgerMemberNo(c.holder);
    r.cardid = c.cardid;
    r.newCardname = kKind;
    r.pickedBalance = c.balance;
    r.balanceText = balance.toString(2);
    r.typedHolder = ledgerMemberName(to);
    r.pickedHolder =
        cards::TransferHolder{ledgerMemberNo(to), ledgerMemberNo(to), ledgerMemberName(to)};
    r.operno = r.opername = QStringLiteral("账");
    r.now = now();
    if (cards::transferCard(db_, r) != cards::TransferVerdict::Transferred)
        return odd(QStringLiteral("transfer of %1 refused").arg(c.cardid));
    c.holder = to;
    c.balance = balance;
    ++actions_;
}

void Sequence::closeDay() {
    QStringList shown;
    checkRange(db_, *this, day_, day_, broken_, &shown);
    printed_.insert(day_, shown);
}

} // namespace detail

Run run(db::Db& db, std::uint32_t seed, int steps) {
    Run r;
    r.seed = seed;
    r.steps = steps;
    Sequence s(db, seed);
    try {
        s.prepare();
        for (int i = 1; i <= steps; ++i)
            s.step(i);
    } catch (const db::DbError& e) {
        s.broken() << QStringLiteral("the sequence stopped: ") + e.message();
    }
    r.actions = s.actions();
    r.typed = s.typedTotals();
    r.exhausted = s.typedExhausted();
    r.cardDeposits = s.cardDeposits();
    r.depositRefunds = s.depositRefunds();
    r.broken = s.broken();
    try {
        checkCards(db, s.cards(), r.broken);
        checkLines(db, s.withdrawn(), r.broken);
        checkWorths(db, s, r.broken);
        checkVouchers(db, s.vouchers(), r.broken);
        checkBills(db, s.received(), r.broken);
        // Every day again after all that came later: each against the
        // account, and as first printed (unless a mistaken entry of the day
        // was deleted since).
        for (QDate d = kFirstDay; d <= s.lastDay(); d = d.addDays(1)) {
            QStringList shown;
            checkRange(db, s, d, d, r.broken, &shown);
            ++r.days;
            const QStringList first = s.printed().value(d);
            if (first.isEmpty() || s.amended().contains(d))
                continue;
            for (qsizetype i = 0; i < shown.size() && i < first.size(); ++i)
                if (shown[i] != first[i])
                    r.broken << QStringLiteral("%1: %2 first printed %3, now %4")
                                    .arg(d.toString(Qt::ISODate), first[i].section('\t', 0, 0),
                                         first[i].section('\t', 1), shown[i].section('\t', 1));
        }
        checkRange(db, s, kFirstDay, s.lastDay(), r.broken);
    } catch (const db::DbError& e) {
        r.broken << QStringLiteral("the check failed: ") + e.message();
    }
    // A figure wrong when its day ended and still wrong at the end is named once.
    r.broken.removeDuplicates();
    return r;
}

QStringList report(const Run& r) {
    QStringList out;
    for (const QString& b : r.broken)
        out << QStringLiteral("seed %1, steps %2: %3").arg(r.seed).arg(r.steps).arg(b);
    return out;
}

} // namespace ledger
