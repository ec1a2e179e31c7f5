// The goods catalogue's rules (tbl_goods).
#include "stockroom/master/goods_master.h"

#include "common/base/money.h"
#include "common/base/numbers.h"
#include "stockroom/master/master_lists.h"

namespace stockroom {
namespace {
// Prices and stock limits are plain decimals of four places that fit: no
// exponent, nothing beyond the range.
bool readsAsNumber(const QString& s) {
    bool ok = false;
    Money::fromString(s, &ok);
    return ok;
}

// A number field as stored: exact to four decimals (checked before by
// goodsNumberProblem).
QVariant numberValue(const QString& s) {
    // No ok flag is asked for here, so text that does not read as a number goes unreported.
    // addGoods, modifyGoods and setCostPrice do not test their entries either: the caller has to
    // run the check before the save.
    return Money::fromString(s).toVariant();
}

// Inserts a name into a one-column list unless it is there; a refusal
// (too long, taken meanwhile) leaves the list as it is.
void addListName(db::Db& db, const QString& table, const QString& column, const QString& name) {
    if (name.isEmpty())
        return;
    // The lookup stands inside the try as well, so a DbError from either call ends here and
    // addGoodsLists goes on to the next list. Table and column are joined into the SQL because
    // identifiers cannot be bound; they come from the literals in addGoodsLists, while the name
    // itself is bound.
    try {
        if (db.exists("SELECT 1 FROM " + table + " WHERE " + column + " = :n", {{"n", name}}))
            return;
        db.insert(table, {{column, name}});
    } catch (const db::DbError&) {
    }
}

// The keys are the column names, shared by addGoods and modifyGoods, so a column added here is
// written by both. The text fields go in as typed, without the trimming that addGoodsLists gives
// its names.
QVariantMap goodsValues(const GoodsEntry& e) {
    return {
        {"goods_id", e.id},
        {"goods_code", e.code},
        {"goods_name", e.name},
        {"goods_kind", e.kind},
        {"goods_brand", e.brand},
        {"goods_stand", e.stand},
        {"goods_unit", e.unit},
        {"goods_price", numberValue(e.price)},
        {"goods_sale", numberValue(e.sale)},
        {"goods_place", e.place},
        {"goods_limup", numberValue(e.up)},
        {"goods_limdown", numberValue(e.down)},
    };
}

bool goodsExists(db::Db& db, const QString& id) {
    return db.exists(QStringLiteral("SELECT 1 FROM tbl_goods WHERE goods_id = :id"), {{"id", id}});
}

// The leading space matters: the text is appended straight behind a table name or a WHERE
// condition.
const QString kOrder = QStringLiteral(" ORDER BY goods_brand, goods_id");
} // namespace

QString goodsNumberProblem(const GoodsEntry& e) {
    if (!readsAsNumber(e.sale))
        return QStringLiteral("对不起，[售价]非法！");
    if (!readsAsNumber(e.price))
        return QStringLiteral("对不起，[进价]非法！");
    if (!readsAsNumber(e.up))
        return QStringLiteral("对不起，[库存上限]非法！");
    if (!readsAsNumber(e.down))
        return QStringLiteral("对不起，[库存下限]非法！");
    return {};
}

void addGoodsLists(db::Db& db, const GoodsEntry& e) {
    // This gate holds for the unit alone; kind and brand are offered to their lists even when the
    // other fields are empty. It tests the untrimmed text, so a unit of blanks passes it and is
    // then dropped by addListName.
    if (!e.id.isEmpty() && !e.code.isEmpty() && !e.name.isEmpty() && !e.kind.isEmpty() &&
        !e.unit.isEmpty())
        addListName(db, QStringLiteral("tbl_unit"), QStringLiteral("unitname"), e.unit.trimmed());
    addListName(db, QStringLiteral("tbl_kind"), QStringLiteral("kindname"), e.kind.trimmed());
    addListName(db, QStringLiteral("tbl_brand"), QStringLiteral("brandname"), e.brand.trimmed());
}

GoodsSave addGoods(db::Db& db, const GoodsEntry& e) {
    if (goodsExists(db, e.id))
        return GoodsSave::Duplicate;
    try {
        db.insert(QStringLiteral("tbl_goods"), goodsValues(e));
    } catch (const db::DbError&) {
        // Another program can take the number between the first lookup and the insert. Asking
        // again tells that case from every other refusal, which is passed on unchanged.
        if (goodsExists(db, e.id))
            return GoodsSave::Duplicate;
        throw;
    }
    return GoodsSave::Saved;
}

GoodsSave modifyGoods(db::Db& db, const QString& originalId, const GoodsEntry& e,
                      bool administrator) {
    QVariantMap values = goodsValues(e);
    if (!administrator) {
        const QVariant stored =
            db.scalar(QStringLiteral("SELECT goods_price FROM tbl_goods WHERE goods_id = :id"),
                      {{"id", originalId}});
        // Both sides are compared as Money, not as text, so a typed "12.50" equals a stored 12.5
        // and does not count as a change of price.
        if (Money::fromVariant(stored) != Money::fromVariant(values.value("goods_price")))
            return GoodsSave::NoRight;
        // With the column taken out, the update leaves the price alone. A price the administrator
        // sets between the read above and the update is therefore not overwritten.
        values.remove("goods_price");
    }
    // The lookup runs only for a changed number; otherwise the row would find itself and an
    // ordinary save would end as Duplicate. Going from "A1" to "A2" asks for "A2", keeping "A1"
    // asks nothing.
    if (e.id != originalId && goodsExists(db, e.id))
        return GoodsSave::Duplicate;
    int n = 0;
    try {
        // The row is found by originalId, since the values may carry a new goods_id that no row
        // has yet.
        n = db.update(QStringLiteral("tbl_goods"), values, QStringLiteral("goods_id = :orig"),
                      {{"orig", originalId}});
    } catch (const db::DbError&) {
        if (e.id != originalId && goodsExists(db, e.id))
            return GoodsSave::Duplicate;
        throw;
    }
    if (n == 0)
        throw db::DbError(QStringLiteral("记录已被其他人删除或修改，请刷新后重试"));
    return GoodsSave::Saved;
}

GoodsSave setCostPrice(db::Db& db, const QString& goodsId, const QString& price,
                       bool administrator) {
    if (!administrator)
        return GoodsSave::NoRight;
    db.update(QStringLiteral("tbl_goods"), {{"goods_price", numberValue(price)}},
              QStringLiteral("goods_id = :id"), {{"id", goodsId}});
    return GoodsSave::Saved;
}

void deleteGoods(db::Db& db, const QString& goodsId) {
    db.execAffected(QStringLiteral("DELETE FROM tbl_goods WHERE goods_id = :id"),
                    {{"id", goodsId}});
}

QString goodsListSql() {
    return QStringLiteral("SELECT * FROM tbl_goods") + kOrder;
}

QString goodsSearchSql(const QString& id, const QString& code, db::Params* params) {
    // The condition that is always true lets each filter append its own AND. With both fields
    // blank it stands alone and the search lists the whole catalogue.
    QString sql = QStringLiteral("SELECT * FROM tbl_goods WHERE 1 = 1");
    // The map is emptied first so that it holds exactly the placeholders of this statement, with
    // nothing left from an earlier search. params must not be null.
    params->clear();
    if (!id.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND goods_id = :id");
        params->insert("id", id.trimmed());
    }
    if (!code.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND goods_code LIKE :code ESCAPE '\\'");
        // The percent sign is added after the escaping and so stays a wildcard: "A_1" becomes
        // "A\_1%", which finds "A_1" and "A_12" but not "AB1".
        params->insert("code", QString(likeLiteral(code.trimmed()) + QLatin1Char('%')));
    }
    return sql + kOrder;
}

QString numberText(const QVariant& v) {
    // A value that was never set shows as an empty field, not as "0".
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return {};
    QString s = Money::fromVariant(v).toString(4);
    // Zeros are cut only behind a decimal point: "12.5000" becomes "12.5", and "3.0000" first "3."
    // and then "3". Without this test a text such as "100" would shrink to "1".
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

} // namespace stockroom
