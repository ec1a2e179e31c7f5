// Gift rules: a gift row in new_give with its stock line of kind "14", saved and deleted whole.
#pragma once
#include <QDate>
#include <QString>
#include <QVariantMap>

#include "common/db/db.h"

namespace stockroom {

// The values of the stock row a gift is taken from (a row of the view store).
struct GiftPick {
    QString id, code, name, stand, brand, unit, price, sale, place, warehouse;
    QString quantity; // store_num as the list showed it
    QVariant date, yxdate; // production and expiry date as the stock row holds them
    bool valid() const { return !id.isEmpty(); }
    static GiftPick fromStoreRow(const QVariantMap& row);
};

struct GiftEntry {
    QString number;  // the gift-number field
    QString offered; // the number the field offered (counter "77")
    QString recipient, goodsId, code, name, quantity, operatorName;
    QDate date;
    GiftPick pick;
};

enum class GiftResult {
    Saved,
    BadQuantity, // "数量非法！"
    NoRecipient, // empty field "赠货对象"
    NoGoods,     // empty field "货品信息": no pick, or not the picked row's number
    Duplicate,   // "记录已经存在不能重复添加！"
    NoCounter,   // counter "77" missing
};
struct GiftOutcome {
    GiftResult result = GiftResult::Saved;
    QString number; // the number saved under
};

// Saves a gift in one unit: the gift row, its kind-14 line and (when the
// field holds the offered number) the number taken from counter "77". A
// typed number is used as typed and leaves the counter alone. The quantity
// must be above 0 and not above the picked stock row's quantity.
GiftOutcome saveGift(db::Db& db, const GiftEntry& e);
// Deletes a gift row and its stock line in one unit; false when it is gone.
bool deleteGift(db::Db& db, const QString& number);

// Every gift, by number.
QString giftListSql();
// The search: gift date equal, and each filled field (number, recipient
// equal; code, goods number, name beginning with).
QString giftSearchSql(const QDate& date, const QString& number, const QString& recipient,
                      const QString& code, const QString& goodsId, const QString& name,
                      db::Params* params);
// The stock rows, all or those whose code begins with `code`, by number.
QString giftStockSql(const QString& code, db::Params* params);

} // namespace stockroom
