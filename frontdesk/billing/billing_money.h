// The money rules of a bill line and of the bill's totals.
#pragma once
#include <QString>

#include <optional>

#include "common/base/money.h"
#include "frontdesk/records/typed_commission.h"

// The money rules of a bill line and of the bill's totals.
namespace billing {

// A line's factor (kwdiscount): the share of price x quantity actually
// charged, and the text the cashier sees (kw).
struct LineFactor {
    double kwdiscount = 0;
    QString kw;           // "0.00" form; "1" for a free or unpriced line; empty when unreadable
    bool readable = true; // price and charged amount both read as numbers
};

// charged / (price x quantity) when both price and charged amount are
// non-zero; 0 shown as "1" when either is zero; 0 shown as "" when either
// does not read as a number.
LineFactor lineFactor(const QString& priceText, const QString& chargedText, int quantity);

// The line stores its factor's text in ten characters (kw): an amount charged
// ten million times its price x quantity or more is no line it can hold.
bool factorFits(const LineFactor& f);

// What a line is worth: quantity x price x kwdiscount, to four decimals.
Money lineWorth(int salenum, const Money& salemoney, double kwdiscount);

// A commission or amount text times the quantity, written back as the
// shortest decimal text ("0" for an empty or unreadable text).
QString timesQuantity(const QString& amountText, int quantity);

// A commission typed into 提成, read as every commission field reads it.
using records::typedCommission;

// A quantity as the line stores it: a whole number above zero in digits (at
// most nine); 0 for anything else.
int parseQuantity(const QString& text);

// The three running totals of the billing window.
struct BillTotals {
    Money card;     // 减卡总额: worth of the card-paid lines
    Money cash;     // 现金总额: worth of the cash lines
    Money received; // 实收金额: worth of every line (less on-account / vouchers)

    void addLine(const Money& worth, bool cardPaid);
    void removeLine(const Money& worth, bool cardPaid);
};

// A money text as the totals show it ("0.00").
QString moneyText(const Money& m);

} // namespace billing
