// The recharge and refund lists of the card windows, loaded by the filters of their query dialogs.
#pragma once
#include <QDate>
#include <QString>

namespace db {
class DataSet;
}

namespace cards {

// The filters of a card query dialog: the date range (both included) and,
// each when filled, trimmed: member number, name, card kind and card number
// equal, member code by its beginning.
struct CardListQuery {
    QDate from{2006, 1, 1}, to{2008, 1, 1};
    QString memno, memname, cardname, memcode, cardid;
};

// Every recharge, or the recharges of the query by filldate. Throws db::DbError.
void loadRecharges(db::DataSet* ds);
void loadRechargeQuery(db::DataSet* ds, const CardListQuery& q);
// Every refund, or the refunds of the query by backdate (tbl_backcard holds
// no member code: memcode filters nothing). The password hash is not read.
void loadRefunds(db::DataSet* ds);
void loadRefundQuery(db::DataSet* ds, const CardListQuery& q);

} // namespace cards
