// The appointment ticket: one page drawn at fixed positions from the window's fields.
#include "frontdesk/office/appointment_ticket.h"

#include "common/print/canvas.h"

namespace frontdesk::office {

void paintAppointmentTicket(QPaintDevice& dev, const TicketData& t) {
    print::Canvas c(dev);
    const QString font = QStringLiteral("宋体");
    c.setFont(font, 10);
    c.text(110, 0, QStringLiteral("会员预约票据"));
    c.setFont(font, 8);
    c.text(10, 50, QStringLiteral("会员名称:"));
    c.text(130, 50, t.memname);
    c.text(10, 80, QStringLiteral("项目名称:"));
    c.text(130, 80, t.proname);
    c.text(10, 110, QStringLiteral("备注:"));
    c.text(70, 110, t.meno);
    c.text(10, 140, QStringLiteral("日    期:") + t.alarmDate.toString("yyyy-MM-dd"));
    c.text(10, 170, QStringLiteral("时    间:") + t.alarmTime.toString("hh:mm:ss"));
    c.text(10, 200, QStringLiteral("电    话:") + t.shopTelephone);
    c.text(10, 230, QStringLiteral("地    址:") + t.shopAddress);
    c.text(10, 260, QStringLiteral("备    注:") + t.shopRemark);
    c.end();
}

} // namespace frontdesk::office
