// Opening-stock rules: the opening lines, their catalogue rows and the opening stocktaking "期初".
#include "stockroom/stocktaking/opening_stock.h"

#include "common/base/money.h"
#include "common/db/like.h"
#include "common/db/unit_of_work.h"
#include "db/stock_balance.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/master/goods_master.h"
#include "stockroom/master/master_lists.h"
#include "stockroom/stocktaking/stocktaking.h"

namespace stockroom {
namespace {

// Maintains the opening stock in three places: opening lines in new_goods, catalogue rows in
// tbl_goods and stocktaking lines of 期初 in new_stalk. Adding, modifying, repricing and deleting
// each run in one unit of work and end with rebuildWhenCounted, which recounts the balance if the
// opening rows are what stock is counted from. formOpeningStock makes 期初 the base itself and
// rebuilds without asking. Text has to pass readsAsNumber or the catalogue's own check before
// numberValue converts it, because numberValue drops the failure flag.
bool readsAsNumber(const QString& s) {
    bool ok = false;
    Money::fromString(s, &ok);
    return ok;
}
QVariant numberValue(const QString& s) {
    return Money::fromString(s).toVariant();
}

// Both parts are needed: a voucher with a kind is no opening line even if it is numbered 期初.
// addOpening inserts no voucher_kind, and COALESCE lets a NULL there pass, where a plain
// comparison with '' would not. The parts are joined by AND, so callers can append further AND
// conditions without brackets.
const QString kIsOpeningLine =
    QStringLiteral("voucher_id = '期初' AND COALESCE(voucher_kind, '') = ''");

// Asked together with openingStalkExists, because a line can exist without its stocktaking line,
// as after CatalogueHad.
bool openingLineExists(db::Db& db, const QString& id) {
    return db.exists("SELECT 1 FROM new_goods WHERE " + kIsOpeningLine + " AND goods_id = :id",
                     {{"id", id}});
}
bool openingStalkExists(db::Db& db, const QString& id) {
    return db.exists(
        QStringLiteral("SELECT 1 FROM new_stalk WHERE stalk_id = '期初' AND stalk_gid = :id"),
        {{"id", id}});
}

// The opening rows move stock while no stocktaking is the base (the opening
// lines count) or while "期初" is it (its lines count); then the balance is
// recounted. With another base they move nothing.
void rebuildWhenCounted(db::Db& db) {
    // The balance is held first: a base deleted meanwhile is then either
    // gone from what is read here or waits for this rebuild.
    stock::holdBalance(db);
    const QList<QVariantMap> bases =
        db.select(QStringLiteral("SELECT stalk_id FROM new_stalking WHERE TRIM(cg) = '*'"));
    // No base at all counts as yes. Otherwise one base row reading 期初 is enough, while a base of
    // another number alone leaves this false and the balance as it is.
    bool counted = bases.isEmpty();
    for (const QVariantMap& b : bases)
        if (b.value("stalk_id").toString().trimmed() == kOpening)
            counted = true;
    if (counted)
        stock::rebuild(db);
}

// Adds a name to a one-column list inside the command's unit; a refusal is
// undone to a savepoint, so it never spoils the command's commit.
void addListName(db::Db& db, const QString& table, const QString& column, const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty())
        return;
    // A name already listed needs no insert. The savepoint below covers what this check can't,
    // such as another workstation adding the same name in between.
    if (db.exists("SELECT 1 FROM " + table + " WHERE " + column + " = :n", {{"n", n}}))
        return;
    db.savepoint(QStringLiteral("opening_list"));
    try {
        db.insert(table, {{column, n}});
        db.releaseSavepoint(QStringLiteral("opening_list"));
    } catch (const db::DbError& e) {
        // A retryable error or a lost connection concerns the whole unit, so going back to the
        // savepoint would not help and the error is passed on. Other refusals cost just the list
        // entry; the opening line is still saved.
        if (e.retryable() || e.kind() == db::DbError::Kind::ConnectionLost)
            throw;
        db.rollbackToSavepoint(QStringLiteral("opening_list"));
    }
}

// Price, sale and stalk_ky are left out on purpose of sharing: addOpening adds them for a new row,
// while modifyOpening uses the map as it is and so leaves those columns alone. The one quantity
// goes into both number columns, so 12 gives 12 and 12, with no difference between them.
QVariantMap stalkValues(const OpeningEntry& e) {
    return {{"stalk_id", kOpening},
            {"stalk_gid", e.id.trimmed()},
            {"stalk_code", e.code.trimmed()},
            {"stalk_name", e.name.trimmed()},
            {"stalk_kind", e.kind.trimmed()},
            {"stalk_brand", e.brand.trimmed()},
            {"stalk_stand", e.stand.trimmed()},
            {"stalk_unit", e.unit.trimmed()},
            {"stalk_num1", numberValue(e.num)},
            {"stalk_num2", numberValue(e.num)},
            {"stalk_place", e.place.trimmed()},
            {"stalk_date", dateValue(e.date)},
            {"stalk_yxdate", dateValue(e.yxdate)},
            {"stalk_warehouse", e.warehouse.trimmed()}};
}

// Brand, specification and place may stay blank, and spaces alone count as blank. The numbers are
// not looked at here; they have their own checks.
bool incomplete(const OpeningEntry& e) {
    for (const QString* s : {&e.id, &e.code, &e.name, &e.kind, &e.unit, &e.warehouse})
        if (s->trimmed().isEmpty())
            return true;
    return false;
}

// The opening lines made again as stocktaking lines of "期初".
void remakeOpeningStalk(db::Db& db) {
    // Removing the old lines first avoids doubles and drops stocktaking lines whose opening line
    // is gone. Callers run this inside a unit of work, since a failure between the two statements
    // would otherwise leave 期初 without lines.
    db.exec(QStringLiteral("DELETE FROM new_stalk WHERE stalk_id = '期初'"));
    // The two column lists match by position, so a column added to one needs its partner at the
    // same place in the other; goods_num stands twice to fill both number columns. The trimmed
    // goods number is what the later lookups by stalk_gid compare with.
    db.exec("INSERT INTO new_stalk (stalk_id, stalk_gid, stalk_name, stalk_kind, stalk_brand, "
            "stalk_code, stalk_stand, stalk_unit, stalk_place, stalk_warehouse, stalk_num1, "
            "stalk_num2, stalk_price, stalk_sale, stalk_date, stalk_yxdate, stalk_ky) "
            "SELECT '期初', TRIM(goods_id), TRIM(goods_name), TRIM(goods_kind), TRIM(goods_brand), "
            "TRIM(goods_code), TRIM(goods_stand), TRIM(goods_unit), TRIM(goods_place), "
            "TRIM(warehouse), goods_num, goods_num, goods_price, goods_sale, goods_date, "
            "goods_yxdate, '平' FROM new_goods WHERE " +
            kIsOpeningLine + " ORDER BY goods_id");
}

} // namespace

QString openingExistsText(const QString& goodsId) {
    return QStringLiteral("编号 ") + goodsId + QStringLiteral(" 已经存在!");
}

OpeningOutcome addOpening(db::Db& db, const OpeningEntry& typed) {
    // Stored as modifyOpening stores them: " G1" and "G1" are one goods.
    OpeningEntry e = typed;
    // Trimmed in the copy itself, because the catalogue entry, the new_goods row and the list
    // names below all take their values from it.
    for (QString* f : {&e.id, &e.code, &e.name, &e.kind, &e.brand, &e.unit, &e.stand, &e.price,
                       &e.sale, &e.place, &e.down, &e.up, &e.num, &e.warehouse})
        *f = f->trimmed();
    // Filled by position, with the upper limit before the lower one; swapping them would still
    // compile.
    const GoodsEntry g{e.id.trimmed(), e.code,  e.name, e.kind,  e.brand, e.unit,
                       e.stand,        e.price, e.sale, e.place, e.up,    e.down};
    // The catalogue's checks (sale, cost, upper and lower limit), then the quantity.
    if (const QString p = goodsNumberProblem(g); !p.isEmpty())
        return {OpeningResult::Invalid, p};
    if (!readsAsNumber(e.num))
        return {OpeningResult::Invalid, QStringLiteral("对不起，[库存数量]非法！")};
    if (incomplete(e))
        return {OpeningResult::Incomplete, {}};
    const QString id = e.id.trimmed();
    return db::unitOfWork(db, [&]() -> OpeningOutcome {
        // Checked inside the unit, before the first write, so a duplicate leaves the name lists
        // and the catalogue alone too.
        if (openingLineExists(db, id) || openingStalkExists(db, id))
            return {OpeningResult::Duplicate, openingExistsText(e.id)};
        addListName(db, QStringLiteral("tbl_unit"), QStringLiteral("unitname"), e.unit);
        addListName(db, QStringLiteral("tbl_kind"), QStringLiteral("kindname"), e.kind);
        addListName(db, QStringLiteral("tbl_brand"), QStringLiteral("brandname"), e.brand);
        db.insert(QStringLiteral("new_goods"), {{"voucher_id", kOpening},
                                                {"goods_id", e.id},
                                                {"goods_code", e.code},
                                                {"goods_name", e.name},
                                                {"goods_kind", e.kind},
                                                {"goods_brand", e.brand},
                                                {"goods_unit", e.unit},
                                                {"goods_stand", e.stand},
                                                {"goods_num", numberValue(e.num)},
                                                {"goods_price", numberValue(e.price)},
                                                {"goods_sale", numberValue(e.sale)},
                                                {"goods_place", e.place},
                                                {"goods_date", dateValue(e.date)},
                                                {"goods_yxdate", dateValue(e.yxdate)},
                                                {"warehouse", e.warehouse}});
        if (addGoods(db, g) == GoodsSave::Duplicate) {
            // Goods made first in the goods window: the catalogue row stays,
            // the stocktaking line comes with 形成数据.
            rebuildWhenCounted(db);
            // The text is the same as for Duplicate, but here the opening line has been written; a
            // caller has to tell the two results apart to know whether the list changed.
            return {OpeningResult::CatalogueHad, openingExistsText(e.id)};
        }
        QVariantMap s = stalkValues(e);
        s.insert("stalk_ky", QStringLiteral("平"));
        s.insert("stalk_price", numberValue(e.price));
        s.insert("stalk_sale", numberValue(e.sale));
        db.insert(QStringLiteral("new_stalk"), s);
        // Comes after both inserts, as the recount may read either table: the opening lines when
        // there is no base, the stocktaking lines when 期初 is the base.
        rebuildWhenCounted(db);
        return {OpeningResult::Saved, {}};
    });
}

// originalId finds the existing rows and e.id is the number they get, so this can also renumber
// goods. Prices are not written here, nor checked; setOpeningPrices changes them.
OpeningOutcome modifyOpening(db::Db& db, const QString& originalId, const OpeningEntry& e) {
    if (!readsAsNumber(e.num))
        return {OpeningResult::Invalid, QStringLiteral("对不起，[库存数量]非法！")};
    if (incomplete(e))
        return {OpeningResult::Incomplete, {}};
    const QString id = e.id.trimmed();
    return db::unitOfWork(db, [&]() -> OpeningOutcome {
        // With an unchanged number the checks would find the line's own rows, so they are skipped.
        // Renumbering G1 to G2 is refused if G2 is in any of the three tables, as two goods would
        // then share one number.
        if (id != originalId &&
            (openingLineExists(db, id) || openingStalkExists(db, id) ||
             db.exists(QStringLiteral("SELECT 1 FROM tbl_goods WHERE goods_id = :id"),
                       {{"id", id}})))
            return {OpeningResult::Duplicate, openingExistsText(id)};
        const int n = db.update(QStringLiteral("new_goods"),
                                {{"goods_id", id},
                                 {"goods_code", e.code.trimmed()},
                                 {"goods_name", e.name.trimmed()},
                                 {"goods_kind", e.kind.trimmed()},
                                 {"goods_brand", e.brand.trimmed()},
                                 {"goods_unit", e.unit.trimmed()},
                                 {"goods_stand", e.stand.trimmed()},
                                 {"goods_place", e.place.trimmed()},
                                 {"goods_num", numberValue(e.num)},
                                 {"goods_date", dateValue(e.date)},
                                 {"goods_yxdate", dateValue(e.yxdate)},
                                 {"warehouse", e.warehouse.trimmed()}},
                                kIsOpeningLine + " AND goods_id = :orig", {{"orig", originalId}});
        // Thrown, not returned, so that the unit is undone and no other table is changed for a
        // line that has gone since it was displayed.
        if (n != 1)
            throw db::DbError(db::rowGoneText());
        db.update(QStringLiteral("tbl_goods"),
                  {{"goods_id", id},
                   {"goods_code", e.code.trimmed()},
                   {"goods_name", e.name.trimmed()},
                   {"goods_kind", e.kind.trimmed()},
                   {"goods_brand", e.brand.trimmed()},
                   {"goods_stand", e.stand.trimmed()},
                   {"goods_unit", e.unit.trimmed()},
                   {"goods_place", e.place.trimmed()}},
                  QStringLiteral("goods_id = :orig"), {{"orig", originalId}});
        QVariantMap s = stalkValues(e);
        // The row is already chosen by 期初 in the condition and keeps that number, so the column is
        // not set again.
        s.remove("stalk_id");
        // The number of rows changed is not checked: goods that were in the catalogue before their
        // opening line have no stocktaking line until the lines are formed.
        db.update(QStringLiteral("new_stalk"), s,
                  QStringLiteral("stalk_id = '期初' AND stalk_gid = :orig"),
                  {{"orig", originalId}});
        rebuildWhenCounted(db);
        return {OpeningResult::Saved, {}};
    });
}

// Price, sale and quantity are checked in that order, and the first one that does not read as a
// number decides the message. All three are checked before the unit starts.
OpeningOutcome setOpeningPrices(db::Db& db, const QString& goodsId, const QString& price,
                                const QString& sale, const QString& num) {
    if (!readsAsNumber(price))
        return {OpeningResult::Invalid, QStringLiteral("进价非法")};
    if (!readsAsNumber(sale))
        return {OpeningResult::Invalid, QStringLiteral("售价非法")};
    if (!readsAsNumber(num))
        return {OpeningResult::Invalid, QStringLiteral("数量非法")};
    return db::unitOfWork(db, [&]() -> OpeningOutcome {
        // Converted once, so the three tables receive identical values.
        const QVariant p = numberValue(price), s = numberValue(sale), q = numberValue(num);
        if (db.update(QStringLiteral("new_goods"),
                      {{"goods_num", q}, {"goods_price", p}, {"goods_sale", s}},
                      kIsOpeningLine + " AND goods_id = :id", {{"id", goodsId}}) != 1)
            throw db::DbError(db::rowGoneText());
        // Both number columns get the new quantity, as in stalkValues, so the opening stocktaking
        // still has no difference.
        db.update(QStringLiteral("new_stalk"),
                  {{"stalk_num1", q}, {"stalk_num2", q}, {"stalk_price", p}, {"stalk_sale", s}},
                  QStringLiteral("stalk_id = '期初' AND stalk_gid = :id"), {{"id", goodsId}});
        // The catalogue takes over the prices alone; the quantity belongs to the opening line and
        // its stocktaking line.
        db.update(QStringLiteral("tbl_goods"), {{"goods_price", p}, {"goods_sale", s}},
                  QStringLiteral("goods_id = :id"), {{"id", goodsId}});
        rebuildWhenCounted(db);
        return {OpeningResult::Saved, {}};
    });
}

// Removes the goods from the catalogue as well, not just from the opening stock. A number that
// matches nothing raises no error, so deleting a line another workstation has already removed
// passes quietly.
void deleteOpening(db::Db& db, const QString& goodsId) {
    db::unitOfWork(db, [&] {
        db.exec("DELETE FROM new_goods WHERE " + kIsOpeningLine + " AND goods_id = :id",
                {{"id", goodsId}});
        db.exec(QStringLiteral("DELETE FROM tbl_goods WHERE goods_id = :id"), {{"id", goodsId}});
        db.exec(QStringLiteral("DELETE FROM new_stalk WHERE stalk_id = '期初' AND stalk_gid = :id"),
                {{"id", goodsId}});
        // Runs after the deletes, so the recount no longer finds the removed rows.
        rebuildWhenCounted(db);
    });
}

// Turns the opening lines into the stocktaking that stock is counted from. It can be run again:
// the lines are remade from new_goods, and the header is dated today anew.
void formOpeningStock(db::Db& db, const QDate& today) {
    db::unitOfWork(db, [&] {
        remakeOpeningStalk(db);
        const QVariantMap h{{"stalk_date", dateValue(today)},
                            {"stalk_per", QStringLiteral("1")},
                            {"stalk_ky", QStringLiteral("平")},
                            {"cg", QStringLiteral("*")}};
        // Updating first and inserting on zero rows keeps a repeated run from adding a second
        // header for 期初.
        if (db.update(QStringLiteral("new_stalking"), h, QStringLiteral("stalk_id = '期初'")) ==
            0) {
            QVariantMap row = h;
            row.insert("stalk_id", kOpening);
            db.insert(QStringLiteral("new_stalking"), row);
        }
        // One stock base at a time.
        clearOtherBases(db, kOpening);
        // Rebuilt without asking what the base is, because 期初 has just been made it. The other
        // bases must be cleared by now, or the recount would find more than one.
        stock::rebuild(db);
    });
}

// Remakes the lines but leaves the header and its base mark alone, so unlike formOpeningStock it
// can't switch the base; while another stocktaking is the base the balance stays as it is.
void rebuildOpeningLines(db::Db& db) {
    db::unitOfWork(db, [&] {
        remakeOpeningStalk(db);
        rebuildWhenCounted(db);
    });
}

QString openingListSql(bool byNumber) {
    return "SELECT * FROM new_goods WHERE " + kIsOpeningLine +
           (byNumber ? QStringLiteral(" ORDER BY goods_id")
                     : QStringLiteral(" ORDER BY goods_brand, goods_kind, goods_id"));
}

// Two blank fields give an empty string and no parameters, which a caller must not run as a
// statement. Filled fields are joined by AND and match from the beginning: an id of G1 finds G1,
// G10 and G12.
QString openingSearchSql(const QString& id, const QString& code, db::Params* params) {
    params->clear();
    if (id.trimmed().isEmpty() && code.trimmed().isEmpty())
        return {};
    QString sql = "SELECT * FROM new_goods WHERE " + kIsOpeningLine;
    if (!id.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND goods_id LIKE :id") + db::kLikeEscape;
        params->insert("id", db::likePrefix(id.trimmed()));
    }
    if (!code.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND goods_code LIKE :code") + db::kLikeEscape;
        params->insert("code", db::likePrefix(code.trimmed()));
    }
    return sql + QStringLiteral(" ORDER BY goods_id");
}

// Keeps the order of the query. Names are compared after trimming, so "A" and "A " become one
// entry, while "a" and "A" stay two; blank names and those isCommissionRule recognises are left
// out.
QStringList openingBrands(db::Db& db) {
    QStringList out;
    for (const QVariantMap& r : db.select(goodsBrandListSql())) {
        const QString b = r.value("brandname").toString().trimmed();
        if (!b.isEmpty() && !isCommissionRule(b) && !out.contains(b))
            out << b;
    }
    return out;
}

} // namespace stockroom
