// The received total a cashier types over the bill's own: what it takes off each cash line.
#pragma once
#include <QList>
#include <QString>

#include "common/base/money.h"

// 实收金额 of the billing window is the bill's due (the card-paid worth and
// what the cash lines still have to pay) until the cashier types another
// figure. A lower figure is a discount on the cash lines: it is carried onto
// them at the save, as if each line's own 实收金额 had been typed lower, so
// that the lines (and the void, the reissue and the reports that read them)
// hold the cash the bill took.
namespace billing {

// A cash line of the bill and what it still has to pay in cash: its worth
// less its on-account items and voucher cover.
struct CashLineDue {
    QString lsid;
    Money due;
};

enum class TypedVerdict {
    Carried,    // nothing to refuse: `lowered` says what comes off each line
    AboveDue,   // the typed figure is more than the bill's due
    BeyondCash, // it leaves out more than the cash lines still have to pay
};

struct TypedSplit {
    TypedVerdict verdict = TypedVerdict::Carried;
    Money due;     // the bill's due: card-paid worth and the cash lines' due
    Money cashDue; // what the cash lines still have to pay
    // Per cash line (in the order given), what comes off its charged amount:
    // in proportion to what each still has to pay, in cents, the last line
    // taking the rounding; never more than a line still has to pay. Lines
    // that lose nothing are left out.
    QList<CashLineDue> lowered;
};

// Splits the difference between the bill's due and the typed figure over the
// cash lines. A card-paid line is never lowered: the card paid it whole.
TypedSplit splitTypedTotal(const Money& typed, const Money& cardPaid,
                           const QList<CashLineDue>& cashLines);

// The typed figure kept as its discount `off` (the bill's due less the typed
// figure) over the bill as it stands now: the split the save would make of
// it, or a verdict other than Carried when it no longer fits.
TypedSplit splitTypedDiscount(const Money& off, const Money& cardPaid,
                              const QList<CashLineDue>& cashLines);

// What a cash line still has to pay once a carried split takes its share off
// (its due, given whole, for any other split).
Money dueAfterShare(const TypedSplit& s, const CashLineDue& line);

// The refusal's message, with the figures the cashier needs (empty for
// Carried).
QString typedTotalMessage(const TypedSplit& s, const Money& typed);

} // namespace billing
