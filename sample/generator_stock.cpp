// Stock documents, stocktakings, opening stock, gifts, returns, counters, the stock balance.
#include <QSet>

#include <algorithm>

#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "sample/generator_class.h"
#include "stockroom/documents/document_returns.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"

namespace sample::gen {

// Returns the running number of a document kind, read from the database on first use and kept in
// counters_ afterwards. The result is a reference so that take() advances the kept counter and not
// a copy. Callers use it at once and do not hold on to it while other counters are added.
Counter& Generator::counter(int kind) {
    auto it = counters_.find(kind);
    if (it != counters_.end())
        return *it;
    Counter c;
    QVariant v = db_.scalar("SELECT voucher_id FROM new_voucher WHERE voucher_kind = :k",
                            {{"k", QString::number(kind)}});
    // A row whose number is null or blank is treated like a missing row, because there is nothing
    // to count on from.
    if (v.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty()) {
        c.current = v.toString().trimmed();
        // Marks that there is a row to update; counters() writes back only the counters that carry
        // this mark.
        c.known = true;
    } else {
        // No counter row: numbers of the same shape, two letters and the year.
        c.current = (kind == 88 ? QStringLiteral("YJ") : QStringLiteral("DJ")) +
                    QString::number(o_.lastDay.year()) + "1";
    }
    return *counters_.insert(kind, c);
}

// Keeps the person id for each combination of handler, examiner and storekeeper, so the database
// is asked once per combination and not once per document. The order of names matters: the same
// three people in other roles form another key.
QString Generator::person(const Employee& per, const Employee& exam, const Employee& store) {
    const QString key = per.name + "|" + exam.name + "|" + store.name;
    auto it = persons_.find(key);
    if (it != persons_.end())
        return *it;
    // The back store's own rule makes (or finds) the person row.
    const QString id =
        stockroom::personid(db_, per.name, exam.name, store.name, QStringLiteral("管理员"));
    persons_.insert(key, id);
    return id;
}

// Makes one document of the given kind: it picks people and a number, moves each line in stock_
// and writes it, then writes the header. The header comes last because its amount is the sum of
// the lines that could be filled. The outcome depends on the stock left by earlier documents, so
// calls should follow the order of the dates.
void Generator::stockDocument(const QDate& d, int kind) {
    // These are positions in kWarehouses and also the second half of the stock key, so they must
    // match the order of that list.
    const int main = 0, front = 1, beauty = 2;
    const Employee& per = activeEmployee(d);
    const Employee& exam = activeEmployee(d, "店长");
    const Employee& store = activeEmployee(d);
    const QString pid = person(per, exam, store);
    // The number is taken before it is known whether any line can be filled, so a document that
    // comes to nothing leaves a gap in the numbering.
    const QString number = counter(kind).take();
    const QString dt = dateText(d);
    const QString supplier = suppliers_[r_.below(int(suppliers_.size()))];
    const int lines = 1 + r_.below(19);
    const int quarterBatch = (d.month() - 1) / 3;
    // All documents of one quarter share a batch date, 60 days before the quarter begins, so
    // receipts add up in a few batches. A document of 20 May 2023 falls in the quarter from 1
    // April and gets the batch of 31 January 2023.
    const QDate batch = QDate(d.year(), quarterBatch * 3 + 1, 1).addDays(-60);
    int warehouse = main, from = main;
    // Chooses where the goods move. Kinds 7 and 12 use the front or beauty store, 8 and 9 the
    // beauty store, and 10 moves from the main store to one of the other two. The remaining kinds
    // work in the main store.
    switch (kind) {
    case 7:
    case 12:
        warehouse = r_.chance(50) ? front : beauty;
        break;
    case 8:
    case 9:
        warehouse = beauty;
        break;
    case 10:
        warehouse = r_.chance(50) ? front : beauty;
        from = main;
        break;
    default:
        break;
    }
    Money amount;
    QSet<int> used;
    int written = 0;
    // The count is an upper limit: goods drawn twice and goods without enough stock are skipped
    // and not replaced, so a document may have fewer lines.
    for (int l = 0; l < lines; ++l) {
        const int g = r_.below(int(goods_.size()));
        if (used.contains(g))
            continue;
        // Marked before the stock is tried, so goods that could not be supplied are not tried
        // again for this document.
        used.insert(g);
        const Item& it = goods_[g];
        qint64 qty = 0;
        QDate bd = batch;
        switch (kind) {
        // These three kinds only record a quantity and leave stock_ unchanged.
        case 1:
        case 2:
        case 11:
            qty = 10 + r_.below(50);
            break;
        case 3:
            qty = 20 + r_.below(40);
            stock_.add(g, main, batch, qty);
            break;
        case 6:
        case 9:
            qty = 1 + r_.below(3);
            stock_.add(g, warehouse, batch, qty);
            break;
        // The goods keep their batch date when they change store, so their expiry date does not
        // change either. They are added to the target only if they really left the source;
        // otherwise a transfer would create stock.
        case 10:
            qty = 5 + r_.below(20);
            bd = stock_.take(g, from, qty);
            if (bd.isValid())
                stock_.add(g, warehouse, bd, qty);
            break;
        default: // 4, 5, 7, 8, 12 take from stock
            qty = 1 + r_.below(kind == 5 ? 10 : 3);
            bd = stock_.take(g, warehouse, qty);
            break;
        }
        // An invalid date means that take() could not supply the quantity. The line is dropped
        // before it can touch the amount, the table or the count of written lines.
        if (!bd.isValid())
            continue;
        // For kind 11 this column carries the present price, for kind 7 the cost, and otherwise 90
        // percent of the price to one decimal. Goods priced at 185 get 166.5.
        const Money share =
            kind == 11 ? it.price : (kind == 7 ? it.cost : it.price.times(0.9).rounded(1));
        // A price adjustment records a sale price 5 percent higher, rounded to a whole amount: 200
        // becomes 210, next to the 200 in the share column. The price in goods_ itself does not
        // change.
        const Money sale = kind == 11 ? it.price.times(1.05).rounded(0) : it.price;
        // Kinds 4 and 5 are valued at the share price, all others at cost. Three pieces priced at
        // 200 and costing 100 add 540 to a wholesale document but 300 to a receipt.
        amount += (kind == 4 || kind == 5 ? share : it.cost).times(double(qty));
        goodsLine_->add({{"voucher_id", number},
                         {"voucher_kind", QString::number(kind)},
                         {"goods_id", it.id},
                         {"goods_code", it.code},
                         {"goods_name", it.name},
                         {"goods_kind", it.kind},
                         {"goods_brand", it.brand},
                         {"goods_unit", it.unit},
                         {"goods_stand", it.stand},
                         {"goods_num", QString::number(qty)},
                         {"goods_price", it.cost.toVariant()},
                         {"goods_sale", sale.toVariant()},
                         {"goods_share", share.toVariant()},
                         {"goods_date", dateText(bd)},
                         {"goods_yxdate", dateText(bd.addYears(3))},
                         {"goods_place", it.place},
                         {"warehouse", kWarehouses[warehouse]}});
        if (kind == 8 && goodsys_->enabled()) {
            // The goods goes into use: its current record closes, a new one
            // opens. As the pre-sale save writes it, the record names its
            // pre-sale and the record it closed, so that deleting the
            // pre-sale takes it back.
            const QString ysid = counter(88).take();
            // A typed null, so that the first record of any goods stores NULL for the record it
            // closed.
            QVariant closed(QMetaType::fromType<QString>());
            auto prev = currentPresale_.find(g);
            if (prev != currentPresale_.end()) {
                // The previous record may still be waiting in the writer; without this flush the
                // update below would find no row to close.
                goodsys_->flush();
                closePresaleQ_->bindValue(0, prev->ysid);
                if (!closePresaleQ_->exec())
                    throw db::DbError(closePresaleQ_->lastError().text(),
                                      closePresaleQ_->lastQuery());
                closed = prev->ysid;
            }
            // Must follow the lookup above, since it overwrites the entry that tells which record
            // to close. From here on the new record is the one the next pre-sale of these goods
            // will close.
            currentPresale_[g] = {ysid, dt};
            goodsys_->add({{"ysid", ysid},
                           {"goodsid", it.id},
                           {"goodsname", it.name},
                           {"goodscode", it.code},
                           {"goodsnum", QString::number(qty)},
                           {"ysdate", dt},
                           {"ynvolid", "是"},
                           {"prepare_id", number},
                           {"closed_ysid", closed}});
        }
        ++written;
        ++rowsSinceCommit_;
    }
    if (written == 0 && kind != 1)
        return; // nothing in stock to move: no document
    // value() gives a null pointer for a kind that has no header writer; the lines written above
    // then stay without a header.
    TableWriter* h = headers_.value(kind);
    if (!h)
        return;
    const QString inv = "FP" + digits(r_, 8);
    // The settled sum is 98 percent of the amount, to two decimals: 540 gives 529.20.
    const Money paid = amount.times(0.98).rounded(2);
    const QString way = kPayments[r_.below(kPayments.size())];
    // Draws from the first three sections only, so kSections needs at least that many entries.
    const QString part = kSections[r_.below(3)];
    switch (kind) {
    // Purchases from the last 19 days before the end, and those on the last day, stay unapproved
    // with "否"; older ones get "是". sourcedReturns selects on this mark, so the most recent
    // purchases are never returned.
    case 1:
        h->add({{"purchase_id", number},
                {"purchase_gustomer", supplier},
                {"purchase_date", dt},
                {"purchase_ydate", dateText(d.addDays(7))},
                {"purchase_yon", d.daysTo(o_.lastDay) < 20 ? "否" : "是"},
                {"purchase_examdate", dateText(d.addDays(1))},
                {"purchase_per", pid}});
        break;
    case 2:
        h->add({{"reject_id", number},
                {"purchase_id", ""},
                {"reject_invoice", inv},
                {"reject_date", dt},
                {"reject_per", pid}});
        break;
    case 3:
        h->add({{"instore_id", number},
                {"purchase_id", ""},
                {"instore_invoice", inv},
                {"instore_way", way},
                {"instore_gustomer", supplier},
                {"instore_smoney", paid.toVariant()},
                {"instore_date", dt},
                {"instore_per", pid},
                {"instore_kind", "采购入库"}});
        break;
    case 4:
        h->add({{"sreject_id", number},
                {"sreject_invoice", inv},
                {"sreject_way", way},
                {"sreject_gustomer", supplier},
                {"sreject_smoney", paid.toVariant()},
                {"sreject_date", dt},
                {"sreject_reason", "质量问题"},
                {"sreject_meno", ""},
                {"sreject_per", pid}});
        break;
    case 5:
        h->add({{"wholesale_id", number},
                {"wholesale_invoice", inv},
                {"wholesale_gustomer", "杭州美容院"},
                {"wholesale_way", way},
                {"wholesale_smoney", paid.toVariant()},
                {"wholesale_date", dt},
                {"wholesale_per", pid}});
        break;
    case 6:
        h->add({{"preject_id", number},
                {"preject_invoice", inv},
                {"preject_way", way},
                {"wholesale_id", ""},
                {"preject_smoney", paid.toVariant()},
                {"preject_date", dt},
                {"preject_per", pid}});
        break;
    // Uses the same 20-day limit as purchases: a damage report 19 days before the end is still
    // open, one 20 days before it is approved.
    case 7:
        h->add({{"damage_id", number},
                {"damage_part", part},
                {"damage_date", dt},
                {"damage_reason", "破损"},
                {"damage_meno", ""},
                {"damage_yon", d.daysTo(o_.lastDay) < 20 ? "否" : "是"},
                {"damage_per", pid}});
        break;
    case 8:
        h->add({{"prepare_id", number},
                {"prepare_part", part},
                {"prepare_date", dt},
                {"prepare_meno", ""},
                {"prepare_per", pid}});
        break;
    case 9:
        h->add({{"yreject_id", number},
                {"yreject_part", part},
                {"yreject_date", dt},
                {"yreject_reason", "未用完"},
                {"yreject_meno", ""},
                {"yreject_per", pid}});
        break;
    // The "in" side is the store that received the goods above and the "out" side the one that
    // gave them, so swapping the two would contradict the lines.
    case 10:
        h->add({{"allcate_id", number},
                {"allcate_instr", kWarehouses[warehouse]},
                {"allcate_outstr", kWarehouses[from]},
                {"allcate_date", dt},
                {"allcate_meno", ""},
                {"allcate_per", pid}});
        break;
    case 11:
        h->add({{"adjust_id", number}, {"adjust_date", dt}, {"adjust_per", pid}});
        break;
    case 12:
        h->add({{"get_id", number}, {"get_part", part}, {"get_date", dt}, {"get_per", pid}});
        break;
    default:
        break;
    }
}

// Counts everything in stock_, writes a line for each batch and then corrects stock_ to the
// counted numbers. Documents made before the call are part of the book quantity, and those made
// after it start from the count.
void Generator::stocktaking(const QDate& d, bool base) {
    // The number is built from the date alone, for example PD20231231, so there can be only one
    // stocktaking a day.
    const QString id = "PD" + d.toString("yyyyMMdd");
    const Employee& per = activeEmployee(d);
    const QString pid = person(per, activeEmployee(d, "店长"), activeEmployee(d));
    Money gainOrLoss; // Σ (counted − book) × sale price: the header's mark
    // In the batches' order, not the hash table's, which differs from one
    // process to the next: each draw below falls to the same batch every run.
    QList<BatchKey> keys = stock_.batches.keys();
    std::sort(keys.begin(), keys.end());
    for (const BatchKey& key : std::as_const(keys)) {
        // Each entry is keyed by goods index and warehouse index and holds that pair's quantities
        // by batch date. The iterator has to be a writable one, because the count is stored back
        // through it.
        const auto it = stock_.batches.find(key);
        const Item& g = goods_[it.key().first];
        for (auto b = it->begin(); b != it->end(); ++b) {
            // Used-up batches stay in the map with nothing left in them; they get no line and use
            // no random draw.
            if (b.value() <= 0)
                continue;
            // Now and then a piece is missing at the count; the count is what stays.
            const qint64 counted = b.value() - (r_.chance(5) ? 1 : 0);
            stalk_->add({{"stalk_id", id},
                         {"stalk_gid", g.id},
                         {"stalk_code", g.code},
                         {"stalk_name", g.name},
                         {"stalk_kind", g.kind},
                         {"stalk_brand", g.brand},
                         {"stalk_stand", g.stand},
                         {"stalk_unit", g.unit},
                         {"stalk_num1", QString::number(b.value())},
                         {"stalk_num2", QString::number(counted)},
                         {"stalk_ky", counted == b.value()  ? "平"
                                      : counted > b.value() ? "盈"
                                                            : "亏"},
                         {"stalk_price", g.cost.toVariant()},
                         {"stalk_sale", g.price.toVariant()},
                         {"stalk_place", g.place},
                         {"stalk_date", dateText(b.key())},
                         {"stalk_yxdate", dateText(b.key().addYears(3))},
                         {"stalk_warehouse", kWarehouses[it.key().second]}});
            // Adds the value of the difference: one missing piece priced at 200 changes the sum by
            // -200. This has to happen before the next statement, which overwrites the book
            // quantity.
            gainOrLoss += g.price.times(double(counted - b.value()));
            b.value() = counted;
        }
    }
    // The header can only be written now, since its mark follows from the sum over all lines. With
    // base set, the "*" makes this count the base.
    stalking_->add({{"stalk_id", id},
                    {"stalk_date", dateText(d)},
                    {"stalk_ky", gainOrLoss.isZero()      ? "平"
                                 : gainOrLoss.units() > 0 ? "盈"
                                                          : "亏"},
                    {"stalk_per", pid},
                    {"cg", base ? "*" : ""}});
}

// ---- opening stock and gifts ----

// The opening stock the shop started with (opening lines and the opening
// stocktaking "期初", no longer the base: a later count was adopted), and
// gifts of the last month taken from the stock that is left.
void Generator::giftsAndOpeningStock() {
    // Writes the opening rows for all goods and then the gifts. The opening quantities go into the
    // tables only and are not added to stock_, so the gifts are drawn from what the documents and
    // counts left there.
    say("opening stock and gifts");
    auto& openStalk =
        writer("new_stalk",
               {"stalk_id", "stalk_gid", "stalk_code", "stalk_name", "stalk_kind", "stalk_brand",
                "stalk_stand", "stalk_unit", "stalk_num1", "stalk_num2", "stalk_ky", "stalk_price",
                "stalk_sale", "stalk_place", "stalk_date", "stalk_yxdate", "stalk_warehouse"});
    auto& openHeader =
        writer("new_stalking", {"stalk_id", "stalk_date", "stalk_ky", "stalk_per", "cg"});
    auto& give = writer("new_give", {"give_id", "give_name", "goods_id", "goods_code", "goods_name",
                                     "goods_stand", "goods_brand", "goods_num", "goods_unit",
                                     "goods_date", "goods_oper"});
    // Opening stock and gifts both need goods lines, so without that writer neither part is made.
    if (!goodsLine_ || !goodsLine_->enabled())
        return;
    // The yearly counts adopt one of them as base once the span reaches the last year.
    const bool hasBase = stalking_ && stalking_->enabled() && first_.year() < o_.lastDay.year();
    const QString first = dateText(first_);
    for (const Item& g : goods_) {
        // One draw serves the goods line and both quantities of the stocktaking line, which is why
        // that line can be marked "平" without comparing them.
        const QString num = QString::number(r_.between(1, 20));
        goodsLine_->add({{"voucher_id", "期初"},
                         {"voucher_kind", QVariant()},
                         {"goods_id", g.id},
                         {"goods_code", g.code},
                         {"goods_name", g.name},
                         {"goods_kind", g.kind},
                         {"goods_brand", g.brand},
                         {"goods_unit", g.unit},
                         {"goods_stand", g.stand},
                         {"goods_num", num},
                         {"goods_price", g.cost.toVariant()},
                         {"goods_sale", g.price.toVariant()},
                         {"goods_share", QVariant()},
                         {"goods_date", first},
                         {"goods_yxdate", dateText(first_.addYears(3))},
                         {"goods_place", g.place},
                         {"warehouse", kWarehouses[0]},
                         {"sx", QVariant()}});
        if (openStalk.enabled())
            openStalk.add({{"stalk_id", "期初"},
                           {"stalk_gid", g.id},
                           {"stalk_code", g.code},
                           {"stalk_name", g.name},
                           {"stalk_kind", g.kind},
                           {"stalk_brand", g.brand},
                           {"stalk_stand", g.stand},
                           {"stalk_unit", g.unit},
                           {"stalk_num1", num},
                           {"stalk_num2", num},
                           {"stalk_ky", "平"},
                           {"stalk_price", g.cost.toVariant()},
                           {"stalk_sale", g.price.toVariant()},
                           {"stalk_place", g.place},
                           {"stalk_date", first},
                           {"stalk_yxdate", dateText(first_.addYears(3))},
                           {"stalk_warehouse", kWarehouses[0]}});
    }
    // Without a later count the opening stock is the base, as 形成数据 leaves it.
    if (openHeader.enabled())
        openHeader.add({{"stalk_id", "期初"},
                        {"stalk_date", first},
                        {"stalk_ky", "平"},
                        {"stalk_per", "1"},
                        {"cg", hasBase ? "" : "*"}});
    if (!give.enabled())
        return;
    // One gift for every 2000 stock lines, but at least 20: 100000 lines give 50 gifts, while
    // 30000 would give 15 and are raised to 20.
    const int gifts = std::max(20, o_.size.stockLines / 2000);
    QList<BatchKey> keys = stock_.batches.keys();
    // Sorted for the same reason as in stocktaking: the position drawn below must mean the same
    // batch in every run.
    std::sort(keys.begin(), keys.end());
    for (int i = 0; i < gifts && !keys.isEmpty(); ++i) {
        const BatchKey k = keys[r_.below(int(keys.size()))];
        // Takes a single piece. If that store has none left the attempt is used up without a gift,
        // so the number above is a maximum.
        const QDate batch = stock_.take(k.first, k.second, 1);
        if (!batch.isValid())
            continue;
        const Item& g = goods_[k.first];
        // From the last day back to 29 days before it.
        const QDate d = o_.lastDay.addDays(-r_.below(30));
        // Taken only after the piece has been found, so failed attempts leave no gaps in the gift
        // numbers.
        const QString id = counter(77).take();
        const Employee& op = activeEmployee(d);
        give.add({{"give_id", id},
                  {"give_name", personName(r_).name},
                  {"goods_id", g.id},
                  {"goods_code", g.code},
                  {"goods_name", g.name},
                  {"goods_stand", g.stand},
                  {"goods_brand", g.brand},
                  {"goods_num", "1"},
                  {"goods_unit", g.unit},
                  {"goods_date", dateText(d)},
                  {"goods_oper", op.name}});
        // The gift's stock line carries the same number as its row in new_give, which ties the two
        // together. Its date is that of the batch the piece came from, not the day of the gift.
        goodsLine_->add({{"voucher_id", id},
                         {"voucher_kind", "14"},
                         {"goods_id", g.id},
                         {"goods_code", g.code},
                         {"goods_name", g.name},
                         {"goods_kind", g.kind},
                         {"goods_brand", g.brand},
                         {"goods_unit", g.unit},
                         {"goods_stand", g.stand},
                         {"goods_num", "1"},
                         {"goods_price", g.cost.toVariant()},
                         {"goods_sale", g.price.toVariant()},
                         {"goods_share", QVariant()},
                         {"goods_date", dateText(batch)},
                         {"goods_yxdate", dateText(batch.addYears(3))},
                         {"goods_place", g.place},
                         {"warehouse", kWarehouses[k.second]},
                         {"sx", QVariant()}});
    }
}

// ---- returns against their sources ----

void Generator::sourcedReturns() {
    // Looks for source documents in the database and not in memory, so the purchases and
    // wholesales must have been written out before this stage.
    say("returns against their sources");
    auto every = [&](const QString& sql, int kind) {
        const auto rows = db_.select(sql);
        // Takes every fifteenth document, starting with the first. The index divided by 15 is
        // passed on as a running round number, from which returnAgainst chooses the form of the
        // return.
        for (int i = 0; i < rows.size(); i += 15) {
            const QDate d = QDate::fromString(rows[i].value("d").toString(), "yyyy-MM-dd");
            // The return is dated three days after its source but never beyond the last day. A
            // source date that cannot be read also gives the last day.
            returnAgainst(kind, rows[i].value("id").toString().trimmed(),
                          std::min(d.isValid() ? d.addDays(3) : o_.lastDay, o_.lastDay), i / 15);
        }
    };
    // Only approved purchases qualify. The ordering fixes which documents are the fifteenth ones,
    // so the same data gives the same choice.
    every("SELECT purchase_id AS id, purchase_date AS d FROM new_purchase WHERE purchase_yon = "
          "'是' ORDER BY purchase_id",
          2);
    every("SELECT wholesale_id AS id, wholesale_date AS d FROM new_wholesale WHERE "
          "wholesale_invoice <> '' AND wholesale_smoney IS NOT NULL ORDER BY wholesale_id",
          6);
}

// Makes one return with the stockroom's own services: it reads the source, takes a number, adds
// the lines and then saves the header. Kind 2 is a return to the supplier; any other value is
// handled as a wholesale return.
void Generator::returnAgainst(int kind, const QString& source, const QDate& date, int round) {
    const bool purchase = kind == 2;
    const stockroom::ReturnSource s = purchase ? stockroom::purchaseReturnSource(db_, source)
                                               : stockroom::wholesaleReturnSource(db_, source);
    // A source that is missing or has nothing to return is passed over before a number is taken.
    // This also covers a re-issue that does not exist when the method calls itself below.
    if (!s.found || s.lines.isEmpty())
        return;
    const QString number = stockroom::takevouid(db_, kind);
    // Rounds 3, 7, 11 and so on return the whole source, the others only part of its first line.
    if (round % 4 == 3) {
        stockroom::returnWholeSource(db_, kind, number, s.lines);
    } else {
        // Half of the first line back (at least one).
        const QVariantMap& l = s.lines.first();
        // The division is cut to a whole number and then raised to at least 1: seven pieces give
        // 3, a single piece gives 1.
        const qint64 qty =
            std::max<qint64>(1, qint64(Money::fromVariant(l.value("goods_num")).toDouble() / 2));
        const stockroom::LineOutcome o =
            purchase
                ? stockroom::addPurchaseReturnLine(db_, number, l, QString::number(qty))
                : stockroom::addWholesaleReturnLine(db_, number, l, QString::number(qty),
                                                    stockroom::valueText(l.value("goods_share")));
        if (!o.added)
            return;
    }
    const QString dt = dateText(date);
    const QString invoice = "FP" + digits(r_, 8);
    // The lines have to be stored by now, because the total of a wholesale return is computed from
    // the lines read back under this number.
    const stockroom::DocumentSave out =
        purchase
            ? stockroom::savePurchaseReturn(db_,
                                            {number, source, invoice, dt, "", "", "", "管理员"})
            : stockroom::saveWholesaleReturn(
                  db_,
                  {number, source, invoice, "现金",
                   stockroom::totalText(
                       stockroom::returnTotals(6, stockroom::returnLines(db_, 6, number)).amount),
                   dt, "", "", "", "管理员"});
    // A refused save stops the run with an exception, since the return's lines would otherwise
    // remain without their header.
    if (!out.saved)
        throw db::DbError(out.message);
    // Every fifth source is returned against once more, through its re-issue.
    if (round % 5 == 1)
        returnAgainst(kind, stockroom::reissueNumber(source), date, round + 1);
}

// Stores the last number used of each kind, so that numbering goes on from there. Until this has
// run, anything that reads new_voucher still finds the old numbers.
void Generator::counters() {
    flushAll();
    for (auto it = counters_.begin(); it != counters_.end(); ++it) {
        // Kinds whose numbering was made up because there was no usable row are left out, and no
        // row is created for them.
        if (it->known)
            db_.exec("UPDATE new_voucher SET voucher_id = :v WHERE voucher_kind = :k",
                     {{"v", it->current}, {"k", QString::number(it.key())}});
    }
}

// ---- the kept stock balance ----
// The rows above went in without the stock writers' calls: the balance is
// counted from them in one go.
void Generator::stockBalance() {
    // Has to come after every stage that writes stock lines, because rows added later would be
    // missing from the balance.
    say("stock balance");
    // The rebuild runs as one unit of work, so a failure partway does not leave a half-counted
    // balance.
    db::unitOfWork(db_, [&] { stock::rebuild(db_); });
}

} // namespace sample::gen
