// The stock ledger's front desk: the till's goods lines and their voids, course visits that use
// goods, and goods taken at the club and their deletes, all from the front desk's warehouse.
#include "bench/stock_ledger_account.h"

#include <QSet>

#include "common/base/flag_words.h"
#include "common/base/money.h"
#include "frontdesk/billing/bill_void.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_money.h"
#include "frontdesk/billing/billing_save.h"
#include "frontdesk/billing/course_visits.h"
#include "frontdesk/club/consumption.h"

namespace stockledger::detail {

// The till's day: the sequence's mostly, now and then the day before (a till
// whose clock runs behind).
namespace {
QDate tillDay(const QDate& day, bool behind) {
    return behind ? day.addDays(-1) : day;
}
} // namespace

// A cash bill of one or two goods lines from the front desk's warehouse.
void Sequence::till() {
    QList<std::pair<Batch, long long>> picked;
    QSet<int> goods;
    for (int i = 0, n = 1 + pick(2); i < n; ++i) {
        const std::optional<Batch> at = stocked(kFront);
        if (!at || goods.contains(at->goods))
            continue;
        goods.insert(at->goods);
        picked.append({*at, 1 + pick(int(std::min<long long>(2, shelf(at->key()))))});
    }
    if (picked.isEmpty())
        return;
    const QString saleid = tillNumber(QStringLiteral("kd"));
    QStringList lsids;
    QList<int> prices;
    Money worth;
    for (const auto& [at, qty] : picked) {
        billing::BillLine l;
        l.saleid = saleid;
        l.lsid = tillNumber(QStringLiteral("ls"));
        l.prokind = QStringLiteral("货品");
        l.proid = at.id();
        l.proname = QStringLiteral("账货") + at.id();
        l.procode = at.id().toLower();
        l.salenum = int(qty);
        l.salemoney = Money::fromUnits(qint64(sale_[at.goods]) * 10000);
        l.kwdiscount = 1;
        l.kw = QStringLiteral("1.00");
        l.cardname = l.cardid = kNone;
        l.ynsub = l.ynpoint = kNo;
        l.mrsno = QStringLiteral("YE1");
        l.mrsname = QStringLiteral("美容师");
        l.mrstc = l.zltc = QStringLiteral("0");
        l.stock = billing::stockPickOf(stockRow(at));
        if (billing::commitLine(db_, l) != billing::CommitVerdict::Committed)
            return odd(QStringLiteral("till line not committed"));
        lsids << l.lsid;
        prices << batchPrice(at);
        worth += billing::lineWorth(l.salenum, l.salemoney, l.kwdiscount);
    }
    billing::SaveRequest r;
    r.saleid = saleid;
    r.lsids = lsids;
    r.memname = QStringLiteral("散客");
    r.cardid = kNone;
    r.kindword = QStringLiteral("美容");
    r.received = worth;
    r.operno = r.opername = kOperator;
    r.today = tillDay(day_, mix_.datedBack && chance(0.1));
    const billing::SaveResult res = billing::saveBill(db_, r);
    if (res.verdict != billing::SaveVerdict::Saved)
        return odd(QStringLiteral("bill refused: ") + billing::saveMessage(res.verdict));
    saved();
    for (int i = 0; i < picked.size(); ++i)
        tillLines_.push_back(
            {lsids[i], addMove(picked[i].first, -picked[i].second, prices[i], r.today)});
    did(__func__);
}

// A void hands the goods back on its own day: a movement of its own, saved
// now, so a line sold before a count's snapshot and voided after it comes
// back on top of the count, while the sale stays where it was.
void Sequence::voidTillLine() {
    if (tillLines_.empty())
        return;
    const size_t i = size_t(pick(int(tillLines_.size())));
    const billing::VoidResult r =
        billing::voidLine(db_, tillLines_[i].first, billing::VoidMode::Cash, now());
    if (r.verdict != billing::VoidVerdict::Voided)
        return odd(QStringLiteral("void of %1 refused: ").arg(tillLines_[i].first) +
                   billing::voidMessage(r.verdict));
    saved();
    const Move sale = moves_[tillLines_[i].second];
    addMove(sale.at, -sale.qty, sale.price, day_);
    if (base_ && sale.saved < base_->saved)
        did(QStringLiteral("voidTillLine across a count"));
    tillLines_.erase(tillLines_.begin() + long(i));
    did(__func__);
}

// A visit of the beauty course that uses a goods of the front desk's
// warehouse (its goods line, kind 24, under the visit's bill).
void Sequence::visit() {
    const std::optional<Batch> at = stocked(kFront);
    if (!at)
        return;
    const long long qty = 1 + pick(int(std::min<long long>(2, shelf(at->key()))));
    billing::VisitRequest r;
    r.saleid = tillNumber(QStringLiteral("kd"));
    r.lsid = tillNumber(QStringLiteral("ls"));
    r.course = QStringLiteral("SLT1");
    r.handedExectime = visits_;
    r.memno = QStringLiteral("SLM1");
    r.memname = QStringLiteral("账客");
    r.memcode = QStringLiteral("zk");
    r.serverid = QStringLiteral("SLS1");
    r.servername = QStringLiteral("护理");
    r.servercode = QStringLiteral("hl");
    r.price = Money::fromUnits(300000);
    r.cardname = QStringLiteral("金卡");
    r.cardid = QStringLiteral("C001");
    r.lctime = QString::number(visits_ + 1);
    r.mrsno = QStringLiteral("YE1");
    r.mrsname = QStringLiteral("美容师");
    r.mrstc = r.zltc = QStringLiteral("0");
    billing::VisitGoods g;
    g.id = at->id();
    g.name = QStringLiteral("账货") + at->id();
    g.code = at->id().toLower();
    g.kind = QStringLiteral("美容");
    g.brand = QStringLiteral("账牌");
    g.unit = QStringLiteral("瓶");
    g.stand = QStringLiteral("50ml");
    g.date = dayText(kMade[at->batch]);
    g.yxdate = dayText(kExpires[at->batch]);
    g.place = QStringLiteral("上海");
    g.warehouse = kFront;
    g.num = int(qty);
    r.goods = {g};
    r.operno = r.opername = kOperator;
    r.today = tillDay(day_, mix_.datedBack && chance(0.1));
    const billing::VisitVerdict v = billing::saveVisit(db_, r);
    if (v != billing::VisitVerdict::Saved)
        return odd(QStringLiteral("visit refused: ") + billing::visitMessage(v));
    saved();
    ++visits_;
    addMove(*at, -qty, batchPrice(*at), r.today);
    did(__func__);
}

// Goods taken at the club, dated as the club's window dates them (back now
// and then). The take draws on the goods' fullest batch in the front desk's
// warehouse, the earlier batch of two as full.
void Sequence::clubTake() {
    const std::optional<Batch> any = stocked(kFront);
    if (!any)
        return;
    const int g = any->goods;
    Batch at{g, 0, kFront};
    if (shelf(Batch{g, 1, kFront}.key()) > shelf(at.key()))
        at.batch = 1;
    const long long have = shelf(at.key());
    if (have < 1)
        return;
    const long long qty = 1 + pick(int(std::min<long long>(2, have)));
    const QDate date = mix_.datedBack && chance(0.5) ? day_.addDays(-1 - pick(4)) : day_;
    const frontdesk::club::Consumption c{QStringLiteral("SLM1"),
                                         QStringLiteral("账客"),
                                         at.id(),
                                         at.id().toLower(),
                                         QStringLiteral("账货") + at.id(),
                                         QString::number(qty),
                                         Money::fromUnits(qint64(sale_[g]) * 10000),
                                         date,
                                         kOperator};
    const frontdesk::club::ConsumeResult r =
        frontdesk::club::recordConsumption(db_, c, {kFront, {}});
    if (r.verdict != frontdesk::club::ConsumeVerdict::Saved)
        return odd(
            QStringLiteral("club take of %1 refused (%2)").arg(at.key()).arg(int(r.verdict)));
    saved();
    takes_.push_back({r.id, addMove(at, -qty, batchPrice(at), date)});
    did(__func__);
}

void Sequence::deleteClubTake() {
    if (takes_.empty())
        return;
    const size_t i = size_t(pick(int(takes_.size())));
    if (frontdesk::club::deleteConsumptions(db_, {takes_[i].first}) != 1)
        return odd(QStringLiteral("club take %1 not deleted").arg(takes_[i].first));
    moves_[takes_[i].second].alive = false;
    takes_.erase(takes_.begin() + long(i));
    did(__func__);
}

} // namespace stockledger::detail
