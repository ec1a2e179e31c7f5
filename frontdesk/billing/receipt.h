// The front desk's bill receipt and card-sale ticket, drawn in units of 1/96 inch (print::Canvas)
// on any paint device.
#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

class QPaintDevice;

// The front desk's bill receipt and card-sale ticket, drawn in units
// of 1/96 inch (print::Canvas) on any paint device.
namespace frontdesk {

struct ReceiptLine {
    QString prokind, proname, salenum, salemoney;
    QString mrsname, zlname;
    QString zgname, xgname; // staff three and four (the reissue prints them)
};

struct BillReceipt {
    QString shopname;
    QString saleid, memname;
    // 开单总额, 减卡总额, 实收金额 as billing::billFigures gives them ("0.00").
    QString billTotal, cardTotal, received;
    bool showBalance = false;
    QString balance; // the card's balance after the bill, "0.00"
    QString kindword;
    QString emp1, emp2, operatorName;
    QString factor;
    QString cardname, cardid;
    QDateTime when;
    QList<ReceiptLine> lines;
    QString phone, address, remark;
};

// The member bill receipt: title, the bill's fields, the boxed table of lines
// with a staff row under each line that has an employee, and the shop's
// telephone, address and remark.
void drawBillReceipt(QPaintDevice& dev, const BillReceipt& r);

// The reissued receipt of a saved bill ("会员开单补发票据"): the totals of
// its saved, unvoided lines; the single-line fields come from its last line.
struct BillReissue {
    QString shopname;
    QString saleid, memname, opername, saledate;
    // 开单总额, 减卡总额, 实收金额 as billing::billFigures gives them ("0.00"),
    // the figures the bill's own receipt printed.
    QString billTotal, cardTotal, received;
    QString mrsname, zlname, cardname, factor;
    QString cardid; // of the card-paid lines, else "无"
    QList<ReceiptLine> lines;
    QString phone, address, remark;
};
void drawBillReissue(QPaintDevice& dev, const BillReissue& r);

struct CardSaleTicket {
    QString memno, memname, cardid, cardname, sellmoney, surmoney, sellname;
    QDateTime when;
    QString phone, address, remark;
};
void drawCardSaleTicket(QPaintDevice& dev, const CardSaleTicket& t);

} // namespace frontdesk
