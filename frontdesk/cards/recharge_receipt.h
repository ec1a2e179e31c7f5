// The card recharge receipt "会员卡充值票据", drawn in units of 1/96 inch (print::Canvas) on any
// paint device.
#pragma once
#include <QDate>
#include <QString>

class QPaintDevice;

namespace cards {

// What the receipt shows: the recharge's fields and the shop's details.
struct RechargeReceipt {
    QString shopname;
    QString memno, memname, cardid, cardname, getmoney, mrsname;
    QDate filldate;
    QString phone, address, remark;
};

// One page in "楷体" 9 pt, pen width 2: the title, the recharge's label and
// value pairs in fixed rows, the date as yyyy-mm-dd and the shop's telephone,
// address and remark.
void drawRechargeReceipt(QPaintDevice& dev, const RechargeReceipt& r);

} // namespace cards
