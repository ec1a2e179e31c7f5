// Stocktaking rules: the snapshot of stock, the counted quantities, the marks, the save and the
// stock base.
#pragma once
#include <QDate>
#include <QString>

#include "common/base/money.h"
#include "common/db/db.h"
#include "common/print/grid_print.h"

// A stocktaking copies the stock (the view store) into its lines in
// new_stalk, takes the counted quantities, marks every line "盈" / "亏" / "平"
// and is saved as a header in new_stalking. The one header whose cg is "*"
// is the stock base. Every write runs in one unit of work.
namespace stockroom {

// The message when a counter row is missing.
inline const QString kNoCounterText = QStringLiteral("单据编号无法生成，请在【单据编号】中设置！");
// The stocktaking number of the opening stock.
inline const QString kOpening = QStringLiteral("期初");

// The mark of a difference: "盈" above 0, "亏" below, "平" at 0.
QString stocktakingMark(const Money& difference);

// Takes the number from counter "99" and writes one line per stock row
// (grouped as the stock view shows it, summed quantity as book and counted
// quantity), all in one unit. Empty without a counter row (nothing
// written). The lines keep the snapshot's save-order mark and `today`, its
// day, until the header is saved. Throws db::DbError when the database
// refuses; nothing stays.
QString startStocktaking(db::Db& db, const QDate& today);
// The problem with saving stocktaking `number` dated `date`: empty unless the
// date is another day than that of its snapshot.
QString stocktakingDateProblem(db::Db& db, const QString& number, const QDate& date);

// The lines of a stocktaking, for the entry grid (:sid), with the filters
// of the window: warehouse equal, goods number and code beginning with.
QString stocktakingLinesSql(const QString& warehouse, const QString& goodsId,
                            const QString& goodsCode, db::Params* params, const QString& number);

// The problem with a counted quantity as typed: empty when it is a number of
// 0 or more.
QString countedProblem(const QString& text);
// Stores the counted quantity of line `lineId` (new_stalk.id). Refused (a
// message) when the text is no number of 0 or more, or when the line's
// stocktaking is saved already.
QString setCounted(db::Db& db, qint64 lineId, const QString& text);
// Stores a line mark typed into the grid ("盈", "亏" or "平" only).
QString setMark(db::Db& db, qint64 lineId, const QString& mark);
// Why a mark cannot be stored as 盈亏 ("盈", "亏" or "平"); empty when it can.
QString markProblem(const QString& mark);

struct CountResult {
    bool done = false;
    QString problem; // the message when not done
    Money amount;    // Σ (counted − book) × sale price over every line
};
// Marks and sums every line of the stocktaking in one unit; refused, with
// nothing changed, while a line has no counted quantity.
CountResult computeStocktaking(db::Db& db, const QString& number);

// Appends the header: the date as 'yyyy-mm-dd', the mark of the amount, the
// person row of counter, approver and operator, and the snapshot's mark.
// Throws db::DbError when it is refused (a number saved before, a date before
// the snapshot); nothing is written then.
void saveStocktaking(db::Db& db, const QString& number, const QDate& date, const QString& per,
                     const QString& examper, const QString& operatorName, const Money& amount);

// True when lines of a stocktaking without header exist.
bool hasUnsavedLines(db::Db& db, const QString& number);
// Deletes the lines of a stocktaking that has no header, in one unit.
void discardStocktaking(db::Db& db, const QString& number);

// ---- the stocktaking list ----

// Every stocktaking header ("select * from stalking order by stalk_id").
QString stocktakingListSql();
// The query: number equal (when given), date between both ends included.
QString stocktakingQuerySql(const QString& number, const QDate& from, const QDate& to,
                            db::Params* params);
// The lines of one stocktaking (:sid) ordered by goods number.
QString stocktakingItemsSql();

// Makes the stocktaking the stock base: "*" on it and cleared on every other
// header, with the stock rebuilt, in one unit. False when there is no such
// header (nothing changed). Throws db::DbError when refused.
bool adoptStocktaking(db::Db& db, const QString& number);
// True when adopting stocktaking `number` counts its whole day's movements
// on top of its lines: a count saved before the snapshot kept its mark
// ("期初" aside, whose lines are typed), on a day with movements dated.
bool adoptionCountsItsWholeDay(db::Db& db, const QString& number);
enum class StocktakingDelete { Deleted, Opening, Missing };
// Deletes a stocktaking with its lines in one unit (the stock rebuilt when
// it was the base); the opening stocktaking is refused.
StocktakingDelete deleteStocktaking(db::Db& db, const QString& number);

// The printout of the lines shown in the list "库  存  盘  点  单": its
// headings with the line columns they show, in column order.
struct PrintColumn {
    QString heading;
    QString field;
};
inline const QString kStocktakingPrintTitle = QStringLiteral("库  存  盘  点  单");
const QList<PrintColumn>& stocktakingPrintColumns();
// The printout of the given lines (as the lines grid shows them): landscape
// A4, the title in 宋体 14 and the headings and rows in 宋体 12, ruled cells,
// the page number in every page's footer.
print::Grid stocktakingPrintout(const QList<QVariantMap>& lines);

// Clears "*" on every header but `keep` (the one base).
void clearOtherBases(db::Db& db, const QString& keep);

} // namespace stockroom
