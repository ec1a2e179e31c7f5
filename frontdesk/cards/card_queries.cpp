// The recharge and refund lists of the card windows, loaded by the filters of their query dialogs.
#include "frontdesk/cards/card_queries.h"

#include "common/db/dataset.h"
#include "frontdesk/customers/query_filter.h"

namespace cards {
namespace {

// Fills the caller's data set with recharges or refunds, either all of them or those matching a
// query. Both query loaders go through loadFiltered, which collects the conditions in a
// QueryFilter and reopens the set with the resulting WHERE text and parameters. A filtered list
// keeps the sort order of the full one.
const QString kRecharges = QStringLiteral("SELECT * FROM tbl_fillcard");
const QString kRefunds =
    QStringLiteral("SELECT id, memno, memname, cardid, cardname, surmoney, grantdate, cardyj, "
                   "sellmoney, cardmoney, sellname, backdate, operno, opername FROM tbl_backcard");

void loadFiltered(db::DataSet* ds, const QString& select, const char* dateColumn,
                  const CardListQuery& q, bool byMemcode, const char* order) {
    customers::QueryFilter f;
    f.dateRange(dateColumn, q.from, q.to);
    f.equal("memno", q.memno);
    f.equal("memname", q.memname);
    f.equal("cardname", q.cardname);
    f.equal("cardid", q.cardid);
    if (byMemcode)
        f.prefix("memcode", q.memcode);
    // The select, the date column and the order become part of the SQL text, so they must stay
    // fixed strings and never come from a field.
    ds->reopen(select + QStringLiteral(" WHERE ") + f.where() + QStringLiteral(" ORDER BY ") +
                   QString::fromLatin1(order),
               f.params());
}

} // namespace

void loadRecharges(db::DataSet* ds) {
    ds->reopen(kRecharges + QStringLiteral(" ORDER BY lsid"));
}

void loadRechargeQuery(db::DataSet* ds, const CardListQuery& q) {
    loadFiltered(ds, kRecharges, "filldate", q, true, "lsid");
}

void loadRefunds(db::DataSet* ds) {
    ds->reopen(kRefunds + QStringLiteral(" ORDER BY backdate, cardid"));
}

void loadRefundQuery(db::DataSet* ds, const CardListQuery& q) {
    loadFiltered(ds, kRefunds, "backdate", q, false, "backdate, cardid");
}

} // namespace cards
