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

// Reserves the next number of a prefix for the current time of the sequence. A failure is
// reported, yet the number is returned as it is and the caller goes on.
QString Sequence::number(const QString& prefix) {
    const numbering::Reserved r = numbering::reserve(db_, kShop, prefix, now());
    if (r.error != numbering::Error::None)
        odd(QStringLiteral("no %1 number").arg(prefix));
    return r.number;
}

// The newest entry of a number: the one just written.
qint64 Sequence::entryId(const QString& bhno) {
    // A card sale's debt is filed under the card number and a deposit under its own number, so
    // both find their entry this way. It must be called right after the save, before another entry
    // takes the same number.
    return db_.scalar(QStringLiteral("SELECT MAX(id) FROM tbl_gzqk WHERE bhno = :b"), {{"b", bhno}})
        .toLongLong();
}

// The pointer leads into cards_ and may become invalid when sellCard() adds a card, so use it at
// once. deleteRecharge() and deleteRefund() do not test for null: their card numbers come from
// cards in the list, and no action removes one.
Card* Sequence::cardOf(const QString& cardid) {
    for (Card& c : cards_)
        if (c.cardid == cardid)
            return &c;
    return nullptr;
}

// Lays down what the actions need before the first step: the card kind, the members, two voucher
// kinds and goods with stock. It must run once, ahead of step(). The voucher kinds last until the
// end of 2099, so none expires during a run.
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
        // Receipts YR1 to YR3 are the heads for the goods rows below: batch i of both goods
        // belongs to receipt i + 1.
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
                // A million pieces a batch, so that in a run of ordinary length no sale fails for
                // lack of stock. The batches differ in price and date, which makes the cost of a
                // sale depend on the batch it came from.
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
        // Comes after all the inserts, because the rows were put straight into the table and the
        // balance must take them in.
        stock::rebuild(db_);
    });
}

// Does one random action. An exception from a rule is reported and ends only this step, so the
// sequence goes on with the next. An action that finds nothing to work on simply returns and is
// not counted.
void Sequence::step(int n) {
    step_ = n;
    try {
        // About one step in ten ends the day first. closeDay() reads day_, so it must run before
        // the date moves on.
        if (chance(0.1)) {
            closeDay();
            day_ = day_.addDays(1);
        }
        // Out of 100 draws 42 are bills, 10 recharges, 8 voided lines, 6 card sales, and the rest
        // 3 to 5 each. Until two cards are sold every step sells one, whatever was drawn, so the
        // actions that pick a card always find some. At kMaxCards the share of card sales goes to
        // bills.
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
    // The card number comes from the count of cards sold: the first is YK1. A refused sale adds no
    // card, so the next one tries the same number.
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
    // Balance and price are drawn separately, so a card may hold more or less than was paid for
    // it. cardmoney is 3000 tenths, the 300 yuan that prepare() gave the card kind.
    q.surmoney = cents(10000 + pick(400000));
    q.cardmoney = tenths(3000);
    q.sellmoney = cents(5000 + pick(300000));
    // Six cards in ten with a card deposit.
    q.cardyj = chance(0.6) ? cents(500 + pick(5000)) : Money();
    q.limdown = Money();
    q.sellname = kSellers[pick(2)];
    q.operno = q.opername = QStringLiteral("账");
    q.mrormf = kLineNames[line];
    q.shopcode = kShop;
    q.now = now();
    std::optional<Item> item;
    // Four sales in ten leave a debt, from one cent up to the whole price: a card sold at 50.00
    // can owe 0.01 to 50.00. It is never zero.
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
        // The id is still 0, because the entry gets one only when the sale is saved. It is filled
        // in below.
        item = Item{0, q.cardid, day_, line, e.qkmoney, {}, false};
    }
    // The account is touched only after the rule says Sold, so a refused sale leaves both sides as
    // they were.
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

// Puts money on a random card through the rule and adds the same to the account. A refunded card
// is left out.
void Sequence::recharge() {
    Card& c = cards_[size_t(pick(int(cards_.size())))];
    if (c.refunded)
        return;
    // The rule expects the result of a card check, so the card's present row is read and handed
    // over as already accepted.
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
    // In three cases of ten the customer pays up to 9.99 less than the card receives. The smallest
    // recharge is 10.00, so the payment stays at 0.01 or more.
    const Money get = chance(0.3) ? fill - cents(pick(1000)) : fill;
    q.fillmoney = fill.toString(2);
    q.getmoney = get.toString(2);
    q.mrsname = kStaff[pick(2)];
    q.operno = q.opername = QStringLiteral("账");
    q.filldate = day_;
    const cards::RechargeResult r = cards::saveRecharge(db_, q);
    if (r.verdict != cards::RechargeVerdict::Saved)
        return odd(QStringLiteral("recharge refused: ") + cards::rechargeMessage(r));
    // Kept under its number with both amounts, for the day's figures and for deleteRecharge(). The
    // balance grows by what the card received, not by what was paid.
    recharges_.insert(q.lsid, {c.cardid, q.mrsname, day_, c.line, fill, get});
    c.balance += fill;
    ++actions_;
}

// Tries to delete a random recharge and compares the verdict with the one worked out from the
// account. An expected refusal is a good result, but changes nothing and is not counted as an
// action.
void Sequence::deleteRecharge() {
    if (recharges_.isEmpty())
        return;
    const QString lsid = recharges_.keys().value(pick(int(recharges_.size())));
    // A copy, since day and amount are still needed after the entry is removed.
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
    // The day of the recharge, not today: its figures may now differ from the first print, and
    // run() must not compare them.
    amended_ << f.day;
    c->balance -= f.fill;
    ++actions_;
}

// Pays off a random open debt. The item stays in the list with its closing day, so the account
// knows when the debt arose and when it was paid.
void Sequence::settle() {
    std::vector<Item*> open;
    for (Item& it : items_)
        if (!it.closed)
            open.push_back(&it);
    if (open.empty())
        return;
    Item& it = *open[size_t(pick(int(open.size())))];
    // The entry's own id decides which one is closed, so an item must have its id from entryId()
    // before it comes here.
    if (billing::settleEntry(db_, it.id, day_) != billing::CloseVerdict::Closed)
        return odd(QStringLiteral("settle of item %1 refused").arg(it.id));
    it.closed = day_;
    ++actions_;
}

// Takes a deposit of 10.00 to 3009.99 for a service. Flag 0 and the word 定金 set it apart from a
// debt, which sellCard() files with flag 1.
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
    // The entry is looked up by the number the save returned, not by the one reserved above.
    deposits_.push_back({entryId(s.bhno), e.proname, day_, line, e.qkmoney, {}});
    ++actions_;
}

// Voids a random deposit that is still open. The deposit keeps its own day and gets today as the
// day of the void, which may be a later one.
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

void Sequence::issueVouchers() {
    billing::IssueRequest r;
    r.memno = ledgerMemberNo(pick(kMembers));
    r.memcode = r.memno;
    const bool reducing = chance(0.5);
    r.d_no = reducing ? QStringLiteral("YD2") : QStringLiteral("YD1");
    // A reducing voucher is issued singly, one-time vouchers one to four at a time.
    r.count = QString::number(reducing ? 1 : 1 + pick(4));
    r.today = day_;
    // Asking for the member creates an empty entry if there is none, and the reference lets the
    // lines below change it in place.
    Vouchers& held = vouchers_[r.memno];
    // A member holds one row a code: a second issue of it is refused.
    const bool holds = reducing ? held.hasReducing : held.hasOneTime;
    const billing::IssueVerdict v = billing::issueVouchers(db_, r);
    // Two outcomes are right: Issued to a member who held none, and Duplicate for one who did.
    // Issued to a holder is reported but still booked, so the account follows the books. Any other
    // refusal is reported and books nothing.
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

// Pays a card out and compares the amount in the written row with the account. A refunded card is
// passed over.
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
    // Reported without leaving: the rule has carried out the refund, so the account must record it
    // too.
    if (written != c.balance)
        odd(QStringLiteral("refund of %1 pays %2, the card holds %3")
                .arg(c.cardid, written.toString(2), c.balance.toString(2)));
    // The balance is kept and only the mark is set. deleteRefund() relies on this to give the card
    // back with its money.
    c.refunded = true;
    if (c.deposit > Money())
        ++depositRefunds_;
    // Kept under the card number, so a card has at most one refund at a time. Seller, line and
    // amounts are stored as they are today.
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
    // Only after the line above has read the day of the refund from the entry.
    refunds_.remove(cardid);
    cardOf(cardid)->refunded = false;
    // Deleting the refund row does not by itself put the card back in use, so it is enabled as a
    // second step. Without it the account would hold a usable card that the books still keep
    // disabled.
    if (cards::enableCard(db_, cardid) != cards::EnableVerdict::Enabled)
        odd(QStringLiteral("card %1 not enabled").arg(cardid));
    ++actions_;
}

// Moves a random card to another holder, sometimes with a new balance. Unlike the other card
// actions it also tries refunded cards, to see that the rule refuses them.
void Sequence::transfer() {
    Card& c = cards_[size_t(pick(int(cards_.size())))];
    // May be the present holder; the transfer is then expected to go through all the same.
    const int to = pick(kMembers);
    // Half the time the balance stays as it is, otherwise the clerk types a new one from 0 to
    // 2999.99. The request carries both, as pickedBalance and balanceText.
    const Money balance = chance(0.5) ? c.balance : cents(pick(300000));
    cards::TransferRequest r;
    r.memcode = ledgerMemberNo(c.holder);
    r.cardid = c.cardid;
    r.newCardname = kKind;
    r.shownHolder = {ledgerMemberNo(c.holder), ledgerMemberNo(c.holder),
                     ledgerMemberName(c.holder)};
    r.shownCardname = kKind;
    r.pickedBalance = c.balance;
    r.balanceText = balance.toString(2);
    r.typedHolder = ledgerMemberName(to);
    r.pickedHolder =
        cards::TransferHolder{ledgerMemberNo(to), ledgerMemberNo(to), ledgerMemberName(to)};
    r.operno = r.opername = QStringLiteral("账");
    r.now = now();
    const cards::TransferVerdict v = cards::transferCard(db_, r);
    // A refunded card is no one's to move: refused, nothing changes.
    if (c.refunded) {
        if (v != cards::TransferVerdict::Refunded)
            odd(QStringLiteral("transfer of the refunded %1 not refused").arg(c.cardid));
        return;
    }
    if (v != cards::TransferVerdict::Transferred)
        return odd(QStringLiteral("transfer of %1 refused").arg(c.cardid));
    // Only holder and balance change; seller, line and deposit stay with the card.
    c.holder = to;
    c.balance = balance;
    ++actions_;
}

// Checks the figures of the day that ends and stores them as printed_ under its date. run() later
// sets them against the figures the books give at the end.
void Sequence::closeDay() {
    QStringList shown;
    checkRange(db_, *this, day_, day_, broken_, &shown);
    printed_.insert(day_, shown);
}

} // namespace detail

// Plays the sequence on the given database and then checks the books against its account. The same
// seed and number of steps repeat a run. Faults do not throw; they are gathered as text in the
// result's broken list.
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
        // step() catches its own errors, so this mainly concerns prepare(). The checks below run
        // even then, on what was done so far.
        s.broken() << QStringLiteral("the sequence stopped: ") + e.message();
    }
    r.actions = s.actions();
    r.typed = s.typedTotals();
    r.exhausted = s.typedExhausted();
    r.cardDeposits = s.cardDeposits();
    r.depositRefunds = s.depositRefunds();
    r.billsVoided = s.billsVoided();
    // Taken over before the checks, which add their findings to the result's list and not to the
    // sequence's.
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
            // Empty for a day that closeDay() never ended, as the last day usually is. There is no
            // first print to compare with, but the day has been checked against the account above.
            const QStringList first = s.printed().value(d);
            if (first.isEmpty() || s.amended().contains(d))
                continue;
            // Lines are compared by position, as far as both lists go. Each is a name, a tab and
            // the figures: the message takes the name from before the first tab and the two
            // figures from after it.
            for (qsizetype i = 0; i < shown.size() && i < first.size(); ++i)
                if (shown[i] != first[i])
                    r.broken << QStringLiteral("%1: %2 first printed %3, now %4")
                                    .arg(d.toString(Qt::ISODate), first[i].section('\t', 0, 0),
                                         first[i].section('\t', 1), shown[i].section('\t', 1));
        }
        // The whole period in one range as well, since a debt made on one day and paid on another
        // falls inside it, while the single days each see only one side.
        checkRange(db, s, kFirstDay, s.lastDay(), r.broken);
    } catch (const db::DbError& e) {
        r.broken << QStringLiteral("the check failed: ") + e.message();
    }
    // A figure wrong when its day ended and still wrong at the end is named once.
    r.broken.removeDuplicates();
    return r;
}

// Gives one line for each fault, and an empty list for a run without any. Seed and steps stand in
// front so that the run can be repeated.
QStringList report(const Run& r) {
    QStringList out;
    for (const QString& b : r.broken)
        out << QStringLiteral("seed %1, steps %2: %3").arg(r.seed).arg(r.steps).arg(b);
    return out;
}

} // namespace ledger
