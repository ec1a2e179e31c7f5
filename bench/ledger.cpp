// The ledger: a seeded random sequence of the front desk's money actions through the rule
// functions, kept in the sequence's own account and checked against the books afterwards.
#include "bench/ledger.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <random>
#include <vector>

#include "common/base/flag_words.h"
#include "common/base/money.h"
#include "db/numbering.h"
#include "frontdesk/billing/bill_void.h"
#include "frontdesk/billing/billing_cardsale.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_money.h"
#include "frontdesk/billing/billing_save.h"
#include "frontdesk/billing/line_cover.h"
#include "frontdesk/billing/on_account.h"
#include "frontdesk/billing/vouchers.h"
#include "frontdesk/cards/card_services.h"
#include "frontdesk/reports/cash_income.h"
#include "frontdesk/reports/profit_turnover.h"
#include "frontdesk/reports/revenue_report.h"

namespace ledger {

namespace {

const QString kKind = QStringLiteral("账卡");
const QString kShop = QStringLiteral("L");
const QString kBill = QStringLiteral("开单");
const QDate kFirstDay(2026, 12, 1);
constexpr int kMembers = 4;
constexpr int kMaxCards = 6;

QString ledgerMemberNo(int i) {
    return QStringLiteral("YM%1").arg(i + 1);
}
QString ledgerMemberName(int i) {
    return QStringLiteral("客%1").arg(i + 1);
}
Money tenths(long long n) {
    return Money::fromUnits(n * 1000);
}
Money money(const QVariant& v) {
    return Money::fromVariant(v);
}

struct Card {
    QString cardid;
    int holder = 0;
};

struct SavedLine {
    QString lsid;
    bool cardPaid = false;
};

class Sequence {
public:
    Sequence(db::Db& db, std::uint32_t seed) : db_(db), rng_(seed) {}

    void prepare();
    void step(int n);
    long long actions() const { return actions_; }
    const Money& cash() const { return cash_; }
    const Money& refunded() const { return refunded_; }
    const Money& listedItems() const { return listedItems_; }
    const Money& cardTaken() const { return cardTaken_; }
    QDate lastDay() const { return day_; }
    QStringList& broken() { return broken_; }
    const QSet<QString>& withdrawn() const { return withdrawn_; }
    const QMap<QString, int>& issued() const { return issued_; }
    const QMap<QString, Money>& openings() const { return openings_; }

private:
    int pick(int n) { return n <= 0 ? 0 : int(rng_() % std::uint32_t(n)); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    // A second further each step: the card sale numbers with the counter as it
    // stands and the clock's stamp, as the window does, so two steps never
    // share a stamp.
    QDateTime now() const { return QDateTime(day_, QTime(0, 0)).addSecs(step_ % 86400); }
    void odd(const QString& what) { broken_ << QStringLiteral("step %1: %2").arg(step_).arg(what); }
    QString number(const QString& prefix);
    QVariantMap cardRow(const QString& cardid);
    bool cardValid(const QString& cardid);

    void sellCard();
    void recharge();
    void deleteRecharge();
    void bill();
    void settle();
    void deposit();
    void voidDeposit();
    void voidLine();
    void issueVouchers();
    void refund();
    void deleteRefund();
    void transfer();
    void useVoucher(billing::BillCover& cover, const QString& lsid, int member);

    db::Db& db_;
    std::mt19937 rng_;
    QDate day_ = kFirstDay;
    int step_ = 0;
    long long actions_ = 0;
    Money cash_;     // the cash the till holds by the sequence's own account
    Money refunded_; // of it, the balances paid back on refunded cards
    // The on-account lines the revenue report lists: an open item less, one
    // settled at 销帐 more, one a void closed not at all.
    Money listedItems_;
    Money cardTaken_; // what the cards paid for lines still standing
    std::vector<Card> cards_;
    QMap<QString, Money> openings_;  // each card's balance when sold
    QMap<QString, Money> recharges_; // standing recharges: number -> 收取金额
    std::vector<SavedLine> saved_;   // saved lines not voided
    QSet<QString> withdrawn_;
    QMap<QString, int> issued_; // one-time vouchers issued: "memno|d_no" -> count
    QStringList broken_;
};

QString Sequence::number(const QString& prefix) {
    const numbering::Reserved r = numbering::reserve(db_, kShop, prefix, now());
    if (r.error != numbering::Error::None)
        odd(QStringLiteral("no %1 number").arg(prefix));
    return r.number;
}

QVariantMap Sequence::cardRow(const QString& cardid) {
    return db_
        .select(QStringLiteral("SELECT * FROM tbl_cardgrant WHERE cardid = :c"), {{"c", cardid}})
        .value(0);
}

bool Sequence::cardValid(const QString& cardid) {
    return cardRow(cardid).value("ynvolid").toString().trimmed() == kYes;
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
    billing::addVoucherKind(db_, "YD1", QStringLiteral("十元券"), billing::kOneTime, "10",
                            QDate(2099, 12, 31));
    billing::addVoucherKind(db_, "YD2", QStringLiteral("减五十"), billing::kReducing, "50",
                            QDate(2099, 12, 31));
}

void Sequence::step(int n) {
    step_ = n;
    if (chance(0.1))
        day_ = day_.addDays(1);
    try {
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
    q.memno = ledgerMemberNo(holder);
    q.memname = ledgerMemberName(holder);
    q.memcode = ledgerMemberNo(holder);
    q.cardname = kKind;
    q.cardid = QStringLiteral("YK%1").arg(i + 1);
    q.password = QStringLiteral("123");
    q.voldate = QDate(2099, 12, 31);
    q.surmoney = tenths(1000 + pick(4000));
    q.cardmoney = tenths(3000);
    q.sellmoney = tenths(500 + pick(3000));
    q.cardyj = Money();
    q.limdown = Money();
    q.sellname = QStringLiteral("售卡员");
    q.operno = q.opername = QStringLiteral("账");
    q.mrormf = QStringLiteral("美容");
    q.shopcode = kShop;
    q.now = now();
    Money item;
    if (chance(0.4)) {
        billing::Entry e;
        e.qkmoney = item = tenths(1 + pick(int(q.sellmoney.units() / 1000)));
        e.flag = QStringLiteral("1");
        e.sx = kBill;
        e.memname = q.memname;
        e.proname = kKind;
        e.prokind = QStringLiteral("售卡");
        e.mrormf = q.mrormf;
        e.fsrq = day_;
        q.item = e;
    }
    const billing::CardSaleResult r = billing::sellCard(db_, q);
    if (r.verdict != billing::CardSaleVerdict::Sold)
        return odd(QStringLiteral("card sale refused: ") + billing::cardSaleMessage(r.verdict));
    cards_.push_back({q.cardid, holder});
    openings_.insert(q.cardid, q.surmoney);
    cash_ += q.sellmoney - item;
    listedItems_ -= item;
    ++actions_;
}

void Sequence::recharge() {
    Card& c = cards_[size_t(pick(int(cards_.size())))];
    const QVariantMap row = cardRow(c.cardid);
    if (row.value("ynvolid").toString().trimmed() != kYes)
        return;
    cards::RechargeRequest q;
    q.check = {cards::Verdict::Accepted, row};
    q.lsid = number(QStringLiteral("cz"));
    q.memno = ledgerMemberNo(c.holder);
    q.memname = ledgerMemberName(c.holder);
    q.memcode = ledgerMemberNo(c.holder);
    q.cardid = c.cardid;
    q.password = QStringLiteral("123");
    q.cardname = row.value("cardname").toString().trimmed();
    const Money fill = tenths(10 + pick(2000));
    const Money get = chance(0.3) ? fill - tenths(pick(10)) : fill;
    q.fillmoney = fill.toString(1);
    q.getmoney = get.toString(1);
    q.mrsname = QStringLiteral("售卡员");
    q.operno = q.opername = QStringLiteral("账");
    q.filldate = day_;
    const cards::RechargeResult r = cards::saveRecharge(db_, q);
    if (r.verdict != cards::RechargeVerdict::Saved)
        return odd(QStringLiteral("recharge refused: ") + cards::rechargeMessage(r));
    recharges_.insert(q.lsid, get);
    cash_ += get;
    ++actions_;
}

void Sequence::deleteRecharge() {
    if (recharges_.isEmpty())
        return;
    const QString lsid = recharges_.keys().value(pick(int(recharges_.size())));
    const cards::DeleteRechargeResult r = cards::deleteRecharge(db_, lsid);
    if (r.verdict == cards::DeleteRechargeVerdict::Deleted) {
        cash_ -= recharges_.take(lsid); // handed back: the report no longer counts it
        ++actions_;
    } else if (r.verdict == cards::DeleteRechargeVerdict::Gone) {
        odd(QStringLiteral("recharge %1 gone").arg(lsid));
    }
}

void Sequence::useVoucher(billing::BillCover& cover, const QString& lsid, int member) {
    const Money due = cover.due(lsid);
    if (due <= Money())
        return;
    QSet<QString> used;
    for (const billing::VoucherDraw& u : cover.uses())
        used << u.d_no;
    for (const QVariantMap& v :
         db_.select(QStringLiteral("SELECT * FROM tbl_daijinf WHERE memno = :m ORDER BY d_no"),
                    {{"m", ledgerMemberNo(member)}})) {
        const QString code = v.value("d_no").toString().trimmed();
        if (used.contains(code)) // the window counts a bill's uses of a code together
            continue;
        const billing::VoucherHeld held{v.value("d_kind").toString().trimmed(),
                                        money(v.value("d_money")), v.value("num").toInt()};
        const billing::VoucherUse u =
            billing::useVouchers(held, 1 + pick(std::max(1, held.num)), due);
        if (u.verdict != billing::UseVerdict::Used)
            continue;
        billing::VoucherDraw d;
        d.memno = ledgerMemberNo(member);
        d.memname = ledgerMemberName(member);
        d.d_no = code;
        d.d_kind = held.kind;
        d.d_money = held.value;
        d.num = u.taken;
        d.covered = u.covered;
        d.proname = QStringLiteral("护理");
        d.saledate = day_;
        d.lsid = lsid;
        cover.addUse(d);
        return;
    }
}

void Sequence::bill() {
    const QString saleid = number(QStringLiteral("kd"));
    int member = pick(kMembers);
    QString cardid = kNone;
    if (chance(0.6)) {
        const Card& c = cards_[size_t(pick(int(cards_.size())))];
        if (cardValid(c.cardid)) {
            cardid = c.cardid;
            member = c.holder;
        }
    }
    billing::BillCover cover;
    QStringList lsids;
    QList<bool> cardPaid;
    QList<Money> worths;
    const int n = 1 + pick(3);
    for (int i = 0; i < n; ++i) {
        billing::BillLine l;
        l.saleid = saleid;
        l.lsid = number(QStringLiteral("ls"));
        l.prokind = QStringLiteral("服务");
        l.proid = QStringLiteral("YS1");
        l.proname = QStringLiteral("护理");
        l.procode = QStringLiteral("hl");
        l.salenum = 1 + pick(2);
        // Now and then a line at a card's or a cashier's factor, priced in
        // whole yuan so that its worth stays in tenths.
        if (chance(0.3)) {
            static const double factors[] = {0.5, 0.8, 0.9};
            l.kwdiscount = factors[pick(3)];
            l.salemoney = tenths(10 * (5 + pick(150)));
        } else {
            l.kwdiscount = 1;
            l.salemoney = tenths(50 + pick(1500));
        }
        l.kw = QString::number(l.kwdiscount, 'f', 2);
        l.cardname = cardid == kNone ? kNone : kKind;
        l.cardid = cardid;
        l.ynsub = cardid != kNone && chance(0.6) ? kYes : kNo;
        l.ynpoint = kNo;
        l.mrsno = QStringLiteral("YE1");
        l.mrsname = QStringLiteral("美容师");
        l.mrstc = l.zltc = QStringLiteral("0");
        if (billing::commitLine(db_, l) != billing::CommitVerdict::Committed)
            return odd(QStringLiteral("line not committed"));
        lsids << l.lsid;
        cardPaid << (l.ynsub == kYes);
        worths << billing::lineWorth(l.salenum, l.salemoney, l.kwdiscount);
        cover.addLine(l.lsid, worths.last(), l.ynsub == kYes);
        // 挂帐 and 代金卷 act for the line just committed, within its cash still to pay.
        const QString target = cover.targetLine(l.lsid);
        if (!target.isEmpty() && chance(0.35) && cover.due(target) > Money()) {
            billing::Entry e;
            e.bhno = target;
            e.qkmoney = tenths(1 + pick(int(cover.due(target).units() / 1000)));
            e.flag = QStringLiteral("1");
            e.sx = kBill;
            e.memname = ledgerMemberName(member);
            e.proname = l.proname;
            e.mrormf = QStringLiteral("美容");
            e.prokind = l.prokind;
            e.fsrq = day_;
            billing::saveEntry(db_, e, kShop, now());
            cover.addItem(target, e.qkmoney);
        }
        if (!target.isEmpty() && chance(0.3))
            useVoucher(cover, target, member);
    }
    // Now and then one line taken back before the save: its items and uses go.
    if (lsids.size() > 1 && chance(0.3)) {
        const int w = pick(int(lsids.size()));
        const QString lsid = lsids.takeAt(w);
        cardPaid.removeAt(w);
        worths.removeAt(w);
        if (!billing::withdrawLine(db_, lsid).found)
            return odd(QStringLiteral("line %1 not withdrawn").arg(lsid));
        cover.removeLine(lsid);
        withdrawn_ << lsid;
    }
    Money worth, cashWorth;
    for (int i = 0; i < lsids.size(); ++i) {
        worth += worths[i];
        if (!cardPaid[i])
            cashWorth += worths[i];
    }
    billing::SaveRequest r;
    r.saleid = saleid;
    r.lsids = lsids;
    r.memname = ledgerMemberName(member);
    r.billmemno = ledgerMemberNo(member);
    r.cardid = cardid;
    r.kindword = QStringLiteral("美容");
    r.received = worth - cover.onAccount() - cover.covered();
    r.operno = r.opername = QStringLiteral("账");
    r.today = day_;
    r.vouchers = cover.uses();
    const billing::SaveResult res = billing::saveBill(db_, r);
    if (res.verdict == billing::SaveVerdict::Saved) {
        for (int i = 0; i < lsids.size(); ++i)
            saved_.push_back({lsids[i], cardPaid[i]});
        cash_ += cashWorth - cover.onAccount() - cover.covered();
        cardTaken_ += worth - cashWorth;
        listedItems_ -= cover.onAccount();
        ++actions_;
        return;
    }
    if (res.verdict != billing::SaveVerdict::CardShort)
        return odd(QStringLiteral("bill refused: ") + billing::saveMessage(res.verdict));
    // The card ran short: the cashier takes every line back.
    for (const QString& l : lsids) {
        billing::withdrawLine(db_, l);
        withdrawn_ << l;
    }
}

void Sequence::settle() {
    const QList<QVariantMap> open =
        db_.select(QStringLiteral("SELECT id, qkmoney FROM tbl_gzqk WHERE flag = '1' AND sx = :sx "
                                  "AND COALESCE(hkrq, '') = '' ORDER BY id"),
                   {{"sx", kBill}});
    if (open.isEmpty())
        return;
    const QVariantMap& it = open[pick(int(open.size()))];
    if (billing::settleEntry(db_, it.value("id").toLongLong(), day_) !=
        billing::CloseVerdict::Closed)
        return odd(QStringLiteral("settle refused"));
    cash_ += money(it.value("qkmoney"));
    listedItems_ += money(it.value("qkmoney")).times(2); // from [挂帐] to [消帐]
    ++actions_;
}

void Sequence::deposit() {
    billing::Entry e;
    e.bhno = number(QStringLiteral("GZ")); // the number 预交定金 shows
    e.gzNumber = true;
    e.qkmoney = tenths(10 + pick(3000));
    e.flag = QStringLiteral("0");
    e.sx = QStringLiteral("定金");
    e.memname = ledgerMemberName(pick(kMembers));
    e.proname = QStringLiteral("烫发");
    e.mrormf = QStringLiteral("美发");
    e.prokind = QStringLiteral("服务");
    e.fsrq = day_;
    billing::saveEntry(db_, e, kShop, now());
    cash_ += e.qkmoney;
    ++actions_;
}

void Sequence::voidDeposit() {
    const QList<QVariantMap> open =
        db_.select(QStringLiteral("SELECT id, qkmoney FROM tbl_gzqk WHERE flag = '0' "
                                  "AND COALESCE(hkrq, '') = '' ORDER BY id"));
    if (open.isEmpty())
        return;
    const QVariantMap& it = open[pick(int(open.size()))];
    if (billing::voidDeposit(db_, it.value("id").toLongLong(), day_) !=
        billing::CloseVerdict::Closed)
        return odd(QStringLiteral("deposit void refused"));
    cash_ -= money(it.value("qkmoney"));
    ++actions_;
}

void Sequence::voidLine() {
    if (saved_.empty())
        return;
    const size_t i = size_t(pick(int(saved_.size())));
    const SavedLine l = saved_[i];
    const billing::VoidResult r = billing::voidLine(
        db_, l.lsid, l.cardPaid ? billing::VoidMode::Card : billing::VoidMode::Cash, now());
    if (r.verdict == billing::VoidVerdict::CardStopped)
        return; // a refunded card takes no credit until it is enabled again
    if (r.verdict != billing::VoidVerdict::Voided)
        return odd(QStringLiteral("void of %1 refused: ").arg(l.lsid) +
                   billing::voidMessage(r.verdict));
    if (l.cardPaid) {
        cardTaken_ -= r.back;
    } else {
        cash_ -= r.back;
        listedItems_ += r.settled; // the items it closed are no longer owed, nor paid
    }
    saved_.erase(saved_.begin() + long(i));
    ++actions_;
}

void Sequence::issueVouchers() {
    billing::IssueRequest r;
    r.memno = ledgerMemberNo(pick(kMembers));
    r.memcode = r.memno;
    const bool reducing = chance(0.5);
    r.d_no = reducing ? QStringLiteral("YD2") : QStringLiteral("YD1");
    r.count = QString::number(reducing ? 1 : 1 + pick(4));
    r.today = day_;
    const billing::IssueVerdict v = billing::issueVouchers(db_, r);
    if (v == billing::IssueVerdict::Issued) {
        if (!reducing)
            issued_.insert(r.memno + QLatin1Char('|') + r.d_no, r.count.toInt());
        ++actions_;
    } else if (v != billing::IssueVerdict::Duplicate)
        odd(QStringLiteral("issue refused: ") + billing::issueMessage(v));
}

void Sequence::refund() {
    const Card& c = cards_[size_t(pick(int(cards_.size())))];
    const QVariantMap row = cardRow(c.cardid);
    if (row.value("ynvolid").toString().trimmed() != kYes)
        return;
    const cards::RefundResult r = cards::refundCard(
        db_, {cards::Verdict::Accepted, row}, QStringLiteral("账"), QStringLiteral("账"), day_);
    if (r.verdict != cards::RefundVerdict::Refunded)
        return odd(QStringLiteral("refund refused"));
    const Money paid = money(db_.scalar(
        QStringLiteral("SELECT surmoney FROM tbl_backcard WHERE cardid = :c"), {{"c", c.cardid}}));
    cash_ -= paid;
    refunded_ += paid;
    ++actions_;
}

void Sequence::deleteRefund() {
    const QList<QVariantMap> rows =
        db_.select(QStringLiteral("SELECT cardid, surmoney FROM tbl_backcard ORDER BY cardid"));
    if (rows.isEmpty())
        return;
    const QVariantMap& b = rows[pick(int(rows.size()))];
    const QString cardid = b.value("cardid").toString().trimmed();
    if (!cards::deleteRefund(db_, cardid))
        return odd(QStringLiteral("refund row of %1 gone").arg(cardid));
    cash_ += money(b.value("surmoney")); // the refund undone: the balance stays on the card
    refunded_ -= money(b.value("surmoney"));
    if (cards::enableCard(db_, cardid) != cards::EnableVerdict::Enabled)
        odd(QStringLiteral("card %1 not enabled").arg(cardid));
    ++actions_;
}

void Sequence::transfer() {
    Card& c = cards_[size_t(pick(int(cards_.size())))];
    const Money balance = money(cardRow(c.cardid).value("surmoney"));
    const int to = pick(kMembers);
    cards::TransferRequest r;
    r.memcode = ledgerMemberNo(c.holder);
    r.cardid = c.cardid;
    r.newCardname = kKind;
    r.pickedBalance = balance;
    r.balanceText = (chance(0.5) ? balance : tenths(pick(3000))).toString(1);
    r.typedHolder = ledgerMemberName(to);
    r.pickedHolder =
        cards::TransferHolder{ledgerMemberNo(to), ledgerMemberNo(to), ledgerMemberName(to)};
    r.operno = r.opername = QStringLiteral("账");
    r.now = now();
    if (cards::transferCard(db_, r) != cards::TransferVerdict::Transferred)
        return odd(QStringLiteral("transfer of %1 refused").arg(c.cardid));
    c.holder = to;
    ++actions_;
}

// ---- the checks

Money sumOf(db::Db& db, const QString& sql, const db::Params& p) {
    return money(db.scalar(sql, p));
}

void checkCards(db::Db& db, const QMap<QString, Money>& openings, QStringList& broken) {
    for (auto it = openings.cbegin(); it != openings.cend(); ++it) {
        const db::Params p{{"c", it.key()}};
        const Money expected =
            it.value() +
            sumOf(db,
                  QStringLiteral(
                      "SELECT ROUND(SUM(fillmoney), 4) FROM tbl_fillcard WHERE cardid = :c"),
                  p) -
            sumOf(db,
                  QStringLiteral("SELECT ROUND(SUM(ROUND(CAST(salemoney * salenum * kwdiscount AS "
                                 "NUMERIC), 4)), 4) FROM "
                                 "tbl_salevoumx WHERE cardid = :c AND ynsub = '是' "
                                 "AND ynsave = '是' AND ynback = '否'"),
                  p) +
            sumOf(db,
                  QStringLiteral("SELECT ROUND(SUM(ROUND(newsurmoney - oldsurmoney, 4)), 4) "
                                 "FROM tbl_cardtransfer WHERE cardid = :c"),
                  p);
        const Money held = money(
            db.scalar(QStringLiteral("SELECT surmoney FROM tbl_cardgrant WHERE cardid = :c"), p));
        if (held != expected)
            broken << QStringLiteral("card %1 holds %2, its account says %3")
                          .arg(it.key(), held.toString(2), expected.toString(2));
    }
}

void checkLines(db::Db& db, const QSet<QString>& withdrawn, QStringList& broken) {
    for (const QVariantMap& l :
         db.select(QStringLiteral("SELECT lsid, ynsub, ynback, ROUND(CAST(salemoney * salenum * "
                                  "kwdiscount AS NUMERIC), 4) AS "
                                  "worth FROM tbl_salevoumx "
                                  "WHERE ynsave = '是' AND prokind <> '售卡' ORDER BY lsid"))) {
        const QString lsid = l.value("lsid").toString().trimmed();
        const Money items = billing::lineOnAccount(db, lsid, false);
        const Money cover = billing::lineVoucherCover(db, lsid);
        const bool card = l.value("ynsub").toString().trimmed() == kYes;
        if (card && !(items + cover).isZero())
            broken
                << QStringLiteral("card line %1 carries %2").arg(lsid, (items + cover).toString(2));
        if (items + cover > money(l.value("worth")))
            broken << QStringLiteral("line %1 carries %2 of its %3")
                          .arg(lsid, (items + cover).toString(2),
                               money(l.value("worth")).toString(2));
        if (l.value("ynback").toString().trimmed() == kYes &&
            !billing::lineOnAccount(db, lsid, true).isZero())
            broken << QStringLiteral("voided line %1 has an open item").arg(lsid);
    }
    for (const QString& lsid : withdrawn)
        for (const char* t : {"tbl_gzqk", "tbl_dingji", "tbl_daijinm"})
            if (db.exists(QStringLiteral("SELECT 1 FROM ") + QString::fromLatin1(t) +
                              (QString::fromLatin1(t) == QLatin1String("tbl_daijinm")
                                   ? QStringLiteral(" WHERE lsid = :l")
                                   : QStringLiteral(" WHERE bhno = :l")),
                          {{"l", lsid}}))
                broken << QStringLiteral("withdrawn line %1 left a row in %2")
                              .arg(lsid, QString::fromLatin1(t));
}

void checkVouchers(db::Db& db, const QMap<QString, int>& issued, QStringList& broken) {
    for (const QVariantMap& v : db.select(
             QStringLiteral("SELECT f.memno, f.d_no, f.d_kind, f.d_money, f.num, k.d_money AS face "
                            "FROM tbl_daijinf f "
                            "JOIN tbl_daijin k ON k.d_no = f.d_no ORDER BY f.memno, f.d_no"))) {
        const db::Params p{{"m", v.value("memno")}, {"d", v.value("d_no")}};
        const bool reducing = v.value("d_kind").toString().trimmed() == billing::kReducing;
        if (reducing) {
            const Money left =
                money(v.value("face")) -
                sumOf(db,
                      QStringLiteral("SELECT ROUND(SUM(salemoney), 4) FROM tbl_daijinm "
                                     "WHERE memno = :m AND d_no = :d"),
                      p);
            if (left != money(v.value("d_money")))
                broken << QStringLiteral("voucher %1 of %2 holds %3, its log leaves %4")
                              .arg(v.value("d_no").toString(), v.value("memno").toString(),
                                   money(v.value("d_money")).toString(2), left.toString(2));
        } else {
            // What was issued less what the log drew is what is held.
            const int drawn =
                db.scalar(QStringLiteral("SELECT COALESCE(SUM(num), 0) FROM "
                                         "tbl_daijinm WHERE memno = :m AND d_no = :d"),
                          p)
                    .toInt();
            const QString key = v.value("memno").toString().trimmed() + QLatin1Char('|') +
                                v.value("d_no").toString().trimmed();
            if (issued.value(key) - drawn != v.value("num").toInt())
                broken << QStringLiteral("voucher %1 holds %2, issued %3 less drawn %4")
                              .arg(key)
                              .arg(v.value("num").toInt())
                              .arg(issued.value(key))
                              .arg(drawn);
        }
    }
}

void checkBills(db::Db& db, QStringList& broken) {
    for (const QVariantMap& b : db.select(QStringLiteral(
             "SELECT v.saleid, v.ssje FROM tbl_salevou v WHERE NOT EXISTS (SELECT 1 FROM "
             "tbl_salevoumx m WHERE m.saleid = v.saleid AND m.prokind = '售卡') ORDER BY "
             "v.saleid"))) {
        const db::Params p{{"s", b.value("saleid")}, {"sx", kBill}};
        const Money expected =
            sumOf(db,
                  QStringLiteral("SELECT ROUND(SUM(ROUND(CAST(salemoney * salenum * kwdiscount AS "
                                 "NUMERIC), 4)), 4) FROM "
                                 "tbl_salevoumx WHERE saleid = :s AND ynsave = '是'"),
                  {{"s", b.value("saleid")}}) -
            sumOf(db,
                  QStringLiteral("SELECT ROUND(SUM(g.qkmoney), 4) FROM tbl_gzqk g JOIN "
                                 "tbl_salevoumx m ON m.lsid = g.bhno WHERE m.saleid = :s "
                                 "AND g.flag = '1' AND g.sx = :sx"),
                  p) -
            sumOf(db,
                  QStringLiteral(
                      "SELECT ROUND(SUM(salemoney), 4) FROM tbl_daijinm WHERE saleid = :s"),
                  {{"s", b.value("saleid")}});
        if (money(b.value("ssje")) != expected)
            broken << QStringLiteral("bill %1: ssje %2, its lines say %3")
                          .arg(b.value("saleid").toString(), money(b.value("ssje")).toString(2),
                               expected.toString(2));
    }
}

// The reports over the whole sequence against its own account: the daily
// cash income and the gross profit against the till (the gross profit pays
// back no card refunds), the revenue report's card deductions against what
// the cards paid and its on-account lines against the items' fates.
void checkReports(db::Db& db, const Sequence& s, QStringList& broken) {
    namespace reports = frontdesk::reports;
    reports::CashIncome c;
    reports::computeCashIncome(db, kFirstDay, s.lastDay(), reports::BusinessLine::All, QString(),
                               c);
    if (Money::fromString(c.ssje) != s.cash())
        broken << QStringLiteral("现金实收总额 %1, the till took %2")
                      .arg(c.ssje, s.cash().toString(1));
    if (Money::fromString(c.fakxj) != s.cardTaken())
        broken << QStringLiteral("会员卡减额 %1, the cards paid %2")
                      .arg(c.fakxj, s.cardTaken().toString(1));
    reports::GrossProfit g;
    reports::computeGrossProfit(db, kFirstDay, s.lastDay(), g);
    if (Money::fromString(g.cash) != s.cash())
        broken << QStringLiteral("毛利统计's 现金收入合计 %1, the till took %2")
                      .arg(g.cash, s.cash().toString(2));
    reports::RevenueGrid grid;
    reports::computeRevenue(db, kFirstDay, s.lastDay(), grid);
    const QStringList& totals = grid.rows.last();
    const Money deducted =
        Money::fromString(totals.value(19)) + Money::fromString(totals.value(22));
    if (deducted != s.cardTaken())
        broken << QStringLiteral("营业收入日报表's 卡中减额合计 %1, the cards paid %2")
                      .arg(deducted.toString(2), s.cardTaken().toString(2));
    Money listed;
    for (const QStringList& row : grid.rows)
        if (row.value(8).endsWith(QStringLiteral("[挂帐]")) ||
            row.value(8).endsWith(QStringLiteral("[消帐]")))
            listed += Money::fromString(row.value(10));
    if (listed != s.listedItems())
        broken << QStringLiteral("营业收入日报表's on-account lines come to %1, the items to %2")
                      .arg(listed.toString(2), s.listedItems().toString(2));
}

} // namespace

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
    r.broken = s.broken();
    try {
        checkCards(db, s.openings(), r.broken);
        checkLines(db, s.withdrawn(), r.broken);
        checkVouchers(db, s.issued(), r.broken);
        checkBills(db, r.broken);
        checkReports(db, s, r.broken);
    } catch (const db::DbError& e) {
        r.broken << QStringLiteral("the check failed: ") + e.message();
    }
    return r;
}

QStringList report(const Run& r) {
    QStringList out;
    for (const QString& b : r.broken)
        out << QStringLiteral("seed %1, steps %2: %3").arg(r.seed).arg(r.steps).arg(b);
    return out;
}

} // namespace ledger
