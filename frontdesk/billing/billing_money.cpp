// The money rules of a bill line and of the bill's totals.
#include "frontdesk/billing/billing_money.h"

#include "common/base/numbers.h"

namespace billing {

LineFactor lineFactor(const QString& priceText, const QString& chargedText, int quantity) {
    LineFactor f;
    bool okPrice = false, okCharged = false;
    const Money price = Money::fromString(priceText.trimmed(), &okPrice);
    const Money charged = Money::fromString(chargedText.trimmed(), &okCharged);
    if (!okPrice || !okCharged) {
        f.readable = false;
        return f; // factor 0, field left empty
    }
    const Money lineTotal = price.times(quantity);
    if (price.isZero() || charged.isZero() || lineTotal.isZero()) {
        f.kw = QStringLiteral("1");
        return f;
    }
    f.kwdiscount = double(charged.units()) / double(lineTotal.units());
    f.kw = text::formatFloat(QStringLiteral("0.00"), f.kwdiscount);
    return f;
}

bool factorFits(const LineFactor& f) {
    return f.kw.size() <= 10;
}

Money lineWorth(int salenum, const Money& salemoney, double kwdiscount) {
    return salemoney.times(salenum).times(kwdiscount);
}

QString timesQuantity(const QString& amountText, int quantity) {
    bool ok = false;
    const Money m = Money::fromString(amountText.trimmed(), &ok);
    if (!ok)
        return QStringLiteral("0");
    return text::floatToStr(m.times(quantity).toDouble());
}

int parseQuantity(const QString& s) {
    // A whole number above zero in ASCII digits; "2.0" is one typed with a
    // point. Anything else (a sign, a fraction, another script's digits, an
    // exponent, more than nine digits) is no quantity.
    const QString t = s.trimmed();
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? t : t.left(point);
    if (whole.isEmpty() || whole.size() > 9)
        return 0;
    for (QChar c : whole)
        if (c < u'0' || c > u'9')
            return 0;
    for (QChar c : point < 0 ? QString() : t.mid(point + 1))
        if (c != u'0')
            return 0;
    return whole.toInt();
}

void BillTotals::addLine(const Money& worth, bool cardPaid) {
    (cardPaid ? card : cash) += worth;
    received += worth;
}

void BillTotals::removeLine(const Money& worth, bool cardPaid) {
    (cardPaid ? card : cash) -= worth;
    received -= worth;
}

QString moneyText(const Money& m) {
    return m.toString(2);
}

} // namespace billing
