// The rules of stock document entry: lines, totals, checks, save and removal of a document.
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

#include "common/base/money.h"
#include "common/db/db.h"
#include "stockroom/documents/document_kinds.h"

// Besides: the edits of a line, the copy of a purchase order into a receipt
// and the pre-sale records. What differs by kind comes from the table of
// document kinds (document_kinds.h). The rules take the connection and
// values, and know no widgets.
namespace stockroom {

// Kinds entered line by line in the entry window.
bool isEntryKind(int kind);
// Kinds whose lines are picked from the catalogue (1, 3, 9); the others pick
// from stock.
bool picksFromCatalogue(int kind);

// The lines of one document in grid order (the columns of vougridsql).
QList<QVariantMap> documentLines(db::Db& db, int kind, const QString& number);
bool documentHasLines(db::Db& db, int kind, const QString& number);

struct Totals {
    int lines = 0;
    Money quantity; // exact, four decimals
    Money amount;
};
// Number of lines, their quantity and the kind's amount: quantity times the
// cost price (1, 3, 8, 9, 12, 13) or times the deal price (4, 5, 7).
Totals documentTotals(int kind, const QList<QVariantMap>& lines);
// A total as the window shows it: the shortest decimal text.
QString totalText(const Money& m);

// The title of the quantity column of the kind ("采购数量", ...).
QString quantityTitle(int kind);
// The grid columns a user may edit for the kind.
QStringList editableColumns(int kind);
// The word that refuses a text typed into a grid's cell, naming the cell by
// its column's title.
QString cellRefusal(const QString& title);
// The title of a column of the kind's lines grid; a column without one is
// shown under its own name.
QString lineColumnTitle(int kind, const QString& column);
// Why a text typed into an editable column of a line cannot be stored there,
// naming the column by its title (a quantity or a price must be a figure
// without a sign, unsignedFigure, a date a date; any cell may be emptied);
// empty when it can.
QString lineValueProblem(int kind, const QString& column, const QString& text);

// One failed test of the line check: the row, the message kind of showmsg,
// its text and the line's column it speaks of (empty for none).
struct CheckIssue {
    int row = -1;
    int msgkind = 2;
    QString text;
    QString column;
};
struct CheckResult {
    bool passed = true;
    int endRow = -1;          // the line where the check ended
    QList<CheckIssue> issues; // in the order they are to be shown
};
// The check before a save.
CheckResult checkLines(int kind, const QList<QVariantMap>& lines);

// Stores one edited cell of a line of a document not saved yet (column among
// editableColumns). The text is checked (lineValueProblem); a value that is none, a
// line that is gone, a line of a saved document (its stock counts as the line
// stands) or a value the database refuses throws db::DbError and leaves the
// line as it was.
void updateLine(db::Db& db, int kind, const QString& number, const QString& goodsId,
                const QString& column, const QString& text);
// Deletes one line of a document not saved yet; throws db::DbError when it is
// gone already or its document is saved.
void deleteLine(db::Db& db, int kind, const QString& number, const QString& goodsId);
// Deletes every line of a document that has no header (lines of a saved
// document stay).
void clearLines(db::Db& db, int kind, const QString& number);

// The supplier of an approved or unapproved order that is open (neither
// received nor closed by a return); an empty text when there is no such order.
QString openOrderSupplier(db::Db& db, const QString& orderNumber);
// The number of the receipt that received the order; empty while none did.
QString orderReceipt(db::Db& db, const QString& orderNumber);
// The message that refuses a second receipt of one order.
QString orderReceivedMessage(const QString& orderNumber, const QString& receipt);
// True for an order that is neither received nor closed by a return.
bool isOpenOrder(db::Db& db, const QString& orderNumber);
// The list of open orders (view purchase), by number: every order neither
// received nor closed by a return, or (due) only the approved ones expected
// from :today on.
QString openOrdersSql(bool due);
// Copies the lines of an open order into the receipt `number`
// (kind "3"), in one unit; goods the receipt holds already are left out, and
// a line without a date is dated `today`. Returns the number of lines
// copied; throws db::DbError when a line is refused, or when the receipt
// holds a line of goods the order has not (requireOrderLinesOnly).
int copyPurchaseOrder(db::Db& db, const QString& orderNumber, const QString& number,
                      const QDate& today);

// The receipt of an order holds the order's goods only: a line under its
// number that the order has no line of (entered in 零散入库, say) throws
// db::DbError naming those goods.
void requireOrderLinesOnly(db::Db& db, const QString& orderNumber, const QString& number);

// Writes the pre-sale records of a saved pre-sale: for each line the goods'
// current record is closed ("否") and a new current one appended, numbered
// from counter "88". Runs inside the caller's transaction; throws db::DbError.
void writePresaleRecords(db::Db& db, const QString& number, const QDate& date);
// True when a bill has used one of the records pre-sale `number` wrote.
bool presaleRecordsUsed(db::Db& db, const QString& number);
// Takes back the records pre-sale `number` wrote and makes current again the
// ones they closed. Runs inside the caller's transaction.
void removePresaleRecords(db::Db& db, const QString& number);

// The header of one document as a window read it: the values of the kind's
// header fields by column (texts as typed, dates as QDate or text; the names
// of the people under the list view's columns: <x>_per, <x>_examper,
// <x>_storeper), the number and the operator who saves it.
struct DocumentHeader {
    int kind = 0;
    QString number;
    QVariantMap values;
    QString operatorName;
    // The workstation that holds the number for the document (new_voucher_held), when one
    // does: a header that stands under it while the workstation holds it no more is this
    // document saved before (a save whose answer was lost).
    QString workstation;
    // For a kind whose lines are copied from another document (a receipt's
    // order): the document the window copied them from. The header's own
    // field (purchase_id, as typed) must name it, or the save is refused
    // (copiedSourceProblem). Unset where no window copied the lines.
    std::optional<QString> linesFrom;
};

// What the empty-field and format messages, and a refusal of the field's value, call a field.
QString headerFieldName(const HeaderField& f);

// The check of a header before anything is written: the message to show for
// the first required field left empty ("对不起，【供应商名称】不能为空！"), for
// a receipt whose order field names another order than the one its lines
// were copied from (linesFrom), for an amount or a date that is none, or when
// the document has no number; empty when the header may be saved.
QString validateHeader(const DocumentHeader& header);

struct SaveOutcome {
    bool saved = false;
    // Saved before: a save of this document went through and its answer was lost on the way;
    // nothing was written now.
    bool savedBefore = false;
    QString error; // why not: the check's message or the database's text
    // The database failure's kind (Busy: another program's lock; OutcomeUnknown: it may have
    // been saved, error says what to do); Other for a check.
    db::DbError::Kind errorKind = db::DbError::Kind::Other;
};
// What a window says of a save that failed: "单据没有保存：" and why; of one that may have
// gone through (OutcomeUnknown), only what to do.
QString notSavedMessage(const SaveOutcome& out);
// Saves a checked header in one unit of work: its person reference, the
// header row under its number and, for a pre-sale, the pre-sale records. A
// receipt of an order that another receipt received already is refused. The
// lines were written as they were picked. A header that fails the check is
// not written; on any failure nothing is. `alongside` runs inside the same
// unit just before the header row is written: the writes that belong to the
// save (a re-issue, new catalogue prices, the next number); it throws
// db::DbError to refuse the save. A header whose number its workstation held
// and holds no more, under which a header stands, was saved before (its
// save's answer was lost): it is saved, savedBefore, and nothing is written.
SaveOutcome saveDocument(db::Db& db, const DocumentHeader& header,
                         const std::function<void()>& alongside = {});

// Deletes one document, header and lines, in one unit of work; a deleted
// wholesale's re-issue ("…新"), paper until then, counts from then on. Throws
// db::DbError when the kind has no header table, when no header of that
// number exists (nothing is deleted then) or when the database refuses.
void removeDocument(db::Db& db, int kind, const QString& number);

// True when a header of the kind carries the number.
bool documentExists(db::Db& db, int kind, const QString& number);
// The number of the window's next document of the kind: `held` (the number
// the window reserved before) while no header carries it, else a number
// newly reserved from the kind's counter; "0" when the counter gives none.
QString documentNumber(db::Db& db, int kind, const QString& held);

} // namespace stockroom
