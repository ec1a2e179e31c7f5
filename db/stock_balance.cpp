// Keeps the stock balance in step with every write that moves stock.
#include "db/stock_balance.h"

#include "common/db/db.h"

// The view `store` still adds up the movements when it is read, so there is
// no kept balance to change yet; the calls stand where the writers move stock
// and already demand the writer's transaction.
namespace stock {

void applyDocument(db::Db& db, const QString&, const QString&, int) {
    db.requireTransaction();
}

void applyBill(db::Db& db, const QString&, int) {
    db.requireTransaction();
}

void applyBillLine(db::Db& db, const QString&, int) {
    db.requireTransaction();
}

void rebuild(db::Db& db) {
    db.requireTransaction();
}

} // namespace stock
