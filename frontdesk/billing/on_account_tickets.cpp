// The tickets of deposits and on-account items: the entry ticket and the settle ticket, drawn in
// printer dots.
#include "frontdesk/billing/on_account_tickets.h"

#include "common/print/canvas.h"

namespace frontdesk {
namespace {
const QString kFont = QStringLiteral("黑体");

void footLines(print::Canvas& c, const QString& op, const QString& phone, const QString& address,
               const QString& remark) {
    c.text(10, 140, QStringLiteral("收银员:") + op);
    c.text(10, 170, QStringLiteral("电    话:") + phone);
    c.text(10, 200, QStringLiteral("地    址:") + address);
    c.text(10, 230, QStringLiteral("备    注:") + remark);
}
} // namespace

void drawEntryTicket(QPaintDevice& dev, const EntryTicket& t) {
    print::Canvas c(dev);
    if (!c.isActive())
        return;
    c.setPenWidth(2);
    c.setFont(kFont, 12);
    if (t.sx == QStringLiteral("定金"))
        c.text(110, 20, t.sx + QStringLiteral("票据"));
    else
        c.text(110, 0, t.sx + QStringLiteral("挂帐票据"));
    c.setFont(kFont, 10);
    c.text(10, 50, t.clientLabel + QStringLiteral(":") + t.client);
    c.text(10, 80, t.itemLabel + QStringLiteral(":") + t.item);
    c.text(10, 110, t.amountLabel + QStringLiteral(":") + t.amount);
    c.text(200, 110, QStringLiteral("日期:") + t.date);
    footLines(c, t.operatorName, t.phone, t.address, t.remark);
    c.end();
}

void drawSettleTicket(QPaintDevice& dev, const SettleTicket& t) {
    print::Canvas c(dev);
    if (!c.isActive())
        return;
    c.setPenWidth(2);
    c.setFont(kFont, 12);
    c.text(110, 0, QStringLiteral("销帐票据"));
    c.setFont(kFont, 10);
    c.text(10, 50, QStringLiteral("还款日期:") + t.hkrq);
    c.text(10, 80, QStringLiteral("顾客姓名:") + t.memname);
    c.text(10, 110, QStringLiteral("销帐金额:") + t.qkmoney);
    c.text(200, 110, QStringLiteral("项目名称:") + t.proname);
    footLines(c, t.operatorName, t.phone, t.address, t.remark);
    c.end();
}

} // namespace frontdesk
