// Gift rules: a gift row in new_give with its stock line of kind "14", saved and deleted whole.
#include "stockroom/stocktaking/gifts.h"

#include "common/base/money.h"
#include "common/db/like.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "stockroom/documents/share_class.h"

namespace stockroom {
namespace {

// Stores a gift as two rows under one number, a new_give row and a new_goods line, and books that
// line into the stock balance. fromStoreRow copies the chosen stock row, the window adds the typed
// fields in a GiftEntry, and saveGift checks them before its unit of work starts, so a bad entry
// writes nothing. The booking finds the line by kind and number, so the line has to exist when
// applyDocument runs: after the insert for a save, before the delete for a deletion. The list and
// search functions just build SQL and fill its parameters.
const QString kGiftKind = QStringLiteral("14");

// Either table blocks the number. A kind 14 line without its gift row would otherwise be booked
// together with the new gift's line, as both carry the same kind and number.
bool giftExists(db::Db& db, const QString& number) {
    return db.exists(QStringLiteral("SELECT 1 FROM new_give WHERE give_id = :n"),
                     {{"n", number}}) ||
           db.exists(QStringLiteral("SELECT 1 FROM new_goods WHERE voucher_kind = '14' AND "
                                    "voucher_id = :n"),
                     {{"n", number}});
}

QVariant text(const QString& s) {
    return s.trimmed();
}

} // namespace

// The id is trimmed so that saveGift can compare it with the trimmed field. Warehouse and dates
// stay as the row holds them, because they go into the new stock line and tell apart several stock
// rows of one goods. A column the row lacks gives an empty value.
GiftPick GiftPick::fromStoreRow(const QVariantMap& r) {
    auto t = [&](const char* c) { return r.value(QString::fromLatin1(c)).toString().trimmed(); };
    GiftPick p;
    p.id = t("store_id");
    p.code = t("store_code");
    p.name = t("store_name");
    p.stand = t("store_stand");
    p.brand = t("store_brand");
    p.unit = t("store_unit");
    p.price = r.value("store_price").toString();
    p.sale = r.value("store_sale").toString();
    p.place = t("store_place");
    p.warehouse = r.value("store_warehouse").toString();
    p.quantity = r.value("store_num").toString();
    p.date = r.value("store_date");
    p.yxdate = r.value("store_yxdate");
    return p;
}

// The order of the checks decides which message the user gets: unreadable quantity, recipient,
// goods, then the range of the quantity.
GiftOutcome saveGift(db::Db& db, const GiftEntry& e) {
    bool ok = false;
    const Money qty = Money::fromString(e.quantity, &ok);
    if (!ok)
        return {GiftResult::BadQuantity, {}};
    if (e.recipient.trimmed().isEmpty())
        return {GiftResult::NoRecipient, {}};
    // A goods number edited after the pick is refused, since brand, price and warehouse would
    // still come from the goods picked before.
    if (e.goodsId.trimmed().isEmpty() || !e.pick.valid() || e.goodsId.trimmed() != e.pick.id)
        return {GiftResult::NoGoods, {}};
    // Within the picked stock row: what the list showed is the bound.
    bool held = false;
    const Money stock = Money::fromString(e.pick.quantity, &held);
    // With 5 in the picked row, 5 passes while 0 and 6 are refused. A stock quantity that does not
    // read as a number also ends as BadQuantity, because there is no bound to compare with.
    if (qty.units() <= 0 || !held || qty > stock)
        return {GiftResult::BadQuantity, {}};
    return db::unitOfWork(db, [&]() -> GiftOutcome {
        QString number = e.number.trimmed();
        // A blank or untouched number is drawn from the counter now. If the field offered 120 and
        // another workstation has taken it meanwhile, this gift gets the counter's next number
        // instead of clashing.
        if (number.isEmpty() || number == e.offered.trimmed()) {
            number = takevouid(db, 77);
            if (number == QStringLiteral("0"))
                return {GiftResult::NoCounter, {}};
        }
        // Drawn numbers are checked as well: a number typed by hand leaves the counter behind, so
        // the counter can later arrive at one already in use.
        if (giftExists(db, number))
            return {GiftResult::Duplicate, number};
        db.insert(QStringLiteral("new_give"), {{"give_id", number},
                                               {"give_name", text(e.recipient)},
                                               {"goods_id", text(e.goodsId)},
                                               {"goods_code", text(e.code)},
                                               {"goods_name", text(e.name)},
                                               {"goods_num", qty.toVariant()},
                                               {"goods_stand", e.pick.stand},
                                               {"goods_brand", e.pick.brand},
                                               {"goods_unit", e.pick.unit},
                                               {"goods_date", dateValue(e.date)},
                                               {"goods_oper", text(e.operatorName)}});
        // goods_date means something else here than in new_give: there it is the day of the gift,
        // here the production date of the picked stock row.
        db.insert(QStringLiteral("new_goods"),
                  {{"voucher_id", number},
                   {"voucher_kind", kGiftKind},
                   {"goods_id", text(e.goodsId)},
                   {"goods_code", text(e.code)},
                   {"goods_name", text(e.name)},
                   {"goods_stand", e.pick.stand},
                   {"goods_brand", e.pick.brand},
                   {"goods_unit", e.pick.unit},
                   {"goods_num", qty.toVariant()},
                   {"goods_price", Money::fromVariant(e.pick.price).toVariant()},
                   {"goods_sale", Money::fromVariant(e.pick.sale).toVariant()},
                   {"goods_date", e.pick.date},
                   {"goods_yxdate", e.pick.yxdate},
                   {"warehouse", e.pick.warehouse},
                   {"goods_place", e.pick.place}});
        stock::applyDocument(db, kGiftKind, number, +1);
        return {GiftResult::Saved, number};
    });
}

// False means there was no gift row under the trimmed number, and then neither the stock nor the
// lines are touched.
bool deleteGift(db::Db& db, const QString& number) {
    const QString n = number.trimmed();
    return db::unitOfWork(db, [&] {
        if (!db.exists(QStringLiteral("SELECT 1 FROM new_give WHERE give_id = :n"), {{"n", n}}))
            return false;
        // Taken back while the line is still there, as it supplies the goods and quantity to
        // reverse.
        stock::applyDocument(db, kGiftKind, n, -1);
        db.exec(
            QStringLiteral("DELETE FROM new_goods WHERE voucher_kind = '14' AND voucher_id = :n"),
            {{"n", n}});
        db.execAffected(QStringLiteral("DELETE FROM new_give WHERE give_id = :n"), {{"n", n}});
        return true;
    });
}

QString giftListSql() {
    return QStringLiteral("SELECT * FROM new_give ORDER BY give_id");
}

// The date is a condition in each search; the other fields add theirs when filled. Number and
// recipient must match whole.
QString giftSearchSql(const QDate& date, const QString& number, const QString& recipient,
                      const QString& code, const QString& goodsId, const QString& name,
                      db::Params* params) {
    params->clear();
    QString sql = QStringLiteral("SELECT * FROM new_give WHERE goods_date = :d");
    params->insert("d", date.toString(QStringLiteral("yyyy-MM-dd")));
    if (!number.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND give_id = :n");
        params->insert("n", number.trimmed());
    }
    if (!recipient.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND give_name = :r");
        params->insert("r", recipient.trimmed());
    }
    // The column name also names the parameter: a code of AB adds goods_code LIKE :goods_code,
    // bound to the prefix pattern of AB. The names come from this fixed list, so joining them into
    // the SQL brings in nothing typed.
    const QList<std::pair<const char*, const QString*>> prefixes = {
        {"goods_code", &code}, {"goods_id", &goodsId}, {"goods_name", &name}};
    for (const auto& [col, value] : prefixes) {
        if (value->trimmed().isEmpty())
            continue;
        const QString c = QString::fromLatin1(col);
        sql += " AND " + c + " LIKE :" + c + db::kLikeEscape;
        params->insert(c, db::likePrefix(value->trimmed()));
    }
    return sql + QStringLiteral(" ORDER BY give_id");
}

// A blank code leaves params empty, matching a statement without placeholders, so the caller can
// pass both on in either case.
QString giftStockSql(const QString& code, db::Params* params) {
    params->clear();
    if (code.trimmed().isEmpty())
        return QStringLiteral("SELECT * FROM store ORDER BY store_id");
    params->insert("code", db::likePrefix(code.trimmed()));
    return QStringLiteral("SELECT * FROM store WHERE store_code LIKE :code") + db::kLikeEscape +
           QStringLiteral(" ORDER BY store_id");
}

} // namespace stockroom
