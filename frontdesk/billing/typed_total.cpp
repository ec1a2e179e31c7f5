// The received total a cashier types over the bill's own: what it takes off each cash line.
#include "frontdesk/billing/typed_total.h"

#include <algorithm>

namespace billing {

// Refuses figures that do not fit first, then shares the discount out by proportion, gives the
// remainder to the last payable line and hands any excess back to earlier ones. A refusal leaves
// lowered empty.
TypedSplit splitTypedTotal(const Money& typed, const Money& cardPaid,
                           const QList<CashLineDue>& cashLines) {
    TypedSplit s;
    // A negative due counts as zero, so it cannot shrink what the other lines can give up.
    for (const CashLineDue& l : cashLines)
        s.cashDue += std::max(Money(), l.due);
    s.due = cardPaid + s.cashDue;
    if (typed > s.due) {
        s.verdict = TypedVerdict::AboveDue;
        return s;
    }
    const Money off = s.due - typed;
    // With 100 paid by card and 50 due in cash, typing 90 takes off 60, more than the cash lines
    // hold.
    if (off > s.cashDue) {
        s.verdict = TypedVerdict::BeyondCash;
        return s;
    }
    if (off.isZero())
        return s;
    // Each line's share in cents; the last line with cash to pay takes what
    // the rounding left, and what it cannot take goes back to the lines
    // before it that can.
    QList<Money> share;
    int last = -1;
    for (int i = 0; i < cashLines.size(); ++i) {
        share << Money();
        if (cashLines[i].due > Money())
            last = i;
    }
    Money given;
    for (int i = 0; i < last; ++i) {
        const Money due = std::max(Money(), cashLines[i].due);
        if (due.isZero())
            continue;
        // The divisor is above zero: off is positive here and no larger than cashDue.
        const double part = double(due.units()) / double(s.cashDue.units());
        // Taking 10 off three dues of 10 gives 3.33, 3.33 and 3.34 for the last. The cap off -
        // given stops rounding up from overspending: 0.03 over five dues of 0.01 would otherwise
        // give 0.04 before the last.
        share[i] = std::min({due, off - given, off.times(part).rounded(2)});
        given += share[i];
    }
    Money rest = off - given;
    if (last >= 0) {
        share[last] = std::min(cashLines[last].due, rest);
        rest -= share[last];
    }
    // Dues 1.00, 1.00, 1.00 and 0.01 with 2.99 off: three shares of 0.99 leave 0.02, the last
    // takes 0.01 and the third line rises to 1.00.
    for (int i = last - 1; i >= 0 && rest > Money(); --i) {
        const Money room = std::max(Money(), cashLines[i].due) - share[i];
        const Money more = std::min(room, rest);
        share[i] += more;
        rest -= more;
    }
    for (int i = 0; i < cashLines.size(); ++i)
        if (share[i] > Money())
            s.lowered << CashLineDue{cashLines[i].lsid, share[i]};
    return s;
}

TypedSplit splitTypedDiscount(const Money& off, const Money& cardPaid,
                              const QList<CashLineDue>& cashLines) {
    // Must clamp dues as splitTypedTotal does, so that its due less the typed figure gives back
    // exactly off.
    Money due = cardPaid;
    for (const CashLineDue& l : cashLines)
        due += std::max(Money(), l.due);
    return splitTypedTotal(due - off, cardPaid, cashLines);
}

Money dueAfterShare(const TypedSplit& s, const CashLineDue& line) {
    if (s.verdict != TypedVerdict::Carried)
        return line.due;
    // Shares are matched by lsid, so each cash line needs its own.
    for (const CashLineDue& share : s.lowered)
        if (share.lsid == line.lsid)
            return line.due - share.due;
    return line.due;
}

// Pass the same typed figure that made the split, or the shortfall shown will not match the
// verdict.
QString typedTotalMessage(const TypedSplit& s, const Money& typed) {
    switch (s.verdict) {
    case TypedVerdict::AboveDue:
        return QStringLiteral("实收金额%1大于本单应收金额%2,请重新输入实收金额!")
            .arg(typed.toString(2), s.due.toString(2));
    case TypedVerdict::BeyondCash:
        return QStringLiteral("实收金额%1比本单应收金额%2少%3,超过现金项目尚需支付的%4"
                              "(减卡项目不能由实收金额打折),请重新输入实收金额!"
                              "单个项目的折扣请在该项目的实收金额中输入。")
            .arg(typed.toString(2), s.due.toString(2), (s.due - typed).toString(2),
                 s.cashDue.toString(2));
    default:
        return {};
    }
}

} // namespace billing
