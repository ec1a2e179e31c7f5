// The tickets of deposits and on-account items: the entry ticket and the settle ticket, drawn in
// units of 1/96 inch.
#include "frontdesk/billing/on_account_tickets.h"

#include "common/print/canvas.h"

namespace frontdesk {
namespace {
const QString kTicketFont = QStringLiteral("黑体");
// Two texts to a row, at 10 and 200.
constexpr double kTicketWidth = 400;
// Equals 186: a text starting at 10 ends at 196, 4 units short of the right column at 200.
constexpr double kLeftRoom = 200 - 10 - 4;

// Relies on the 10-point font the caller has just set. The rows sit at fixed heights from 140,
// below the last row at 110 that both tickets share.
void footLines(print::Canvas& c, const QString& op, const QString& phone, const QString& address,
               const QString& remark) {
    c.textCut(10, 140, QStringLiteral("收银员:") + op, kTicketWidth - 10);
    c.textCut(10, 170, QStringLiteral("电    话:") + phone, kTicketWidth - 10);
    c.textCut(10, 200, QStringLiteral("地    址:") + address, kTicketWidth - 10);
    c.textCut(10, 230, QStringLiteral("备    注:") + remark, kTicketWidth - 10);
}
} // namespace

void drawEntryTicket(QPaintDevice& dev, const EntryTicket& t) {
    print::Canvas c(dev, print::ticketLayout(kTicketWidth));
    if (!c.isActive())
        return;
    c.setPenWidth(2);
    c.setFont(kTicketFont, 12);
    // Only an exact "定金" gets the deposit title, at y 20; any other sx is put before "挂帐票据" at y
    // 0, so "开单" prints as "开单挂帐票据".
    if (t.sx == QStringLiteral("定金"))
        c.text(110, 20, t.sx + QStringLiteral("票据"));
    else
        c.text(110, 0, t.sx + QStringLiteral("挂帐票据"));
    c.setFont(kTicketFont, 10);
    c.textCut(10, 50, t.clientLabel + QStringLiteral(":") + t.client, kTicketWidth - 10);
    c.textCut(10, 80, t.itemLabel + QStringLiteral(":") + t.item, kTicketWidth - 10);
    // The amount goes through figure, which draws smaller to fit, because a cut amount would read
    // as a different sum. Names go through textCut and may lose their end.
    c.figure(10, 110, t.amountLabel + QStringLiteral(":") + t.amount, kLeftRoom);
    c.figure(200, 110, QStringLiteral("日期:") + t.date, kTicketWidth - 200);
    footLines(c, t.operatorName, t.phone, t.address, t.remark);
    c.end();
}

void drawSettleTicket(QPaintDevice& dev, const SettleTicket& t) {
    print::Canvas c(dev, print::ticketLayout(kTicketWidth));
    if (!c.isActive())
        return;
    c.setPenWidth(2);
    c.setFont(kTicketFont, 12);
    c.text(110, 0, QStringLiteral("销帐票据"));
    c.setFont(kTicketFont, 10);
    c.figure(10, 50, QStringLiteral("还款日期:") + t.hkrq, kTicketWidth - 10);
    c.textCut(10, 80, QStringLiteral("顾客姓名:") + t.memname, kTicketWidth - 10);
    c.figure(10, 110, QStringLiteral("销帐金额:") + t.qkmoney, kLeftRoom);
    // Shares its row with the amount, so the name starts at 200 and has the remaining 200 units.
    c.textCut(200, 110, QStringLiteral("项目名称:") + t.proname, kTicketWidth - 200);
    footLines(c, t.operatorName, t.phone, t.address, t.remark);
    c.end();
}

} // namespace frontdesk
