// The card recharge receipt "会员卡充值票据", drawn in units of 1/96 inch (print::Canvas) on any
// paint device.
#include "frontdesk/cards/recharge_receipt.h"

#include "common/print/canvas.h"

namespace cards {

// Paints the whole receipt in one pass on the given device and ends the canvas itself. Rows stand
// 40 units apart from y 20 to y 300. Texts of varying length are given a width so that they stay
// inside their column or the page.
void drawRechargeReceipt(QPaintDevice& dev, const RechargeReceipt& r) {
    // Two texts to a row, at 10 and 170.
    constexpr double kWidth = 400;
    // The left column gets 170 - 10 - 4 = 156, which leaves a gap of 4 before the right one; the
    // right column gets 400 - 170 = 230.
    constexpr double kLeft = 170 - 10 - 4, kRight = kWidth - 170;
    print::Canvas c(dev, print::ticketLayout(kWidth));
    if (!c.isActive())
        return;
    c.setPenWidth(2);
    c.setFont(QStringLiteral("楷体"), 9);
    c.textCut(70, 20, QStringLiteral("《") + r.shopname + QStringLiteral("会员卡充值票据》"),
              kWidth - 70);
    c.textCut(10, 60, QStringLiteral("会员编号:") + r.memno, kLeft);
    c.textCut(170, 60, QStringLiteral("会员姓名:") + r.memname, kRight);
    c.textCut(10, 100, QStringLiteral("卡 编 号:") + r.cardid, kLeft);
    c.textCut(170, 100, QStringLiteral("卡 名 称:") + r.cardname, kRight);
    c.figure(10, 140, QStringLiteral("收取金额:") + r.getmoney, kLeft);
    c.textCut(170, 140, QStringLiteral("美 容 师:") + r.mrsname, kRight);
    // The date needs no cutting, as its format has a fixed length; an invalid date prints the
    // label alone.
    c.text(10, 180, QStringLiteral("充值日期:") + r.filldate.toString("yyyy-MM-dd"));
    c.textCut(10, 220, QStringLiteral("电    话:") + r.phone, kWidth - 10);
    c.textCut(10, 260, QStringLiteral("地    址:") + r.address, kWidth - 10);
    c.textCut(10, 300, QStringLiteral("备    注:") + r.remark, kWidth - 10);
    c.end();
}

} // namespace cards
