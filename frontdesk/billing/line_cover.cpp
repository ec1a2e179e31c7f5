// What stands against a bill's cash lines besides cash: on-account items and voucher cover.
#include "frontdesk/billing/line_cover.h"

#include <algorithm>

namespace billing {

// Card-paid lines return early because the card covers the full worth, whatever items or cover are
// noted. Otherwise the floor matters when the parts exceed the worth: worth 100, items 30 and
// cover 80 give -10, which becomes 0.
Money lineCashPaid(const Money& worth, bool cardPaid, const Money& items, const Money& cover) {
    if (cardPaid)
        return Money();
    return std::max(Money(), worth - items - cover);
}

// With openOnly, an item stops counting once its hkrq is filled, which closing an entry does for
// settling and voiding alike.
Money lineOnAccount(db::Db& db, const QString& lsid, bool openOnly) {
    return Money::fromVariant(
        db.scalar(QStringLiteral("SELECT ROUND(SUM(qkmoney), 4) FROM tbl_gzqk WHERE bhno = :l "
                                 "AND flag = '1' AND sx = :sx") +
                      (openOnly ? QStringLiteral(" AND COALESCE(hkrq, '') = ''") : QString()),
                  {{"l", lsid.trimmed()}, {"sx", QStringLiteral("开单")}}));
}

Money lineVoucherCover(db::Db& db, const QString& lsid) {
    return Money::fromVariant(db.scalar(
        QStringLiteral("SELECT ROUND(SUM(salemoney), 4) FROM tbl_daijinm WHERE lsid = :l"),
        {{"l", lsid.trimmed()}}));
}

void BillCover::addLine(const QString& lsid, const Money& worth, bool cardPaid) {
    lines_.insert(lsid, Line{worth, cardPaid, Money()});
    // Adding a line again moves it to the end, so the number stands once in the order and counts
    // as the latest.
    order_.removeAll(lsid);
    order_ << lsid;
}

void BillCover::removeLine(const QString& lsid) {
    lines_.remove(lsid);
    order_.removeAll(lsid);
    // Uses and items sit in lists of their own, so dropping the line alone would leave covered()
    // still counting its vouchers.
    uses_.erase(std::remove_if(uses_.begin(), uses_.end(),
                               [&](const VoucherDraw& u) { return u.lsid == lsid; }),
                uses_.end());
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [&](const Entry& e) { return e.bhno.trimmed() == lsid; }),
                 items_.end());
}

void BillCover::clear() {
    lines_.clear();
    order_.clear();
    uses_.clear();
    items_.clear();
}

QString BillCover::targetLine(const QString& highlighted) const {
    // due() is zero for card-paid lines and lines not committed here.
    if (due(highlighted.trimmed()) > Money())
        return highlighted.trimmed();
    // Newest first. An empty highlighted number, as anyDue() passes, falls through to this scan.
    for (auto l = order_.crbegin(); l != order_.crend(); ++l)
        if (due(*l) > Money())
            return *l;
    return {};
}

// Cover is summed from the uses on every call and never stored in the line, so dropping uses
// raises due() again with no other update.
Money BillCover::coverOf(const QString& lsid) const {
    Money c;
    for (const VoucherDraw& u : uses_)
        if (u.lsid == lsid)
            c += u.covered;
    return c;
}

Money BillCover::due(const QString& lsid) const {
    const auto it = lines_.constFind(lsid);
    if (it == lines_.constEnd())
        return Money();
    return lineCashPaid(it->worth, it->cardPaid, it->items, coverOf(lsid));
}

void BillCover::addItem(const Entry& item) {
    auto it = lines_.find(item.bhno.trimmed());
    // An item whose line is not committed here is ignored: neither summed nor held for the save.
    if (it == lines_.end())
        return;
    it->items += item.qkmoney;
    items_ << item;
}

void BillCover::addUse(const VoucherDraw& use) {
    uses_ << use;
}

void BillCover::dropUses() {
    uses_.clear();
}

Money BillCover::dropUsesNotOf(const QString& memno) {
    Money gone;
    const QString m = memno.trimmed();
    uses_.erase(std::remove_if(uses_.begin(), uses_.end(),
                               [&](const VoucherDraw& u) {
                                   // An empty member number matches nobody, so every use goes,
                                   // even one whose own memno is blank.
                                   if (!m.isEmpty() && u.memno.trimmed() == m)
                                       return false;
                                   // The predicate runs once for each use, so the sum can be taken
                                   // while removing.
                                   gone += u.covered;
                                   return true;
                               }),
                uses_.end());
    return gone;
}

// Lines already fully covered stay in the list with 0 due.
QList<CashLineDue> BillCover::cashLines() const {
    QList<CashLineDue> out;
    for (const QString& l : order_)
        if (!lines_.value(l).cardPaid)
            out << CashLineDue{l, due(l)};
    return out;
}

Money BillCover::cardPaid() const {
    Money m;
    for (const Line& l : lines_)
        if (l.cardPaid)
            m += l.worth;
    return m;
}

Money BillCover::onAccount() const {
    Money m;
    for (const Line& l : lines_)
        m += l.items;
    return m;
}

Money BillCover::covered() const {
    Money m;
    for (const VoucherDraw& u : uses_)
        m += u.covered;
    return m;
}

} // namespace billing
