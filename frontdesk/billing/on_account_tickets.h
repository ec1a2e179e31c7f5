// The tickets of deposits and on-account items: the entry ticket and the settle ticket, drawn in
// units of 1/96 inch.
#pragma once
#include <QString>

class QPaintDevice;

namespace frontdesk {

struct EntryTicket {
    QString sx; // "定金" or "开单"
    QString clientLabel, client, itemLabel, item, amountLabel, amount, date;
    QString operatorName, phone, address, remark;
};
// 定金票据 or 开单挂帐票据, with the entry's fields and the shop's foot lines.
void drawEntryTicket(QPaintDevice& dev, const EntryTicket& t);

struct SettleTicket {
    QString hkrq, memname, qkmoney, proname;
    QString operatorName, phone, address, remark;
};
// 销帐票据 of a closed entry.
void drawSettleTicket(QPaintDevice& dev, const SettleTicket& t);

} // namespace frontdesk
