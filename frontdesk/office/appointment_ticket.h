// The appointment ticket: one page drawn at fixed positions from the window's fields.
#pragma once
#include <QDate>
#include <QString>
#include <QTime>

class QPaintDevice;

namespace frontdesk::office {

struct TicketData {
    QString memname, proname, meno;
    QDate alarmDate;
    QTime alarmTime;
    QString shopTelephone, shopAddress, shopRemark;
};

// Draws the ticket in "宋体": the heading at 10 points, the rest at 8, in units
// of 1/96 inch; the date as yyyy-mm-dd and the time as hh:mm:ss.
void paintAppointmentTicket(QPaintDevice& dev, const TicketData& t);

} // namespace frontdesk::office
