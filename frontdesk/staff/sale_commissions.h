// Per-sale commission details: the list of counted bill lines with their commissions, and the
// employee's ticket.
#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "common/base/money.h"
#include "common/db/db.h"

class QPaintDevice;

namespace salecommissions {

// The employee a list or ticket is for: by number once one was picked, else
// by trimmed name; both empty: everybody (the list) or nobody (the ticket).
struct Employee {
    QString empno, empname;
};

// The counted lines (saved, unvoided lines of unvoided bills dated in the
// whole days) joined to their bill and commission row; of the employee as
// beautician or assistant when one is given. A line whose beautician and
// assistant are the same employee is listed once.
QString listSql(const QDate& from, const QDate& to, const Employee& e, db::Params* params);

struct TicketRow {
    QString proname;
    Money value;      // the group's sum of line values
    Money commission; // the commission of each of its lines
    QString ynpoint;
};
struct Ticket {
    Money received;     // received total
    Money pointTotal;   // requested-visit total (beautician role)
    int pointCount = 0; // requested-visit lines with a commission row (beautician role)
    int lineCount = 0;  // counted lines with a commission row
    Money commission;   // their commission
    QList<TicketRow> rows;
};

// The ticket's figures for the employee in one role. A line's value is
// quantity × price × kwdiscount (× 1 when kwdiscount is 0). Lines paid from
// the card add their values to the received total; a bill's received amount
// ssje counts once per bill for its other lines. Throws db::DbError.
Ticket ticket(db::Db& db, const QDate& from, const QDate& to, const Employee& e, bool assistant);

// What the ticket prints besides its figures.
struct TicketHeader {
    QString shopname, empname, phone, address, remark;
    QDate from, to, printed;
    bool assistant = false;
};
// Draws the ticket at its fixed positions in receipt dots, in 楷体.
void drawTicket(QPaintDevice& dev, const Ticket& t, const TicketHeader& h);

// A number as the ticket and the list print it: general form.
QString number(const Money& m);

} // namespace salecommissions
