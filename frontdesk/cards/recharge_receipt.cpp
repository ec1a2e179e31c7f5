// The card recharge receipt "会员卡充值票据", drawn in receipt printer dots (print::Canvas) on any
// paint device.
#include "frontdesk/cards/recharge_receipt.h"

#include "common/print/canvas.h"

namespace cards {

void drawRechargeReceipt(QPaintDevice& dev, const RechargeReceipt& r) {
    print::Canvas c(dev);
    if (!c.isActive())
        return;
    c.setPenWidth(2);
    c.setFont(QStringLiteral("楷体"), 9);
    c.text(70, 20, QStringLiteral("《") + r.shopname + QStringLiteral("会员卡充值票据》"));
    c.text(10, 60, QStringLiteral("会员编号:") + r.memno);
    c.text(170, 60, QStringLiteral("会员姓名:") + r.memname);
    c.text(10, 100, QStringLiteral("卡 编 号:") + r.cardid);
    c.text(170, 100, QStringLiteral("卡 名 称:") + r.cardname);
    c.text(10, 140, QStringLiteral("收取金额:") + r.getmoney);
    c.text(170, 140, QStringLiteral("美 容 师:") + r.mrsname);
    c.text(10, 180, QStringLiteral("充值日期:") + r.filldate.toString("yyyy-MM-dd"));
    c.text(10, 220, QStringLiteral("电    话:") + r.phone);
    c.text(10, 260, QStringLiteral("地    址:") + r.address);
    c.text(10, 300, QStringLiteral("备    注:") + r.remark);
    c.end();
}

} // namespace cards
