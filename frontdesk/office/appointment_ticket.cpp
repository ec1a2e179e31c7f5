// The appointment ticket: one page drawn at fixed positions from the window's fields.
#include "frontdesk/office/appointment_ticket.h"

#include "common/print/canvas.h"

namespace frontdesk::office {

void paintAppointmentTicket(QPaintDevice& dev, const TicketData& t) {
    constexpr double kWidth = 400;
    print::Canvas c(dev, print::ticketLayout(kWidth));
    const QString font = QStringLiteral("宋体");
    c.setFont(font, 10);
    c.text(110, 0, QStringLiteral("会员预约票据"));
    c.setFont(font, 8);
    c.text(10, 50, QStringLiteral("会员名称:"));
    // The width left is the full width less the starting position: 400 - 130 = 270 here, 330 for
    // the note at 70.
    c.textCut(130, 50, t.memname, kWidth - 130);
    c.text(10, 80, QStringLiteral("项目名称:"));
    c.textCut(130, 80, t.proname, kWidth - 130);
    c.text(10, 110, QStringLiteral("备注:"));
    c.textCut(70, 110, t.meno, kWidth - 70);
    // Date and time have a fixed short form, so they need no cutting. An invalid date gives empty
    // text and prints the label alone.
    c.text(10, 140, QStringLiteral("日    期:") + t.alarmDate.toString("yyyy-MM-dd"));
    c.text(10, 170, QStringLiteral("时    间:") + t.alarmTime.toString("hh:mm:ss"));
    c.textCut(10, 200, QStringLiteral("电    话:") + t.shopTelephone, kWidth - 10);
    c.textCut(10, 230, QStringLiteral("地    址:") + t.shopAddress, kWidth - 10);
    c.textCut(10, 260, QStringLiteral("备    注:") + t.shopRemark, kWidth - 10);
    c.end();
}

} // namespace frontdesk::office
