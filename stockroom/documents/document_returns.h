// The rules of the purchase return (kind 2) and the wholesale return (kind 6): sources, lines,
// remainders, re-issues, saves.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "common/base/money.h"
#include "common/db/db.h"
#include "stockroom/documents/adjust_transfer.h"

// A return goes against the current state of its source (an approved
// purchase order, or a wholesale): a source already returned is closed and
// carried on by its re-issue "…新", which is the next source to return
// against. Return lines are written as they are picked; the save writes the
// remainder as the re-issue, the return header and their person rows in one
// unit of work.
namespace stockroom {

// The re-issue number of a source.
QString reissueNumber(const QString& source);

// A source as choosing it found it: the header (the list view's row) and the
// lines in grid order, or the message that refuses it.
struct ReturnSource {
    bool found = false;
    int msgkind = 0;
    QString message;
    QVariantMap header;
    QList<QVariantMap> lines;
};
// The approved order to return against (view purchase; lines with je, their
// amount at cost).
ReturnSource purchaseReturnSource(db::Db& db, const QString& orderNumber);
// The wholesale to return against (view wholesale; lines with goods_je).
ReturnSource wholesaleReturnSource(db::Db& db, const QString& wholesaleNumber);

// The lines of a return in grid order (goods_id order), with je (kind 2:
// quantity × cost) or goods_je2 and je1 (kind 6: at the return price and at
// the wholesale price).
QList<QVariantMap> returnLines(db::Db& db, int kind, const QString& number);

// Adds a return line for the source line. Kind 2 takes the quantity only;
// kind 6 also the return price.
LineOutcome addPurchaseReturnLine(db::Db& db, const LineNumber& number,
                                  const QVariantMap& orderLine, const QString& quantity);
LineOutcome addWholesaleReturnLine(db::Db& db, const LineNumber& number,
                                   const QVariantMap& wholesaleLine, const QString& quantity,
                                   const QString& price);
// Replaces the lines of the return by every source line at full quantity
// (kind 6: at the wholesale price), in one unit of work.
void returnWholeSource(db::Db& db, int kind, const QString& number,
                       const QList<QVariantMap>& sourceLines);

struct ReturnTotals {
    int lines = 0;
    Money quantity, amount; // kind 2 at cost, kind 6 at the return price
};
ReturnTotals returnTotals(int kind, const QList<QVariantMap>& lines);

struct PurchaseReturn {
    QString number, order, invoice, dateText, per, examper, storeper, operatorName;
};
struct WholesaleReturn {
    QString number, wholesale, invoice, way, refund, dateText, per, examper, storeper, operatorName;
};
// The saves. A return without lines is not saved (no message).
DocumentSave savePurchaseReturn(db::Db& db, const PurchaseReturn& r);
DocumentSave saveWholesaleReturn(db::Db& db, const WholesaleReturn& r);

} // namespace stockroom
