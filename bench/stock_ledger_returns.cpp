// The stock ledger's wholesale returns and re-issues: returns against a wholesale or a re-issue,
// down chains of re-issues, deleted alone or with their re-issue, and wholesales deleted.
#include "bench/stock_ledger_account.h"

#include "stockroom/documents/document_management.h"
#include "stockroom/documents/document_returns.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"

namespace stockledger::detail {

// A return against a wholesale or a re-issue not returned before: some of
// its lines, part or all of their quantity. The save re-issues the rest as
// "…新", paper while a wholesale before it in its chain exists: the goods
// went out once, with that wholesale.
void Sequence::returnWholesale() {
    // A source whose re-issue number a wholesale still carries (left by a
    // return an older program deleted alone) is not returned again: its
    // re-issue could not be written.
    auto carried = [&](const Wholesale& w) {
        const QString re = stockroom::reissueNumber(w.number);
        return std::any_of(wholesales_.begin(), wholesales_.end(),
                           [&](const Wholesale& o) { return o.exists && o.number == re; });
    };
    std::vector<size_t> open;
    for (size_t i = 0; i < wholesales_.size(); ++i)
        if (wholesales_[i].exists && !wholesales_[i].closed && !wholesales_[i].lines.isEmpty() &&
            !carried(wholesales_[i]))
            open.push_back(i);
    if (open.empty())
        return;
    // Re-issues first now and then, so that chains grow.
    std::vector<size_t> reissues;
    for (size_t i : open)
        if (wholesales_[i].source >= 0)
            reissues.push_back(i);
    const std::vector<size_t>& from = !reissues.empty() && chance(0.5) ? reissues : open;
    const size_t wi = from[size_t(pick(int(from.size())))];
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
        // Part of it mostly, so that the re-issue keeps goods.
        const long long qty = l.qty > 1 && chance(0.8) ? 1 + pick(int(l.qty - 1)) : l.qty;
        const auto line =
            std::find_if(source.lines.begin(), source.lines.end(), [&](const auto& r) {
                return r.value("goods_id").toString() == l.at.id();
            });
        if (line == source.lines.end())
            return odd(QStringLiteral("wholesale %1 has no line of %2").arg(w.number, l.at.id()));
        const stockroom::LineOutcome added = stockroom::addWholesaleReturnLine(
            db_, number, *line, QString::number(qty), QString::number(sale_[l.at.goods] - 2));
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
    saved();
    WholesaleReturn made;
    made.number = number;
    made.wholesale = wi;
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
            made.moves << addMove(l.at, returned, l.price, date);
        if (l.qty > returned) {
            const size_t m = addMove(l.at, -(l.qty - returned), l.price, re.date);
            moves_[m].alive = false;
            re.moves << m;
            re.lines.append({l.at, l.qty - returned, l.price});
        }
    }
    wholesales_[wi].closed = true;
    ++wholesales_[wi].returns;
    made.reissue = int(wholesales_.size());
    wholesales_.push_back(re);
    returns_.push_back(made);
    did(w.source >= 0 ? QStringLiteral("return against a re-issue")
                      : QStringLiteral("return against a wholesale"));
}

namespace {
const QString kNew = QStringLiteral("新");
} // namespace

// Whether a wholesale before `i` in its chain exists: its number without one
// or more of its trailing 新.
bool Sequence::earlierExists(size_t i) const {
    for (QString n = wholesales_[i].number; n.endsWith(kNew);) {
        n.chop(kNew.size());
        for (const Wholesale& w : wholesales_)
            if (w.exists && w.number == n)
                return true;
    }
    return false;
}

// Wholesale `i` is gone: its movements stand no more, and when no wholesale
// before it in its chain exists, the first re-issue after it that exists
// (its number with the fewest 新 more) stands for the goods it kept, as saved
// when `i` was.
void Sequence::wholesaleGone(size_t i) {
    Wholesale& w = wholesales_[i];
    w.exists = false;
    for (size_t m : w.moves)
        moves_[m].alive = false;
    if (earlierExists(i))
        return;
    int best = -1;
    for (size_t k = 0; k < wholesales_.size(); ++k) {
        const Wholesale& re = wholesales_[k];
        if (!re.exists || !re.number.startsWith(w.number) || re.number == w.number)
            continue;
        const QString tail = re.number.mid(w.number.size());
        if (tail != QString(kNew).repeated(int(tail.size() / kNew.size())))
            continue;
        if (best < 0 || re.number.size() < wholesales_[size_t(best)].number.size())
            best = int(k);
    }
    if (best < 0)
        return;
    Wholesale& re = wholesales_[size_t(best)];
    ++done_[QStringLiteral("re-issue comes to count")];
    re.saved = w.saved;
    for (size_t m : re.moves) {
        moves_[m].alive = true;
        moves_[m].saved = re.saved;
    }
}

// A return deleted: its goods leave again, and only those. Alone (its
// re-issue stays, as an older program's delete left it) or as document
// management deletes it, with its re-issue; that is refused while a return
// against the re-issue stands.
void Sequence::deleteReturn() {
    if (returns_.empty())
        return;
    // Now and then the return whose re-issue carries a re-issue of its own
    // that a return deleted alone left behind, with its re-issue: the one
    // after it stays paper while the wholesale before them both exists.
    auto orphaned = [&](const WholesaleReturn& r) {
        if (r.reissue < 0 || !wholesales_[size_t(r.reissue)].exists ||
            wholesales_[size_t(r.reissue)].returns > 0)
            return false;
        const QString next = stockroom::reissueNumber(wholesales_[size_t(r.reissue)].number);
        return std::any_of(wholesales_.begin(), wholesales_.end(),
                           [&](const Wholesale& o) { return o.exists && o.number == next; });
    };
    size_t i = size_t(pick(int(returns_.size())));
    const auto found = std::find_if(returns_.begin(), returns_.end(), orphaned);
    if (found != returns_.end() && chance(0.5))
        i = size_t(found - returns_.begin());
    const WholesaleReturn r = returns_[i];
    const size_t ri = size_t(r.reissue);
    // A return against a re-issue is deleted alone mostly, so that chains
    // keep re-issues whose returns are gone.
    const bool againstReissue = wholesales_[r.wholesale].source >= 0;
    const bool withReissue = r.reissue >= 0 && wholesales_[ri].exists &&
                             (orphaned(r) || chance(againstReissue ? 0.3 : 0.6));
    if (!withReissue) {
        stockroom::removeDocument(db_, 6, r.number);
    } else {
        const bool refused = wholesales_[ri].returns > 0;
        if (stockroom::deleteDocument(db_, 6, r.number) == refused)
            return odd(QStringLiteral("return %1 %2").arg(r.number, refused ? "deleted" : "kept"));
        if (refused)
            return;
        wholesaleGone(ri);
        // Open again: a next return re-issues anew.
        wholesales_[r.wholesale].closed = false;
    }
    for (size_t m : r.moves)
        moves_[m].alive = false;
    --wholesales_[r.wholesale].returns;
    returns_.erase(returns_.begin() + long(i));
    did(withReissue ? QStringLiteral("return deleted with its re-issue")
                    : QStringLiteral("return deleted alone"));
    // A re-issue that stays paper or comes to count is checked at once, before
    // a base adopted meanwhile counts the stock afresh.
    if (withReissue)
        check(QStringLiteral("return %1 deleted with its re-issue").arg(r.number), day_);
}

// A wholesale deleted in document management, refused while a return
// against it stands; now and then a re-issue whose returns are gone, deleted
// as an older program deleted it (document management keeps it while the
// wholesale it carries on was returned). The next re-issue of its chain
// stands for the goods it kept once no wholesale before it exists.
void Sequence::deleteWholesale() {
    std::vector<size_t> originals, reissues;
    for (size_t i = 0; i < wholesales_.size(); ++i)
        if (wholesales_[i].exists)
            (wholesales_[i].source < 0 ? originals : reissues).push_back(i);
    if (!reissues.empty() && chance(0.4)) {
        // Mostly one with a re-issue of its own after it, which stays paper
        // while the wholesale before them both exists.
        std::vector<size_t> carrying;
        for (size_t i : reissues) {
            const QString next = stockroom::reissueNumber(wholesales_[i].number);
            if (std::any_of(wholesales_.begin(), wholesales_.end(),
                            [&](const Wholesale& o) { return o.exists && o.number == next; }))
                carrying.push_back(i);
        }
        const std::vector<size_t>& from = !carrying.empty() && chance(0.7) ? carrying : reissues;
        const size_t i = from[size_t(pick(int(from.size())))];
        if (wholesales_[i].returns > 0)
            return;
        stockroom::removeDocument(db_, 5, wholesales_[i].number);
        wholesaleGone(i);
        did(QStringLiteral("re-issue deleted"));
        check(QStringLiteral("re-issue %1 deleted").arg(wholesales_[i].number), day_);
        return;
    }
    if (originals.empty())
        return;
    // Mostly one whose returns are gone and whose re-issue stays, so that the
    // re-issue comes to count.
    std::vector<size_t> left;
    for (size_t i : originals)
        if (wholesales_[i].returns == 0 &&
            std::any_of(wholesales_.begin(), wholesales_.end(), [&](const Wholesale& o) {
                return o.exists && o.number.startsWith(wholesales_[i].number) &&
                       o.number != wholesales_[i].number;
            }))
            left.push_back(i);
    const std::vector<size_t>& from = !left.empty() && chance(0.8) ? left : originals;
    const size_t i = from[size_t(pick(int(from.size())))];
    const bool refused = wholesales_[i].returns > 0;
    if (stockroom::deleteDocument(db_, 5, wholesales_[i].number) == refused)
        return odd(QStringLiteral("wholesale %1 %2")
                       .arg(wholesales_[i].number, refused ? "deleted" : "kept"));
    if (refused)
        return;
    wholesaleGone(i);
    did(__func__);
    check(QStringLiteral("wholesale %1 deleted").arg(wholesales_[i].number), day_);
}

} // namespace stockledger::detail
