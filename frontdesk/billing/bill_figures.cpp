// The three money figures a bill's receipt and its reissue both print, from the bill's lines.
#include "frontdesk/billing/bill_figures.h"

#include "frontdesk/billing/bill_reissue.h"

namespace billing {

BillFigures billFigures(db::Db& db, const QList<QVariantMap>& lines) {
    const ReissueTotals t = reissueTotals(lines);
    return {t.bill, t.card, reissueReceived(db, lines)};
}

} // namespace billing
