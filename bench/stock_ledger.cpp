// The stock ledger: a seeded random sequence of the back store's and the till's stock actions
// through the rule functions, kept in the sequence's own account and checked against the stock.
#include "bench/stock_ledger.h"
#include "bench/stock_ledger_account.h"

#include <QDate>
#include <QSet>
#include <optional>
#include <vector>

#include "common/base/flag_words.h"
#include "common/base/money.h"
#include "db/numbering.h"
#include "db/stock_balance.h"
#include "frontdesk/billing/bill_void.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_money.h"
#include "frontdesk/billing/billing_save.h"
#include "stockroom/documents/adjust_transfer.h"
#include "stockroom/documents/document_kinds.h"
#include "stockroom/documents/document_management.h"
#include "stockroom/documents/document_returns.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"
#include "stockroom/reports/stock_amount.h"
#include "stockroom/stocktaking/approval.h"
#include "stockroom/stocktaking/gifts.h"
#include "stockroom/stocktaking/stocktaking.h"

namespace stockledger {

using namespace detail;

namespace detail {

void Sequence::differs(const QString& figure, const QString& what) {
    if (seen_.contains(figure))
        return;
    seen_.insert(figure);
    broken_ << what;
}

QDate Sequence::lastDate() const {
    return std::max(day_, latestDate_);
}

void Sequence::prepare() {
    for (const QString& h : {kFront, kSecond})
        db_.insert(
            "tbl_houseware",
            {{"houseid", QString(h == kFront ? "SL2" : "SL3")}, {"name", h}, {"defu", QString()}});
    for (const Goods& g : kGoods)
        db_.insert("tbl_goods",
                   {{"goods_id", QString::fromLatin1(g.id)},
                    {"goods_code", QString::fromLatin1(g.id).toLower()},
                    {"goods_name", QString(QStringLiteral("账货") + QString::fromLatin1(g.id))},
                    {"goods_kind", QStringLiteral("美容")},
                    {"goods_brand", QStringLiteral("账牌")},
                    {"goods_unit", QStringLiteral("瓶")},
                    {"goods_stand", QStringLiteral("50ml")},
                    {"goods_price", g.price},
                    {"goods_sale", g.sale},
                    {"goods_place", QStringLiteral("上海")},
                    {"goods_limup", 1000},
                    {"goods_limdown", 0}});
}

QDate Sequence::documentDate(bool undatedToo) {
    const int a = pick(100);
    if (mix_.datedAhead && a < 12)
        return day_.addDays(1 + pick(6));
    if (mix_.datedAhead && undatedToo && a < 18)
        return {};
    if (a < 30) {
        const QDate back = day_.addDays(-1 - pick(3));
        return latestCount_.isValid() && back < latestCount_ ? latestCount_ : back;
    }
    return day_;
}

bool Sequence::counts(const Move& m) const {
    if (!m.alive)
        return false;
    if (!base_)
        return true;
    // On top of the count: saved after its snapshot, dated from its day on
    // or not dated.
    return m.saved > base_->saved && (!m.date.isValid() || m.date >= base_->day);
}

long long Sequence::shelf(const QString& key) const {
    long long n = base_ ? base_->counted.value(key) : 0;
    for (const Move& m : moves_)
        if (m.at.key() == key && counts(m))
            n += m.qty;
    return n;
}

std::optional<Batch> Sequence::stocked(const QString& house) {
    QList<Batch> have;
    for (int g = 0; g < kGoodsCount; ++g)
        for (int b = 0; b < 2; ++b) {
            const Batch at{g, b, house};
            if (shelf(at.key()) > 0)
                have << at;
        }
    if (have.isEmpty())
        return std::nullopt;
    return have[pick(int(have.size()))];
}

size_t Sequence::addMove(const Batch& at, long long qty, const QDate& date, int transfer) {
    Move m;
    m.at = at;
    m.qty = qty;
    m.date = date;
    m.saved = saves_;
    m.transfer = transfer;
    moves_.push_back(m);
    if (date.isValid())
        latestDate_ = std::max(latestDate_, date);
    return moves_.size() - 1;
}

stockroom::DocumentHeader Sequence::header(int kind, const QString& number,
                                           const QDate& date) const {
    using stockroom::Value;
    stockroom::DocumentHeader h{kind, number, {}, kOperator};
    for (const stockroom::HeaderField& f : stockroom::documentKind(kind)->fields) {
        switch (f.value) {
        case Value::Text:
        case Value::AsTyped:
            h.values.insert(f.column, QStringLiteral("甲"));
            break;
        case Value::Date:
            if (date.isValid())
                h.values.insert(f.column, date);
            break;
        case Value::Money:
            h.values.insert(f.column, QStringLiteral("1"));
            break;
        case Value::Handler:
        case Value::Approver:
        case Value::Storekeeper:
            h.values.insert(f.column, QStringLiteral("张三"));
            break;
        default:
            break;
        }
    }
    return h;
}

bool Sequence::writeLine(int kind, const QString& number, const Batch& at, long long qty,
                         const QString& share, const QString& sale) {
    const Goods& g = kGoods[at.goods];
    Tgoods t;
    t.voucher_id = number;
    t.voucher_kind = QString::number(kind);
    t.goods_id = at.id();
    t.goods_code = at.id().toLower();
    t.goods_name = QStringLiteral("账货") + at.id();
    t.goods_num = QString::number(qty);
    t.goods_price = QString::number(g.price);
    t.goods_share = share;
    t.goods_sale = sale;
    t.goods_date = kMade[at.batch];
    t.goods_yxdate = kExpires[at.batch];
    t.warehouse = at.house;
    if (t.save(db_) == QStringLiteral("1"))
        return true;
    odd(QStringLiteral("line of %1 %2 not written: %3").arg(kind).arg(number, t.lastError()));
    return false;
}

// A row of the stock as the sequence holds it: what the pickers hand on.
QVariantMap Sequence::stockRow(const Batch& at) const {
    const Goods& g = kGoods[at.goods];
    return {{"store_id", at.id()},
            {"store_code", at.id().toLower()},
            {"store_name", QString(QStringLiteral("账货") + at.id())},
            {"store_kind", QStringLiteral("美容")},
            {"store_brand", QStringLiteral("账牌")},
            {"store_unit", QStringLiteral("瓶")},
            {"store_stand", QStringLiteral("50ml")},
            {"store_price", QString::number(g.price)},
            {"store_sale", QString::number(g.sale)},
            {"store_place", QStringLiteral("上海")},
            {"store_date", dayText(kMade[at.batch])},
            {"store_yxdate", dayText(kExpires[at.batch])},
            {"store_warehouse", at.house},
            {"store_num", QString::number(shelf(at.key()))}};
}

QString Sequence::tillNumber(const QString& prefix) {
    const numbering::Reserved r = numbering::reserve(db_, kShop, prefix, now());
    if (r.error != numbering::Error::None)
        odd(QStringLiteral("no %1 number").arg(prefix));
    return r.number;
}

void Sequence::step(int n) {
    step_ = n;
    if (chance(0.08)) {
        check(QStringLiteral("the end of ") + dayText(day_), day_);
        day_ = day_.addDays(1 + (chance(0.2) ? 1 : 0));
    }
    try {
        const int a = pick(100);
        if (a < 20)
            receipt();
        else if (a < 22)
            deleteReceipt();
        else if (a < 29)
            outgoing(5);
        else if (a < 30)
            deleteWholesale();
        else if (a < 35)
            returnWholesale();
        else if (a < 37)
            deleteReturn();
        else if (a < 43)
            outgoing(7);
        else if (a < 48) {
            if (mix_.approvals)
                approve();
        } else if (a < 53)
            outgoing(8);
        else if (a < 61) {
            if (mix_.transfers)
                transfer();
        } else if (a < 65)
            gift();
        else if (a < 67)
            deleteGift();
        else if (a < 82)
            till();
        else if (a < 87)
            voidTillLine();
        else if (a < 91)
            snapshot();
        else if (a < 95)
            adopt();
        else
            receipt();
    } catch (const db::DbError& e) {
        odd(QStringLiteral("a rule threw: ") + e.message());
    }
}

void Sequence::receipt() {
    const QString number = stockroom::takevouid(db_, 3);
    const QString house = chance(0.8) ? kMain : kSecond;
    const QDate date = documentDate(true);
    Document d{3, number, {}};
    QList<std::pair<Batch, long long>> lines;
    const int first = pick(kGoodsCount);
    for (int i = 0, n = 1 + pick(2); i < n; ++i) {
        const Batch at{(first + i) % kGoodsCount, pick(2), house};
        const long long qty = 1 + pick(8);
        if (!writeLine(3, number, at, qty, {}, {}))
            return;
        lines.append({at, qty});
    }
    const stockroom::SaveOutcome out = stockroom::saveDocument(db_, header(3, number, date));
    if (!out.saved)
        return odd(QStringLiteral("receipt %1 not saved: %2").arg(number, out.error));
    ++saves_;
    for (const auto& [at, qty] : lines)
        d.moves << addMove(at, qty, date);
    receipts_.push_back(d);
    ++actions_;
}

// A receipt deleted, while another receipt brings each of its goods into the
// same warehouse (the stock amount report's rows come from those).
void Sequence::deleteReceipt() {
    if (receipts_.size() < 2)
        return;
    const size_t i = size_t(pick(int(receipts_.size())));
    const Document d = receipts_[i];
    for (size_t m : d.moves) {
        const Batch& at = moves_[m].at;
        const bool another =
            std::any_of(receipts_.begin(), receipts_.end(), [&](const Document& o) {
                return o.number != d.number &&
                       std::any_of(o.moves.begin(), o.moves.end(), [&](size_t k) {
                           return moves_[k].at.goods == at.goods && moves_[k].at.house == at.house;
                       });
            });
        if (!another)
            return;
    }
    stockroom::removeDocument(db_, 3, d.number);
    for (size_t m : d.moves)
        moves_[m].alive = false;
    receipts_.erase(receipts_.begin() + long(i));
    ++actions_;
}

// A wholesale (5), a damage report (7) or a pre-sale (8) of one or two
// batches of one warehouse, each within its stock.
void Sequence::outgoing(int kind) {
    const QString house = chance(0.75) ? kMain : kHouses[pick(3)];
    QList<std::pair<Batch, long long>> lines;
    QSet<int> goods;
    for (int i = 0, n = 1 + pick(2); i < n; ++i) {
        const std::optional<Batch> at = stocked(house);
        if (!at || goods.contains(at->goods))
            continue;
        goods.insert(at->goods);
        lines.append({*at, 1 + pick(int(std::min<long long>(3, shelf(at->key()))))});
    }
    if (lines.isEmpty())
        return;
    const QString number = stockroom::takevouid(db_, kind);
    // A pre-sale's records are dated by it: it always has a date.
    const QDate date = documentDate(kind != 8);
    for (const auto& [at, qty] : lines) {
        const Goods& g = kGoods[at.goods];
        const QString share = kind == 5   ? QString::number(g.sale - 1)
                              : kind == 7 ? QString::number(g.price)
                                          : QString();
        const QString sale = kind == 8 ? QString::number(g.price) : QString();
        if (!writeLine(kind, number, at, qty, share, sale))
            return;
    }
    const stockroom::SaveOutcome out = stockroom::saveDocument(db_, header(kind, number, date));
    if (!out.saved)
        return odd(QStringLiteral("document %1 of kind %2 not saved: %3")
                       .arg(number)
                       .arg(kind)
                       .arg(out.error));
    ++saves_;
    Document d{kind, number, {}};
    Wholesale w;
    w.number = number;
    w.date = date;
    w.saved = saves_;
    for (const auto& [at, qty] : lines) {
        d.moves << addMove(at, -qty, date);
        w.lines.append({at, qty});
    }
    w.moves = d.moves;
    if (kind == 5)
        wholesales_.push_back(w);
    if (kind == 7)
        damages_.push_back(d);
    ++actions_;
}

// A return against a wholesale or a re-issue not returned before: some of
// its lines, part or all of their quantity. The save re-issues the rest as
// "…新", paper while the wholesale it carries on exists: the goods went out
// once, with that wholesale.
void Sequence::returnWholesale() {
    std::vector<size_t> open;
    for (size_t i = 0; i < wholesales_.size(); ++i)
        if (wholesales_[i].exists && !wholesales_[i].closed && !wholesales_[i].lines.isEmpty())
            open.push_back(i);
    if (open.empty())
        return;
    const size_t wi = open[size_t(pick(int(open.size())))];
    const Wholesale w = wholesales_[wi];
    const stockroom::ReturnSource source = stockroom::wholesaleReturnSource(db_, w.number);
    if (!source.found)
        return odd(
            QStringLiteral("wholesale %1 cannot be returned: %2").arg(w.number, source.message));
    const QString number = stockroom::takevouid(db_, 6);
    QList<std::pair<WholesaleLine, long long>> back; // the line, the quantity returned
    for (const WholesaleLine& l : w.lines) {
        if (!back.isEmpty() && chance(0.4))
            continue;
        const long long qty = 1 + pick(int(l.qty));
        const auto line =
            std::find_if(source.lines.begin(), source.lines.end(), [&](const auto& r) {
                return r.value("goods_id").toString() == l.at.id();
            });
        if (line == source.lines.end())
            return odd(QStringLiteral("wholesale %1 has no line of %2").arg(w.number, l.at.id()));
        const stockroom::LineOutcome added = stockroom::addWholesaleReturnLine(
            db_, number, *line, QString::number(qty), QString::number(kGoods[l.at.goods].sale - 2));
        if (!added.added)
            return odd(QStringLiteral("return line refused: ") + added.message);
        back.append({l, qty});
    }
    const QDate date = documentDate(false);
    stockroom::WholesaleReturn r{number,
                                 w.number,
                                 QStringLiteral("FP") + number,
                                 QStringLiteral("现金"),
                                 QStringLiteral("10"),
                                 dayText(date),
                                 QStringLiteral("张三"),
                                 QStringLiteral("李四"),
                                 QStringLiteral("王五"),
                                 kOperator};
    const stockroom::DocumentSave out = stockroom::saveWholesaleReturn(db_, r);
    if (!out.saved)
        return odd(QStringLiteral("return %1 not saved: %2").arg(number, out.message));
    ++saves_;
    WholesaleReturn saved;
    saved.number = number;
    saved.wholesale = wi;
    Wholesale re;
    re.number = stockroom::reissueNumber(w.number);
    re.date = w.date; // the re-issue keeps the wholesale's date
    re.source = int(wi);
    for (const WholesaleLine& l : w.lines) {
        long long returned = 0;
        for (const auto& [line, qty] : back)
            if (line.at.key() == l.at.key())
                returned = qty;
        if (returned > 0)
            saved.moves << addMove(l.at, returned, date);
        if (l.qty > returned) {
            const size_t m = addMove(l.at, -(l.qty - returned), re.date);
            moves_[m].alive = false;
            re.moves << m;
            re.lines.append({l.at, l.qty - returned});
        }
    }
    wholesales_[wi].closed = true;
    ++wholesales_[wi].returns;
    saved.reissue = int(wholesales_.size());
    wholesales_.push_back(re);
    returns_.push_back(saved);
    ++actions_;
}

// The movements of a re-issue stand for its goods once the wholesale it
// carries on is gone, as saved when that one was.
void Sequence::reissueStands(size_t source) {
    for (Wholesale& re : wholesales_)
        if (re.source == int(source) && re.exists) {
            re.saved = wholesales_[source].saved;
            for (size_t m : re.moves) {
                moves_[m].alive = true;
                moves_[m].saved = re.saved;
            }
        }
}

// A return deleted: its goods leave again, and only those. Alone (its re-issue
// stays, as an older program's delete left it) or as document management
// deletes it, with its re-issue; that is refused while a return against the
// re-issue stands.
void Sequence::deleteReturn() {
    if (returns_.empty())
        return;
    const size_t i = size_t(pick(int(returns_.size())));
    const WholesaleReturn r = returns_[i];
    Wholesale* re = r.reissue >= 0 ? &wholesales_[size_t(r.reissue)] : nullptr;
    // The window's delete takes the re-issue along; the sequence leaves that
    // to the re-issues that carry on no re-issue of their own.
    const bool alone = !re || !re->exists || chance(0.5) ||
                       std::any_of(wholesales_.begin(), wholesales_.end(), [&](const Wholesale& o) {
                           return o.source == r.reissue && o.exists;
                       });
    if (alone) {
        stockroom::removeDocument(db_, 6, r.number);
    } else {
        const bool refused = re->returns > 0;
        if (stockroom::deleteDocument(db_, 6, r.number) == refused)
            return odd(QStringLiteral("return %1 %2").arg(r.number, refused ? "deleted" : "kept"));
        if (refused)
            return;
        re->exists = false;
        for (size_t m : re->moves)
            moves_[m].alive = false;
        // Open again: a next return re-issues anew.
        wholesales_[r.wholesale].closed = false;
    }
    for (size_t m : r.moves)
        moves_[m].alive = false;
    --wholesales_[r.wholesale].returns;
    returns_.erase(returns_.begin() + long(i));
    ++actions_;
}

// A wholesale deleted in document management: refused while a return
// against it stands. Its re-issue, left by a return deleted alone, stands for
// the goods it kept from then on.
void Sequence::deleteWholesale() {
    std::vector<size_t> originals;
    for (size_t i = 0; i < wholesales_.size(); ++i)
        if (wholesales_[i].exists && wholesales_[i].source < 0)
            originals.push_back(i);
    if (originals.empty())
        return;
    const size_t i = originals[size_t(pick(int(originals.size())))];
    Wholesale& w = wholesales_[i];
    const bool refused = w.returns > 0;
    if (stockroom::deleteDocument(db_, 5, w.number) == refused)
        return odd(QStringLiteral("wholesale %1 %2").arg(w.number, refused ? "deleted" : "kept"));
    if (refused)
        return;
    w.exists = false;
    for (size_t m : w.moves)
        moves_[m].alive = false;
    reissueStands(i);
    ++actions_;
}

// A damage report approved today: it moves to this day.
void Sequence::approve() {
    if (damages_.empty())
        return;
    const size_t i = size_t(pick(int(damages_.size())));
    const Document d = damages_[i];
    const stockroom::Approval a =
        stockroom::approveDocument(db_, 7, d.number, QStringLiteral("张三"), QStringLiteral("李四"),
                                   QStringLiteral("王五"), kOperator, day_);
    if (a != stockroom::Approval::Approved)
        return odd(QStringLiteral("report %1 not approved").arg(d.number));
    for (size_t m : d.moves)
        moves_[m].date = day_;
    damages_.erase(damages_.begin() + long(i));
    ++actions_;
}

void Sequence::transfer() {
    const QString from = chance(0.7) ? kMain : kHouses[pick(3)];
    QString to = kHouses[pick(3)];
    if (to == from)
        to = from == kFront ? kMain : kFront;
    QList<std::pair<Batch, long long>> lines;
    QSet<int> goods;
    const QString number = stockroom::takevouid(db_, 10);
    for (int i = 0, n = 1 + pick(2); i < n; ++i) {
        const std::optional<Batch> at = stocked(from);
        if (!at || goods.contains(at->goods))
            continue;
        goods.insert(at->goods);
        const long long qty = 1 + pick(int(std::min<long long>(4, shelf(at->key()))));
        const stockroom::LineOutcome added =
            stockroom::addTransferLine(db_, number, stockRow(*at), QString::number(qty), to, from);
        if (!added.added)
            return odd(QStringLiteral("transfer line refused: ") + added.message);
        lines.append({*at, qty});
    }
    if (lines.isEmpty())
        return;
    const QDate date = documentDate(false);
    const stockroom::DocumentSave out =
        stockroom::saveTransfer(db_, {number, to, from, QString(), QStringLiteral("张三"),
                                      QStringLiteral("李四"), kOperator, date});
    if (!out.saved)
        return odd(QStringLiteral("transfer %1 not saved: %2").arg(number, out.message));
    ++saves_;
    for (const auto& [at, qty] : lines) {
        addMove(at, -qty, date, -1);
        addMove(Batch{at.goods, at.batch, to}, qty, date, +1);
    }
    ++actions_;
}

void Sequence::gift() {
    const std::optional<Batch> at = stocked(chance(0.6) ? kMain : kFront);
    if (!at)
        return;
    const QVariantMap row = stockRow(*at);
    stockroom::GiftEntry e;
    e.offered = e.number = stockroom::peekvouid(db_, 77);
    e.recipient = QStringLiteral("客人甲");
    e.goodsId = at->id();
    e.code = at->id().toLower();
    e.name = row.value("store_name").toString();
    const long long qty = 1 + pick(int(std::min<long long>(2, shelf(at->key()))));
    e.quantity = QString::number(qty);
    e.operatorName = kOperator;
    e.date = documentDate(false);
    e.pick = stockroom::GiftPick::fromStoreRow(row);
    const stockroom::GiftOutcome out = stockroom::saveGift(db_, e);
    if (out.result != stockroom::GiftResult::Saved)
        return odd(QStringLiteral("gift not saved (%1)").arg(int(out.result)));
    ++saves_;
    gifts_.push_back(Document{14, out.number, {addMove(*at, -qty, e.date)}});
    ++actions_;
}

void Sequence::deleteGift() {
    if (gifts_.empty())
        return;
    const size_t i = size_t(pick(int(gifts_.size())));
    if (!stockroom::deleteGift(db_, gifts_[i].number))
        return odd(QStringLiteral("gift %1 not deleted").arg(gifts_[i].number));
    for (size_t m : gifts_[i].moves)
        moves_[m].alive = false;
    gifts_.erase(gifts_.begin() + long(i));
    ++actions_;
}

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
    Money worth;
    for (const auto& [at, qty] : picked) {
        const Goods& g = kGoods[at.goods];
        billing::BillLine l;
        l.saleid = saleid;
        l.lsid = tillNumber(QStringLiteral("ls"));
        l.prokind = QStringLiteral("货品");
        l.proid = at.id();
        l.proname = QStringLiteral("账货") + at.id();
        l.procode = at.id().toLower();
        l.salenum = int(qty);
        l.salemoney = Money::fromUnits(qint64(g.sale) * 10000);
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
    r.today = day_;
    const billing::SaveResult res = billing::saveBill(db_, r);
    if (res.verdict != billing::SaveVerdict::Saved)
        return odd(QStringLiteral("bill refused: ") + billing::saveMessage(res.verdict));
    ++saves_;
    for (int i = 0; i < picked.size(); ++i)
        tillLines_.push_back({lsids[i], addMove(picked[i].first, -picked[i].second, day_)});
    ++actions_;
}

void Sequence::voidTillLine() {
    if (tillLines_.empty())
        return;
    const size_t i = size_t(pick(int(tillLines_.size())));
    const billing::VoidResult r =
        billing::voidLine(db_, tillLines_[i].first, billing::VoidMode::Cash, now());
    if (r.verdict != billing::VoidVerdict::Voided)
        return odd(QStringLiteral("void of %1 refused: ").arg(tillLines_[i].first) +
                   billing::voidMessage(r.verdict));
    moves_[tillLines_[i].second].alive = false;
    tillLines_.erase(tillLines_.begin() + long(i));
    ++actions_;
}

} // namespace detail

Run run(db::Db& db, std::uint32_t seed, int steps, const Mix& mix) {
    Run r;
    r.seed = seed;
    r.steps = steps;
    Sequence s(db, seed, mix);
    try {
        s.prepare();
        for (int i = 1; i <= steps; ++i)
            s.step(i);
        s.check(QStringLiteral("the whole range"), s.lastDate());
    } catch (const db::DbError& e) {
        s.broken() << QStringLiteral("the sequence stopped: ") + e.message();
    }
    r.actions = s.actions();
    r.broken = s.broken();
    return r;
}

QStringList report(const Run& r) {
    QStringList out;
    for (const QString& b : r.broken)
        out << QStringLiteral("seed %1, steps %2: %3").arg(r.seed).arg(r.steps).arg(b);
    return out;
}

} // namespace stockledger
