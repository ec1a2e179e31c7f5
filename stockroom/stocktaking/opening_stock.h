// Opening-stock rules: the opening lines, their catalogue rows and the opening stocktaking "期初".
#pragma once
#include <QDate>
#include <QString>

#include "common/db/db.h"

// The opening stock of a new shop: each entry is an opening line in
// new_goods (voucher_id "期初", no kind), the goods' catalogue row and a line
// of the opening stocktaking "期初" in new_stalk. Every command runs in one
// unit of work: a refusal writes nothing.
namespace stockroom {

struct OpeningEntry {
    QString id, code, name, kind, brand, unit, stand, price, sale, place, down, up, num;
    QDate date, yxdate;
    QString warehouse;
};

enum class OpeningResult {
    Saved,
    Invalid,      // a number field is no number: message says which
    Incomplete,   // a required field is empty: no message
    Duplicate,    // the number is in the opening lines or stocktaking: nothing written
    CatalogueHad, // opening line written, the catalogue row kept as it was
};
struct OpeningOutcome {
    OpeningResult result = OpeningResult::Saved;
    QString message; // shown for Invalid, Duplicate and CatalogueHad
};

// "编号 " + number + " 已经存在!"
QString openingExistsText(const QString& goodsId);

// 添加: checks, the unit, kind and brand lists, the opening line, the
// catalogue row and the opening stocktaking line.
OpeningOutcome addOpening(db::Db& db, const OpeningEntry& e);
// 修改: the opening line of `originalId`, the catalogue row and the opening
// stocktaking line found under that number (prices and limits stay).
OpeningOutcome modifyOpening(db::Db& db, const QString& originalId, const OpeningEntry& e);
// 录入进价: quantity and prices of the opening line, its stocktaking line and
// every catalogue row of the number. Invalid with "进价非法", "售价非法" or
// "数量非法".
OpeningOutcome setOpeningPrices(db::Db& db, const QString& goodsId, const QString& price,
                                const QString& sale, const QString& num);
// 删除: the opening line, the catalogue row and the opening stocktaking line.
void deleteOpening(db::Db& db, const QString& goodsId);

// 形成数据: the opening stocktaking lines made again from the opening lines,
// the header "期初" written (date `today`, "平", person "1", "*") and the mark
// cleared on every other header, the stock rebuilt. Throws db::DbError;
// nothing changed then.
void formOpeningStock(db::Db& db, const QDate& today);
// The rebuild button: the opening stocktaking lines only, the stock rebuilt.
void rebuildOpeningLines(db::Db& db);

// The opening lines, by brand, kind and number (the list at showing) or by
// number (刷新).
QString openingListSql(bool byNumber);
// The search: number and code beginning with the trimmed texts (each when
// given); empty when both are empty.
QString openingSearchSql(const QString& id, const QString& code, db::Params* params);
// The brand box: non-empty brand names without the card-recharge commission rows.
QStringList openingBrands(db::Db& db);

} // namespace stockroom
