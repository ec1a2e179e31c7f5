// The stock ledger's counts and its check: snapshots counted and adopted as the stocktaking
// windows do, the base deleted, and the stock, the recount and the stock amount report against
// its own account.
#include "bench/stock_ledger_account.h"

#include <QDate>
#include <QMap>
#include <QSet>

#include "common/base/money.h"
#include "db/stock_balance.h"
#include "stockroom/reports/stock_amount.h"
#include "stockroom/stocktaking/stocktaking.h"

namespace stockledger::detail {

// 新增盘点单: the stock copied; each of the ledger's batches counted as the
// sequence holds it, some a little more or less (what the shelf showed);
// 生成 and 保存 on the sheet's day.
void Sequence::snapshot() {
    // The salon runs its first twelve days without a count: every movement
    // counts.
    if (day_ < kStart.addDays(12))
        return;
    const QString number = stockroom::startStocktaking(db_, day_);
    if (number.isEmpty())
        return odd(QStringLiteral("no stocktaking number"));
    saved();
    Count c{number, saves_, day_, {}};
    QSet<QString> lined;
    for (const QVariantMap& l :
         db_.select(QStringLiteral("SELECT id, stalk_gid, stalk_date, stalk_yxdate, "
                                   "stalk_warehouse FROM new_stalk WHERE stalk_id = :n"),
                    {{"n", number}})) {
        const QString key =
            QStringList{l.value("stalk_gid").toString(), l.value("stalk_date").toString().left(10),
                        l.value("stalk_yxdate").toString().left(10),
                        l.value("stalk_warehouse").toString()}
                .join('|');
        if (!key.startsWith(QStringLiteral("SL")))
            continue; // goods the sequence does not keep
        lined.insert(key);
        const long long book = shelf(key);
        // Now and then a line left uncounted: its book figure stands.
        if (chance(0.25)) {
            c.counted.insert(key, book);
            ++done_[QStringLiteral("line left uncounted")];
            continue;
        }
        // Nothing is counted below zero, whatever the book says.
        const long long counted = std::max<long long>(0, book + (chance(0.3) ? pick(5) - 2 : 0));
        c.counted.insert(key, counted);
        const QString refused =
            stockroom::setCounted(db_, l.value("id").toLongLong(), QString::number(counted));
        if (!refused.isEmpty())
            return odd(QStringLiteral("count of %1 refused: %2").arg(key, refused));
    }
    for (int g = 0; g < kGoodsCount; ++g)
        for (int b = 0; b < 2; ++b)
            for (const QString& h : kHouses) {
                const QString key = Batch{g, b, h}.key();
                if (!lined.contains(key) && shelf(key) != 0)
                    differs(QStringLiteral("sheet ") + key,
                            QStringLiteral("step %1: stocktaking %2 has no line of %3, %4 by the "
                                           "sequence's account")
                                .arg(step_)
                                .arg(number, key)
                                .arg(shelf(key)));
            }
    const stockroom::CountResult r = stockroom::computeStocktaking(db_, number);
    if (!r.done)
        return odd(QStringLiteral("stocktaking %1 not computed: %2").arg(number, r.problem));
    stockroom::saveStocktaking(db_, number, day_, QStringLiteral("张三"), QStringLiteral("李四"),
                               kOperator, r.amount);
    counts_.push_back(c);
    did(__func__);
    // Counted at close of business, adopted at once now and then.
    if (chance(0.4))
        adopt(counts_.size() - 1);
}

// 调整为库存 of a saved count: the latest mostly, an older one again now and
// then.
void Sequence::adopt() {
    if (counts_.empty())
        return;
    adopt(chance(0.7) ? counts_.size() - 1 : size_t(pick(int(counts_.size()))));
}

void Sequence::adopt(size_t i) {
    if (!stockroom::adoptStocktaking(db_, counts_[i].number))
        return odd(QStringLiteral("stocktaking %1 not adopted").arg(counts_[i].number));
    base_ = counts_[i];
    did(__func__);
}

// The base deleted in 库存盘点单管理: no base then, and every movement counts.
void Sequence::deleteBase() {
    if (!base_)
        return;
    if (stockroom::deleteStocktaking(db_, base_->number) != stockroom::StocktakingDelete::Deleted)
        return odd(QStringLiteral("stocktaking %1 not deleted").arg(base_->number));
    const QString gone = base_->number;
    counts_.erase(std::remove_if(counts_.begin(), counts_.end(),
                                 [&](const Count& c) { return c.number == gone; }),
                  counts_.end());
    base_.reset();
    did(__func__);
}

// The quantity of every batch of the ledger's goods in a stock view.
QMap<QString, Money> stockOf(db::Db& db, const QString& view) {
    QMap<QString, Money> out;
    for (const QVariantMap& r :
         db.select(QStringLiteral("SELECT store_id, store_date, store_yxdate, store_warehouse, "
                                  "store_num FROM ") +
                   view + QStringLiteral(" WHERE store_id LIKE 'SL%'"))) {
        const QString key =
            QStringList{r.value("store_id").toString(), r.value("store_date").toString().left(10),
                        r.value("store_yxdate").toString().left(10),
                        r.value("store_warehouse").toString()}
                .join('|');
        out[key] += Money::fromVariant(r.value("store_num"));
    }
    return out;
}

void Sequence::check(const QString& when, const QDate& last) {
    QMap<QString, Money> own;
    for (int g = 0; g < kGoodsCount; ++g)
        for (int b = 0; b < 2; ++b)
            for (const QString& h : kHouses) {
                const QString key = Batch{g, b, h}.key();
                own.insert(key, Money::fromUnits(shelf(key) * 10000));
            }
    for (const QString& view : {QStringLiteral("store"), QStringLiteral("store_recount")}) {
        const QMap<QString, Money> kept = stockOf(db_, view);
        QSet<QString> keys(own.keyBegin(), own.keyEnd());
        for (auto it = kept.begin(); it != kept.end(); ++it)
            keys.insert(it.key());
        for (const QString& key : keys)
            if (kept.value(key) != own.value(key))
                differs(view + ' ' + key,
                        QStringLiteral("%1: %2 shows %3 of %4, the sequence holds %5")
                            .arg(when, view, kept.value(key).toString(2), key,
                                 own.value(key).toString(2)));
    }
    if (!stock::differences(db_).isEmpty())
        differs(QStringLiteral("balance"),
                when + QStringLiteral(": the kept balance differs from its recount"));
    // The stock amount report per warehouse, from the period's start (the
    // base's day, or today without a base) to `last`: each goods closes at
    // the sequence's shelf, and under a base its transfer columns hold every
    // transfer on top of the count.
    const QDate from = stockroom::stockAmountPeriodStart(db_, day_);
    if (base_ && from != base_->day)
        differs(QStringLiteral("period start"),
                QStringLiteral("%1: 库存金额报表 starts on %2, the base is of %3")
                    .arg(when, dayText(from), dayText(base_->day)));
    for (const QString& h : kHouses) {
        const QList<QStringList> rows = stockroom::stockAmountReport(db_, h, from, last);
        for (int g = 0; g < kGoodsCount; ++g) {
            const QString id = QString::fromLatin1(kGoods[g].id);
            long long closing = 0, in = 0, out = 0;
            for (int b = 0; b < 2; ++b)
                closing += shelf(Batch{g, b, h}.key());
            for (const Move& m : moves_)
                if (m.at.goods == g && m.at.house == h && counts(m)) {
                    if (m.transfer > 0)
                        in += m.qty;
                    if (m.transfer < 0)
                        out -= m.qty;
                }
            Money shown[3];
            for (const QStringList& r : rows)
                if (r.value(0) == id) {
                    shown[0] += Money::fromString(r.value(stockroom::kClosingColumn));
                    shown[1] += Money::fromString(r.value(stockroom::kTransferInColumn));
                    shown[2] += Money::fromString(r.value(stockroom::kTransferInColumn + 2));
                }
            const long long expected[3] = {closing, in, out};
            const char* what[3] = {"期末库存数量", "调入数量", "调出数量"};
            for (int k = 0; k < (base_ ? 3 : 1); ++k)
                if (shown[k] != Money::fromUnits(expected[k] * 10000))
                    differs(
                        QStringLiteral("report %1 %2 %3").arg(h, id, QLatin1String(what[k])),
                        QStringLiteral("%1: 库存金额报表 of %2 from %3 to %4 shows %5 %6 of %7, "
                                       "the sequence holds %8")
                            .arg(when, h, dayText(from), dayText(last), QString::fromUtf8(what[k]),
                                 shown[k].toString(2), id)
                            .arg(expected[k]));
        }
    }
}

} // namespace stockledger::detail
