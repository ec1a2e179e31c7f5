// The stock ledger's back-store documents: receipts (of orders too), supplier returns,
// wholesales, damage reports and their approval, pre-sales and their returns, requisitions,
// transfers, gifts and new catalogue prices, each as its window saves it.
#include "bench/stock_ledger_account.h"

#include <QSet>
#include <algorithm>

#include "common/base/money.h"
#include "stockroom/documents/adjust_transfer.h"
#include "stockroom/documents/document_management.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"
#include "stockroom/master/goods_master.h"
#include "stockroom/stocktaking/approval.h"
#include "stockroom/stocktaking/gifts.h"

namespace stockledger::detail {

// A receipt of one or two goods into 主仓库 or 二仓, now and then at a cost
// price other than the catalogue's.
void Sequence::receipt() {
    const QString number = stockroom::takevouid(db_, 3);
    const QString house = chance(0.8) ? kMain : kSecond;
    const QDate date = documentDate(true);
    Document d{3, number, {}};
    struct Line {
        Batch at;
        long long qty;
        int price;
    };
    QList<Line> lines;
    const int first = pick(kGoodsCount);
    for (int i = 0, n = 1 + pick(2); i < n; ++i) {
        const Batch at{(first + i) % kGoodsCount, pick(2), house};
        const long long qty = 1 + pick(8);
        const int price = cost_[at.goods] + (chance(0.3) ? 1 + pick(3) : 0);
        if (!writeLine(3, number, at, qty, price, {}, {}))
            return;
        lines.append({at, qty, price});
    }
    if (!saveHeader(3, number, date))
        return;
    for (const Line& l : lines)
        d.moves << addMove(l.at, l.qty, l.price, date);
    receipts_.push_back(d);
    did(__func__);
}

// A purchase order of one goods, received in 主仓库 by a receipt of the
// order (13) that copies its lines.
void Sequence::orderReceipt() {
    const QString order = stockroom::takevouid(db_, 1);
    const Batch at{pick(kGoodsCount), pick(2), kMain};
    const long long qty = 1 + pick(6);
    const int price = cost_[at.goods];
    if (!writeLine(1, order, at, qty, price, {}, {}) || !saveHeader(1, order, day_))
        return;
    const QString number = stockroom::takevouid(db_, 13);
    if (stockroom::copyPurchaseOrder(db_, order, number, day_) != 1)
        return odd(QStringLiteral("order %1 not copied into %2").arg(order, number));
    const QDate date = documentDate(true);
    if (!saveHeader(13, number, date, order))
        return;
    receipts_.push_back(Document{3, number, {addMove(at, qty, price, date)}});
    did(__func__);
}

// A receipt deleted in document management, while another receipt brings
// each of its goods into the same warehouse.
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
    if (!stockroom::deleteDocument(db_, 3, d.number))
        return odd(QStringLiteral("receipt %1 not deleted").arg(d.number));
    for (size_t m : d.moves)
        moves_[m].alive = false;
    receipts_.erase(receipts_.begin() + long(i));
    did(__func__);
}

// A supplier return (4), a wholesale (5), a damage report (7), a pre-sale
// (8) or a requisition (12) of one or two batches of one warehouse, each
// within its stock, at the batch's cost price.
void Sequence::outgoing(int kind) {
    const QString house = chance(0.75) ? kMain : kHouses[pick(3)];
    QList<WholesaleLine> lines;
    QSet<int> goods;
    for (int i = 0, n = 1 + pick(2); i < n; ++i) {
        const std::optional<Batch> at = stocked(house);
        if (!at || goods.contains(at->goods))
            continue;
        goods.insert(at->goods);
        lines.append(
            {*at, 1 + pick(int(std::min<long long>(3, shelf(at->key())))), batchPrice(*at)});
    }
    if (lines.isEmpty())
        return;
    const QString number = stockroom::takevouid(db_, kind);
    // A pre-sale's records are dated by it: it always has a date.
    const QDate date = documentDate(kind != 8);
    for (const WholesaleLine& l : lines) {
        const QString share = kind == 5                ? QString::number(sale_[l.at.goods] - 1)
                              : kind == 7 || kind == 4 ? QString::number(l.price)
                                                       : QString();
        const QString sale = kind == 8 ? QString::number(sale_[l.at.goods]) : QString();
        if (!writeLine(kind, number, l.at, l.qty, l.price, share, sale))
            return;
    }
    if (!saveHeader(kind, number, date))
        return;
    Document d{kind, number, {}};
    Wholesale w;
    w.number = number;
    w.date = date;
    w.saved = saves_;
    for (const WholesaleLine& l : lines) {
        d.moves << addMove(l.at, -l.qty, l.price, date);
        w.lines.append(l);
    }
    w.moves = d.moves;
    if (kind == 5)
        wholesales_.push_back(w);
    else if (kind == 7)
        damages_.push_back(d);
    else if (kind == 8)
        presales_.push_back(d);
    else if (kind == 12)
        requisitions_.push_back(d);
    did(QStringLiteral("outgoing %1").arg(kind));
}

// A pre-sale return into 主仓库, picked from the catalogue: at its cost price
// of the day, which a batch may not have come in at.
void Sequence::presaleReturn() {
    const Batch at{pick(kGoodsCount), pick(2), kMain};
    const long long qty = 1 + pick(3);
    const QString number = stockroom::takevouid(db_, 9);
    const int price = cost_[at.goods];
    if (!writeLine(9, number, at, qty, price, {}, QString::number(sale_[at.goods])))
        return;
    const QDate date = documentDate(true);
    if (!saveHeader(9, number, date))
        return;
    addMove(at, qty, price, date);
    did(__func__);
}

// A damage report approved: on the day mostly, now and then with another day
// in the picker, before the report's or a count's day too. It moves to that
// day; its goods left when it was saved.
void Sequence::approve() {
    if (damages_.empty())
        return;
    const size_t i = size_t(pick(int(damages_.size())));
    const Document d = damages_[i];
    const QDate date = chance(0.6) ? day_ : day_.addDays(pick(6) - 4);
    const stockroom::Approval a =
        stockroom::approveDocument(db_, 7, d.number, QStringLiteral("张三"), QStringLiteral("李四"),
                                   QStringLiteral("王五"), kOperator, date);
    if (a != stockroom::Approval::Approved)
        return odd(QStringLiteral("report %1 not approved").arg(d.number));
    for (size_t m : d.moves)
        moves_[m].date = date;
    damages_.erase(damages_.begin() + long(i));
    did(__func__);
}

void Sequence::transfer() {
    const QString from = chance(0.7) ? kMain : kHouses[pick(3)];
    QString to = kHouses[pick(3)];
    if (to == from)
        to = from == kFront ? kMain : kFront;
    QList<WholesaleLine> lines;
    QSet<int> goods;
    const QString number = stockroom::takevouid(db_, 10);
    for (int i = 0, n = 1 + pick(2); i < n; ++i) {
        const std::optional<Batch> at = stocked(from);
        if (!at || goods.contains(at->goods))
            continue;
        goods.insert(at->goods);
        // Now and then more than the source holds: the line is refused.
        if (chance(0.1)) {
            const long long more = shelf(at->key()) + 1 + pick(3);
            if (stockroom::addTransferLine(db_, number, stockRow(*at), QString::number(more), to,
                                           from)
                    .added)
                return odd(QStringLiteral("transfer line of %1 taken for %2, %3 holds %4")
                               .arg(at->key())
                               .arg(more)
                               .arg(from)
                               .arg(shelf(at->key())));
        }
        const long long qty = 1 + pick(int(std::min<long long>(4, shelf(at->key()))));
        const stockroom::LineOutcome added =
            stockroom::addTransferLine(db_, number, stockRow(*at), QString::number(qty), to, from);
        if (!added.added)
            return odd(QStringLiteral("transfer line refused: ") + added.message);
        lines.append({*at, qty, batchPrice(*at)});
    }
    if (lines.isEmpty())
        return;
    const QDate date = documentDate(false);
    auto save = [&](const QString& source) {
        return stockroom::saveTransfer(db_, {number, to, source, QString(), QStringLiteral("张三"),
                                             QStringLiteral("李四"), kOperator, date});
    };
    // Now and then the header names as its source the third warehouse,
    // which holds too little of a line's batch (as a transfer brought back
    // with its source left open): the save must refuse and write nothing,
    // and the shelf stays as it was. The right source is then picked.
    QString source = from;
    const QString third = kHouses[3 - kHouses.indexOf(from) - kHouses.indexOf(to)];
    const bool short_ = std::any_of(lines.cbegin(), lines.cend(), [&](const WholesaleLine& l) {
        return shelf(Batch{l.at.goods, l.at.batch, third}.key()) < l.qty;
    });
    if (short_ && chance(0.3)) {
        ++done_[QStringLiteral("transfer tried from a source holding too little")];
        const stockroom::DocumentSave wrong = save(third);
        if (!wrong.saved) {
            did(QStringLiteral("transfer refused"));
        } else {
            odd(QStringLiteral("transfer %1 saved from %2, which holds too little of its lines")
                    .arg(number, third));
            source = third; // what the stock now holds
        }
    }
    if (source == from) {
        const stockroom::DocumentSave out = save(from);
        if (!out.saved)
            return odd(QStringLiteral("transfer %1 not saved: %2").arg(number, out.message));
    }
    saved();
    Document d{10, number, {}};
    for (const WholesaleLine& l : lines) {
        d.moves << addMove(Batch{l.at.goods, l.at.batch, source}, -l.qty, l.price, date, -1);
        d.moves << addMove(Batch{l.at.goods, l.at.batch, to}, l.qty, l.price, date, +1);
    }
    transfers_.push_back(d);
    did(__func__);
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
    saved();
    gifts_.push_back(Document{14, out.number, {addMove(*at, -qty, batchPrice(*at), e.date)}});
    did(__func__);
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
    did(__func__);
}

// New prices in the catalogue: a cost price fixed anew (定进价), or a sale
// price adjusted (货品调价) on a batch of the goods. Neither moves stock.
void Sequence::newPrices() {
    const int g = pick(kGoodsCount);
    if (chance(0.5)) {
        const int price = kGoods[g].price + pick(4);
        stockroom::setCostPrice(db_, QString::fromLatin1(kGoods[g].id), QString::number(price),
                                true);
        cost_[g] = price;
        did(__func__);
        return;
    }
    const std::optional<Batch> at = stocked(kMain);
    if (!at)
        return;
    const QString number = stockroom::takevouid(db_, 11);
    const int sale = kGoods[at->goods].sale + pick(5);
    const stockroom::LineOutcome added =
        stockroom::addAdjustLine(db_, number, stockRow(*at), QString::number(sale));
    if (!added.added)
        return odd(QStringLiteral("price line refused: ") + added.message);
    const stockroom::DocumentSave out =
        stockroom::saveAdjust(db_, number, day_, QStringLiteral("李四"), kOperator);
    if (!out.saved)
        return odd(QStringLiteral("price adjustment %1 not saved: %2").arg(number, out.message));
    saved();
    sale_[at->goods] = sale;
    did(__func__);
}

} // namespace stockledger::detail
