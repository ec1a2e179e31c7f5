// The rules of the price adjustment (kind 11) and the stock transfer (kind 10): stock lists, lines,
// totals, saves.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <utility>

#include "common/base/money.h"
#include "common/db/db.h"
#include "stockroom/documents/share_class.h"

// Both documents pick their lines from current stock (the view store) and
// write each line the moment it is picked; their save writes the header and
// what belongs to it in one unit of work.
namespace stockroom {

// What picking a line came to: added, or the message to show (msgkind of
// showmsg: 1 information, 2 warning, 3 error). A refusal by the database
// keeps its kind (Busy: another program's lock), so that the window says
// what the data layer says of it.
struct LineOutcome {
    bool added = false;
    int msgkind = 0;
    QString message;
    db::DbError::Kind kind = db::DbError::Kind::Other;
};

// What a save came to: saved, or the message to show (and, for a refusal by
// the database, its kind). A refusal of one of the lines names the line
// (its goods_id, goods_date and goods_yxdate), so that the window can show
// which one the message speaks of.
struct DocumentSave {
    bool saved = false;
    int msgkind = 0;
    QString message;
    db::DbError::Kind kind = db::DbError::Kind::Other;
    QVariantMap line{};
};

// The number a picked line is written under: the document's, or one given
// only once the line has passed its checks (an entry window takes its
// document's number then, so that a refused line spends none). An empty
// number writes nothing; whoever gave it has said why.
class LineNumber {
public:
    LineNumber(const QString& number) : fixed_(number) {}
    LineNumber(const char* number) : fixed_(QString::fromUtf8(number)) {}
    explicit LineNumber(std::function<QString()> given) : given_(std::move(given)) {}
    QString get() const { return given_ ? given_() : fixed_; }

private:
    QString fixed_;
    std::function<QString()> given_;
};

// The columns that order the stock lists' rows apart after store_id: the
// tail of their batches (db::DataSet::setBatches).
QString stockRowsApart();

// ---- price adjustment ----

// Stock rows under at most one filter: the code prefix, else the name
// prefix, else the warehouse; none lists all. Ordered by store_id. The
// window reads the statement in batches (stockRowsApart), the rule whole.
QString adjustStockSql(const QString& code, const QString& name, const QString& warehouse,
                       db::Params* params);
QList<QVariantMap> adjustStock(db::Db& db, const QString& code, const QString& name,
                               const QString& warehouse);
// The lines of an adjustment with the window's computed columns je1 (after),
// je2 (before) and ce (after minus before).
QList<QVariantMap> adjustLines(db::Db& db, const QString& number);
// Adds the stock row as a line priced newPrice (0 or more).
LineOutcome addAdjustLine(db::Db& db, const LineNumber& number, const QVariantMap& storeRow,
                          const QString& newPrice);

struct AdjustTotals {
    int lines = 0;
    Money quantity, before, after;
    Money difference() const { return after - before; }
};
AdjustTotals adjustTotals(const QList<QVariantMap>& lines);

// Saves the adjustment: the new prices into tbl_goods, the header and its
// person row, all or nothing. A document without lines is not saved (no
// message); one with a line whose goods left the catalogue is refused.
DocumentSave saveAdjust(db::Db& db, const QString& number, const QDate& date,
                        const QString& approver, const QString& operatorName);

// ---- stock transfer ----

// The stock of the source warehouse, limited to goods numbers matching
// idPattern as a LIKE pattern as typed and to codes beginning with
// codePrefix (each when not empty). An empty source lists nothing (the
// statement is empty).
QString transferStockSql(const QString& source, const QString& idPattern, const QString& codePrefix,
                         db::Params* params);
QList<QVariantMap> transferStock(db::Db& db, const QString& source, const QString& idPattern,
                                 const QString& codePrefix);
QList<QVariantMap> transferLines(db::Db& db, const QString& number);
// Adds the stock row as a line moving `quantity` from source to destination.
LineOutcome addTransferLine(db::Db& db, const LineNumber& number, const QVariantMap& storeRow,
                            const QString& quantity, const QString& destination,
                            const QString& source);

struct TransferTotals {
    int lines = 0;
    Money quantity, amount; // amount at sale prices
};
TransferTotals transferTotals(const QList<QVariantMap>& lines);

struct TransferHeader {
    QString number, destination, source, remark, per, examper, operatorName;
    QDate date;
};
// Saves the transfer header with its person row. In the same unit it checks
// its lines against what they were picked from: each batch stands in the
// source in the line's quantity ("对不起，[调出数量]不能大于[库存数量]！", or
// not at all) and each line goes into the header's destination; a refusal
// writes nothing, and names the line refused.
DocumentSave saveTransfer(db::Db& db, const TransferHeader& h);

// The numeric text of a value: shortest decimal form, empty for null.
QString valueText(const QVariant& v);
// A stored amount or quantity; 0 for null or text that is no number.
Money moneyValue(const QVariant& v);
// A trimmed text of a row; empty for null.
QString rowText(const QVariantMap& row, const char* column);
// A line of document `number` of the kind copied from a row whose columns
// are named prefix + "id", "code", "name", "kind", "brand", "unit", "stand",
// "price" and "place" ("store_" for stock rows, "goods_" for lines).
Tgoods lineFromRow(int kind, const QString& number, const QVariantMap& row, const QString& prefix);
// Writes one picked line under `number` unless the document holds its goods
// already (then the warning `duplicate`).
LineOutcome writeDocumentLine(db::Db& db, int kind, const LineNumber& number, Tgoods& g,
                              const QString& duplicate);

} // namespace stockroom
