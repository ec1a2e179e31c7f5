// The stock ledger: a seeded random sequence of the back store's and the till's stock actions
// through the rule functions, kept in the sequence's own account and checked against the stock.
#include "bench/stock_ledger.h"
#include "bench/stock_ledger_account.h"

#include <QDate>
#include <QSet>
#include <functional>
#include <optional>
#include <vector>

#include "common/base/money.h"
#include "db/numbering.h"
#include "stockroom/documents/document_kinds.h"
#include "stockroom/documents/document_management.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"

namespace stockledger {

using namespace detail;

namespace detail {

// The daily checks compare the same figures again and again, so a difference that lasts would be
// reported at each one. `figure` is the key that silences the repeats and `what` the text kept.
// The key stays in seen_ for the whole run, so a figure that comes right and breaks again is not
// reported twice.
void Sequence::differs(const QString& figure, const QString& what) {
    if (seen_.contains(figure))
        return;
    seen_.insert(figure);
    broken_ << what;
}

// addMove stamps a movement with saves_ as it stands, so this has to run before the movements of a
// save are added. Otherwise they would carry the number of the save before and could fall under a
// count they belong on top of.
void Sequence::saved() {
    ++saves_;
    clock_.setNow(now());
}

// Documents dated ahead can lie past the sequence's day, so the closing check has to reach to
// whichever is later.
QDate Sequence::lastDate() const {
    return std::max(day_, latestDate_);
}

void Sequence::prepare() {
    clock_.setNow(now());
    for (const QString& h : {kFront, kSecond})
        db_.insert(
            "tbl_houseware",
            {{"houseid", QString(h == kFront ? "SL2" : "SL3")}, {"name", h}, {"defu", QString()}});
    for (int i = 0; i < kGoodsCount; ++i) {
        const Goods& g = kGoods[i];
        // cost_ and sale_ mirror the catalogue rows written below. batchPrice and stockRow read
        // them instead of the database, so the two must start equal.
        cost_[i] = g.price;
        sale_[i] = g.sale;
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
    // The beauty course whose visits use goods.
    db_.insert("tbl_empdraw", {{"lsid", "SLT1"},
                               {"prokind", QStringLiteral("美容")},
                               {"memno", "SLM1"},
                               {"memname", QStringLiteral("账客")},
                               {"memcode", "zk"},
                               {"serverid", "SLS1"},
                               {"servername", QStringLiteral("护理")},
                               {"servercode", "hl"},
                               {"servertime", 100000},
                               {"exectime", 0},
                               {"ynvolid", QStringLiteral("是")},
                               {"zs", QStringLiteral("否")}});
}

// One draw from 0 to 99 decides the kind of date, and the order of the tests sets the shares. With
// everything on, 0 to 11 is dated ahead by 1 to 6 days, 12 to 17 is undated, 18 to 29 is 1 to 4
// days back, and the rest is today. Where undated is not allowed, a draw of 15 falls through to
// the back-dated case. With datedAhead off, all of 0 to 29 does.
QDate Sequence::documentDate(bool undatedToo) {
    const int a = pick(100);
    if (mix_.datedAhead && a < 12)
        return day_.addDays(1 + pick(6));
    if (mix_.datedAhead && undatedToo && a < 18)
        return {};
    // Back: before the latest count's day too, which leaves it on top of
    // that count all the same when it is saved after its snapshot.
    if (mix_.datedBack && a < 30)
        return day_.addDays(-1 - pick(4));
    return day_;
}

// The comparison is strict: a movement stamped with the snapshot's own number is already part of
// what was counted.
bool Sequence::counts(const Move& m) const {
    if (!m.alive)
        return false;
    // On top of the count: saved after its snapshot, whatever its date.
    return !base_ || m.saved > base_->saved;
}

// Works out the stock afresh from the count and the movements on each call. With 12 counted at
// save 40, a receipt of 5 at save 38 is left out and a sale of 3 at save 45 comes off, which gives
// 9. A batch the count does not list starts from 0.
long long Sequence::shelf(const QString& key) const {
    long long n = base_ ? base_->counted.value(key) : 0;
    for (const Move& m : moves_)
        if (m.at.key() == key && counts(m))
            n += m.qty;
    return n;
}

int Sequence::batchPrice(const Batch& at) const {
    // -1 stands for "nothing came in", so that a receipt at price 0 still counts as a price.
    // Receipts at 10 and 12 give 12; once the one at 12 is deleted, the price drops back to 10.
    int price = -1;
    const QString key = at.key();
    for (const Move& m : moves_)
        if (m.at.key() == key && counts(m) && m.qty > 0)
            price = std::max(price, m.price);
    return price < 0 ? cost_[at.goods] : price;
}

// Returns nothing when the warehouse has no batch above zero, and then takes no random number
// either. Each batch found is equally likely, however much of it there is.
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

// Returns the movement's index in moves_, which documents keep to find it again. Entries must
// therefore never be erased or reordered; a delete only clears `alive`. An undated movement leaves
// latestDate_ as it was.
size_t Sequence::addMove(const Batch& at, long long qty, int price, const QDate& date,
                         int transfer) {
    Move m;
    m.at = at;
    m.qty = qty;
    m.price = price;
    m.date = date;
    m.saved = saves_;
    m.transfer = transfer;
    moves_.push_back(m);
    if (date.isValid())
        latestDate_ = std::max(latestDate_, date);
    return moves_.size() - 1;
}

// Fills the fields that the kind's own table lists, by the type of value each holds. The kind must
// be one documentKind knows, since its result is used at once. An invalid date leaves the date
// field out altogether, which is how an undated document is made.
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

// Only a save that went through moves the order of saves on. A refused one is noted as broken, and
// the caller learns from false that it has no movements to enter.
bool Sequence::saveHeader(int kind, const QString& number, const QDate& date,
                          const QString& order) {
    stockroom::DocumentHeader h = header(kind, number, date);
    if (!order.isEmpty())
        h.values.insert(QStringLiteral("purchase_id"), order);
    const stockroom::SaveOutcome out = stockroom::saveDocument(db_, h);
    if (!out.saved) {
        odd(QStringLiteral("document %1 of kind %2 not saved: %3")
                .arg(number)
                .arg(kind)
                .arg(out.error));
        return false;
    }
    saved();
    return true;
}

// Writes the database row only. The sequence's own account is not touched here, so the movement
// has to be entered with addMove separately.
bool Sequence::writeLine(int kind, const QString& number, const Batch& at, long long qty, int price,
                         const QString& share, const QString& sale) {
    Tgoods t;
    t.voucher_id = number;
    t.voucher_kind = QString::number(kind);
    t.goods_id = at.id();
    t.goods_code = at.id().toLower();
    t.goods_name = QStringLiteral("账货") + at.id();
    t.goods_num = QString::number(qty);
    t.goods_price = QString::number(price);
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
    // Price and quantity come from the sequence's own account, not from the view store, so an
    // action works from what the stock should be.
    return {{"store_id", at.id()},
            {"store_code", at.id().toLower()},
            {"store_name", QString(QStringLiteral("账货") + at.id())},
            {"store_kind", QStringLiteral("美容")},
            {"store_brand", QStringLiteral("账牌")},
            {"store_unit", QStringLiteral("瓶")},
            {"store_stand", QStringLiteral("50ml")},
            {"store_price", QString::number(batchPrice(at))},
            {"store_sale", QString::number(sale_[at.goods])},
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

// The rule function deletes first, and the account follows only if it succeeded. Movements from
// before the current count did not count any more, so clearing them leaves the shelf unchanged.
// Taking the entry off the list keeps it from being picked again.
void Sequence::deleteDocument(std::vector<Document>& list, int kind) {
    if (list.empty())
        return;
    const size_t i = size_t(pick(int(list.size())));
    if (!stockroom::deleteDocument(db_, kind, list[i].number))
        return odd(
            QStringLiteral("document %1 of kind %2 not deleted").arg(list[i].number).arg(kind));
    for (size_t m : list[i].moves)
        moves_[m].alive = false;
    list.erase(list.begin() + long(i));
    did(QStringLiteral("deleteDocument %1").arg(kind));
}

void Sequence::step(int n) {
    step_ = n;
    // About one step in twelve ends the day first. The check has to come before day_ moves on,
    // because it closes the day just finished. One time in five a day is skipped. The check stands
    // outside the try below, so a database error in it ends the whole run.
    if (chance(0.08)) {
        check(QStringLiteral("the end of ") + dayText(day_), day_);
        day_ = day_.addDays(1 + (chance(0.2) ? 1 : 0));
        clock_.setNow(now());
    }
    // The actions and how often each comes, out of their sum.
    const std::pair<int, std::function<void()>> actions[] = {
        {30, [&] { receipt(); }},
        {4, [&] { orderReceipt(); }},
        {3, [&] { deleteReceipt(); }},
        {3, [&] { outgoing(4); }},
        {14, [&] { outgoing(5); }},
        {4, [&] { deleteWholesale(); }},
        {16, [&] { returnWholesale(); }},
        {9, [&] { deleteReturn(); }},
        {8, [&] { outgoing(7); }},
        {2, [&] { deleteDocument(damages_, 7); }},
        {7,
         [&] {
             // A kind that is switched off keeps its weight, so the other actions come at the same
             // odds. A step that lands here then does nothing.
             if (mix_.approvals)
                 approve();
         }},
        {6, [&] { outgoing(8); }},
        {2, [&] { deleteDocument(presales_, 8); }},
        {4, [&] { presaleReturn(); }},
        {4, [&] { outgoing(12); }},
        {2, [&] { deleteDocument(requisitions_, 12); }},
        {12,
         [&] {
             if (mix_.transfers)
                 transfer();
         }},
        {2,
         [&] {
             if (mix_.transfers)
                 deleteDocument(transfers_, 10);
         }},
        {5, [&] { gift(); }},
        {2, [&] { deleteGift(); }},
        {2, [&] { newPrices(); }},
        {18, [&] { till(); }},
        {5, [&] { voidTillLine(); }},
        {6, [&] { visit(); }},
        {16, [&] { clubTake(); }},
        {2, [&] { deleteClubTake(); }},
        {7, [&] { snapshot(); }},
        {6, [&] { adopt(); }},
        {2, [&] { deleteBase(); }},
    };
    // The weights add up to 203, so a receipt comes in 30 of 203 steps. Summing them here lets a
    // weight change without any other edit.
    int total = 0;
    for (const auto& a : actions)
        total += a.first;
    try {
        // Walks down the list, taking off each weight passed. A draw of 32 is not below 30, leaves
        // 2, and 2 is below the next weight of 4, so orderReceipt runs.
        int a = pick(total);
        for (const auto& [weight, act] : actions) {
            if (a < weight) {
                act();
                break;
            }
            a -= weight;
        }
    } catch (const db::DbError& e) {
        // A rule that throws counts as a broken figure, and the sequence goes on with the next
        // step.
        odd(QStringLiteral("a rule threw: ") + e.message());
    }
}

} // namespace detail

Run run(db::Db& db, std::uint32_t seed, int steps, const Mix& mix) {
    Run r;
    r.seed = seed;
    r.steps = steps;
    Sequence s(db, seed, mix);
    // The rules read the day of a save from the clock: the sequence's.
    platform::Clock& before = platform::clock();
    // The clock is shared by the whole program and this one lives inside `s`, so the earlier clock
    // must be back in place before `s` goes out of scope at the return.
    platform::setClock(&s.clock());
    try {
        s.prepare();
        for (int i = 1; i <= steps; ++i)
            s.step(i);
        // Runs to lastDate() so that documents dated ahead of the last day are covered too.
        s.check(QStringLiteral("the whole range"), s.lastDate());
    } catch (const db::DbError& e) {
        // Errors from prepare and from the checks arrive here. The steps left are dropped, but
        // what was found so far is still returned.
        s.broken() << QStringLiteral("the sequence stopped: ") + e.message();
    }
    platform::setClock(&before);
    r.actions = s.actions();
    r.done = s.done();
    r.broken = s.broken();
    return r;
}

// Seed and steps, together with the same Mix, repeat the run that broke.
QStringList report(const Run& r) {
    QStringList out;
    // The broken text goes in last, so that a "%1" inside it is not taken for a placeholder.
    for (const QString& b : r.broken)
        out << QStringLiteral("seed %1, steps %2: %3").arg(r.seed).arg(r.steps).arg(b);
    return out;
}

} // namespace stockledger
