// The reissue of a bill receipt: the unprinted bills, the lines a reissue prints and their totals.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "common/base/money.h"
#include "common/db/db.h"

namespace db {
class DataSet;
}

// The reissue of a bill receipt. It reads only: the bill keeps ynprint "否"
// and its lines keep ynsave, so a bill can be reissued again.
namespace billing {

struct ReissueQuery {
    QDate from, to;
    QString saleid, memno, memname, memcode; // each only when not empty (trimmed)
};

// Saved bills not printed and not voided, of sale dates from ... to (both
// days included); memcode by its beginning, the others by equality.
void loadUnprintedBills(db::DataSet* ds, const ReissueQuery& q);

// The lines a reissue prints: the bill's saved lines not voided, in line order.
void loadReissueLines(db::DataSet* ds, const QString& saleid);

struct ReissueTotals {
    Money bill, card, cash;
    QString cardid = QStringLiteral("无"); // the card of the card-paid lines, else "无"
};
// The sums of the lines, each line's worth (salenum x salemoney x
// kwdiscount) added in Money.
ReissueTotals reissueTotals(const QList<QVariantMap>& lines);

// 实收金额 of a reissue: what the lines took in cash, each cash line's worth
// less its on-account items and voucher cover.
Money reissueReceived(db::Db& db, const QList<QVariantMap>& lines);

} // namespace billing
