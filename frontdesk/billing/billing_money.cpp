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
    bool ok = false;
    const QString t = s.trimmed();
    const int n = t.toInt(&ok);
    if (ok && n > 0)
        return n;
    // "2.0" is a whole number typed with a point.
    const double d = t.toDouble(&ok);
    if (ok && d > 0 && d == double(qint64(d)) && d < 1e9)
        return int(d);
    return 0;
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
