// The rules of the price adjustment (kind 11) and the stock transfer (kind 10).
#include "stockroom/documents/adjust_transfer.h"

#include "common/db/like.h"

#include "common/base/numbers.h"
#include "db/stock_balance.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/stock_documents.h"

namespace stockroom {

QString valueText(const QVariant& v) {
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty())
        return {};
    bool ok = false;
    const Money m = Money::fromVariant(v, &ok);
    return ok ? totalText(m) : v.toString().trimmed();
}

namespace {

const QString kStoreColumns = QStringLiteral(
    "SELECT store_id, store_code, store_name, store_kind, store_brand, store_stand, store_num, "
    "store_unit, store_price, store_sale, store_date, store_yxdate, store_place, store_warehouse "
    "FROM store");

QString text(const QVariantMap& row, const char* column) {
    return rowText(row, column);
}

bool hasGoods(db::Db& db, int kind, const QString& number, const QString& goodsId) {
    return db.exists(QStringLiteral("SELECT 1 FROM new_goods WHERE voucher_kind = :k AND "
                                    "voucher_id = :vid AND goods_id = :g"),
                     {{"k", counterKind(kind)}, {"vid", number}, {"g", goodsId}});
}

// A line of the document from a stock row: names, cost and batch of the row.
Tgoods lineFromStock(int kind, const QVariantMap& r) {
    Tgoods g = lineFromRow(kind, QString(), r, QStringLiteral("store_"));
    g.goods_date = parseDate(text(r, "store_date"));
    g.goods_yxdate = parseDate(text(r, "store_yxdate"));
    return g;
}

// The header save shared by both documents: the check, then the unit with
// the extra writes. The number was taken with the document's first line (or
// by the window before the save): the save takes none.
DocumentSave saveHeader(db::Db& db, const DocumentHeader& header,
                        const std::function<void()>& extra) {
    const QString check = validateHeader(header);
    if (!check.isEmpty())
        return {false, 3, check};
    const SaveOutcome s = saveDocument(db, header, [&] {
        if (extra)
            extra();
    });
    if (!s.saved)
        return {false, 3, notSavedMessage(s), s.errorKind};
    return {true, 0, {}};
}

} // namespace

QString rowText(const QVariantMap& row, const char* column) {
    const QVariant v = row.value(QLatin1String(column));
    return v.isNull() ? QString() : v.toString().trimmed();
}

Tgoods lineFromRow(int kind, const QString& number, const QVariantMap& row, const QString& prefix) {
    auto col = [&](const char* name) { return rowText(row, (prefix + name).toUtf8().constData()); };
    Tgoods g;
    g.voucher_id = number;
    g.voucher_kind = counterKind(kind);
    g.goods_id = col("id");
    g.goods_code = col("code");
    g.goods_name = col("name");
    g.goods_kind = col("kind");
    g.goods_brand = col("brand");
    g.goods_unit = col("unit");
    g.goods_stand = col("stand");
    g.goods_price = valueText(row.value(prefix + "price"));
    g.goods_place = col("place");
    return g;
}

Money moneyValue(const QVariant& v) {
    bool ok = false;
    const Money m = v.isNull() ? Money() : Money::fromVariant(v, &ok);
    return ok ? m : Money();
}

LineOutcome writeDocumentLine(db::Db& db, int kind, const LineNumber& number, Tgoods& g,
                              const QString& duplicate) {
    g.voucher_id = number.get();
    if (g.voucher_id.isEmpty())
        return {false, 0, {}};
    if (hasGoods(db, kind, g.voucher_id, g.goods_id))
        return {false, 2, duplicate};
    if (g.save(db) != QLatin1String("1")) {
        // Another workstation may have written the same line a moment ago.
        if (hasGoods(db, kind, g.voucher_id, g.goods_id))
            return {false, 2, duplicate};
        return {false, 3, g.lastError(), g.lastFailure().kind()};
    }
    return {true, 0, {}};
}

// ---- price adjustment ----

QString adjustStockSql(const QString& code, const QString& name, const QString& warehouse,
                       db::Params* params) {
    const QString c = code.trimmed(), n = name.trimmed(), w = warehouse.trimmed();
    params->clear();
    QString where;
    if (!c.isEmpty()) {
        where = QStringLiteral(" WHERE store_code LIKE :p") + db::kLikeEscape;
        params->insert("p", db::likePrefix(c));
    } else if (!n.isEmpty()) {
        where = QStringLiteral(" WHERE store_name LIKE :p") + db::kLikeEscape;
        params->insert("p", db::likePrefix(n));
    } else if (!w.isEmpty()) {
        where = QStringLiteral(" WHERE store_warehouse = :w");
        params->insert("w", w);
    }
    return kStoreColumns + where + " ORDER BY store_id";
}

QList<QVariantMap> adjustStock(db::Db& db, const QString& code, const QString& name,
                               const QString& warehouse) {
    db::Params p;
    const QString sql = adjustStockSql(code, name, warehouse, &p);
    return db.select(sql, p);
}

QString stockRowsApart() {
    return QStringLiteral("store_warehouse, store_date, store_yxdate");
}

QList<QVariantMap> adjustLines(db::Db& db, const QString& number) {
    return db.select(
        QStringLiteral(
            "SELECT goods_id, goods_code, goods_name, goods_kind, goods_brand, goods_stand, "
            "goods_num, goods_unit, goods_sale, goods_num * goods_sale AS je1, goods_share, "
            "goods_num * goods_share AS je2, goods_num * (goods_sale - goods_share) AS ce, "
            "goods_date, goods_yxdate, goods_place, warehouse, goods_price FROM new_goods "
            "WHERE voucher_kind = '11' AND voucher_id = :vid ORDER BY id"),
        {{"vid", number}});
}

LineOutcome addAdjustLine(db::Db& db, const LineNumber& number, const QVariantMap& storeRow,
                          const QString& newPrice) {
    bool ok = false;
    const Money price = Money::fromString(newPrice.trimmed(), &ok);
    // A price of 0 gives the goods away; below 0 the till would pay out.
    if (!ok || price < Money())
        return {false, 2, QStringLiteral("对不起，[调后价格]非法！")};
    Tgoods g = lineFromStock(11, storeRow);
    g.goods_num = valueText(storeRow.value("store_num"));
    g.goods_sale = price.toString(4);
    g.goods_share = valueText(storeRow.value("store_sale"));
    g.warehouse = text(storeRow, "store_warehouse");
    return writeDocumentLine(db, 11, number, g,
                             QStringLiteral("此货品已经在调价明细中，不能重复添加！"));
}

AdjustTotals adjustTotals(const QList<QVariantMap>& lines) {
    AdjustTotals t;
    for (const QVariantMap& l : lines) {
        ++t.lines;
        const Money q = moneyValue(l.value("goods_num"));
        t.quantity += q;
        t.before += moneyValue(l.value("goods_share")).times(q.toDouble());
        t.after += moneyValue(l.value("goods_sale")).times(q.toDouble());
    }
    return t;
}

DocumentSave saveAdjust(db::Db& db, const QString& number, const QDate& date,
                        const QString& approver, const QString& operatorName) {
    if (!documentHasLines(db, 11, number))
        return {};
    DocumentHeader h{
        11, number, {{"adjust_date", date}, {"adjust_examper", approver}}, operatorName};
    return saveHeader(db, h, [&] {
        // The new prices reach the catalogue with the header, never before.
        const auto lines = db.select(QStringLiteral("SELECT goods_id, goods_sale FROM new_goods "
                                                    "WHERE voucher_kind = '11' AND voucher_id = "
                                                    ":vid ORDER BY id"),
                                     {{"vid", number}});
        // A line picked from goods since deleted from the catalogue would be
        // saved with a price that reached no goods: the save is refused.
        for (const QVariantMap& l : lines) {
            const QString goods = l.value("goods_id").toString().trimmed();
            if (db.execAffected(
                    QStringLiteral("UPDATE tbl_goods SET goods_sale = :s WHERE "
                                   "TRIM(goods_id) = :g"),
                    {{"s", moneyValue(l.value("goods_sale")).toVariant()}, {"g", goods}}) == 0)
                throw db::DbError(
                    QStringLiteral("货品【%1】已不在货品资料中，请删除此明细后再保存！")
                        .arg(goods));
        }
    });
}

// ---- stock transfer ----

QString transferStockSql(const QString& source, const QString& idPattern, const QString& codePrefix,
                         db::Params* params) {
    params->clear();
    if (source.trimmed().isEmpty())
        return {};
    QString sql = kStoreColumns + " WHERE store_warehouse = :w";
    params->insert("w", source.trimmed());
    // The number is a pattern as typed, no wildcard added: plain text
    // matches the whole number.
    if (!idPattern.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND store_id LIKE :id");
        params->insert("id", idPattern.trimmed());
    }
    if (!codePrefix.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND store_code LIKE :c") + db::kLikeEscape;
        params->insert("c", db::likePrefix(codePrefix.trimmed()));
    }
    return sql + " ORDER BY store_id";
}

QList<QVariantMap> transferStock(db::Db& db, const QString& source, const QString& idPattern,
                                 const QString& codePrefix) {
    db::Params p;
    const QString sql = transferStockSql(source, idPattern, codePrefix, &p);
    return sql.isEmpty() ? QList<QVariantMap>() : db.select(sql, p);
}

QList<QVariantMap> transferLines(db::Db& db, const QString& number) {
    return db.select(
        QStringLiteral("SELECT goods_id, goods_code, goods_name, goods_kind, goods_brand, "
                       "goods_unit, goods_stand, goods_num, goods_sale, goods_date, goods_yxdate, "
                       "goods_place, warehouse, goods_price FROM new_goods WHERE voucher_kind = "
                       "'10' AND voucher_id = :vid ORDER BY id"),
        {{"vid", number}});
}

LineOutcome addTransferLine(db::Db& db, const LineNumber& number, const QVariantMap& storeRow,
                            const QString& quantity, const QString& destination,
                            const QString& source) {
    bool ok = false;
    const Money q = Money::fromString(quantity.trimmed(), &ok);
    if (!ok || q <= Money())
        return {false, 2, QStringLiteral("对不起，[调出数量]非法！")};
    if (q > moneyValue(storeRow.value("store_num")))
        return {false, 1, QStringLiteral("对不起，[调出数量]不能大于[库存数量]！")};
    const QString to = destination.trimmed();
    if (to.isEmpty())
        return {false, 1, QStringLiteral("对不起，[调入仓库]不能为空！")};
    const QString from = source.trimmed();
    // The header's source is where the line leaves: a row of another
    // warehouse would take out goods that source never held.
    if (text(storeRow, "store_warehouse").trimmed() != from)
        return {false, 1, QStringLiteral("对不起，此货品不在[调出仓库]中，请重新选择！")};
    if (to == from)
        return {false, 1, QStringLiteral("对不起，[调入仓库]与[调出仓库]不能相同！")};
    Tgoods g = lineFromStock(10, storeRow);
    g.goods_num = q.toString(4);
    g.goods_sale = valueText(storeRow.value("store_sale"));
    g.warehouse = to;
    return writeDocumentLine(db, 10, number, g,
                             QStringLiteral("此货品已经在调拨明细中，不能重复添加！"));
}

TransferTotals transferTotals(const QList<QVariantMap>& lines) {
    TransferTotals t;
    for (const QVariantMap& l : lines) {
        ++t.lines;
        const Money q = moneyValue(l.value("goods_num"));
        t.quantity += q;
        t.amount += moneyValue(l.value("goods_sale")).times(q.toDouble());
    }
    return t;
}

namespace {

// A refusal of the transfer found inside its save's unit: thrown out of it,
// so that nothing is written, and returned as the save's outcome.
struct TransferRefused {
    QString message;
    QVariantMap line;
};

// Inside the save's unit: every line still leaves a batch that stands in the
// source in its quantity, and goes into the destination the header names, as
// when it was picked. A line kept from a run that ended, or a source's stock
// that another write took meanwhile, would otherwise take out goods the
// source does not hold. Each batch's row is held until the commit.
void checkTransferLines(db::Db& db, const QString& number, const QString& source,
                        const QString& destination) {
    const QList<QVariantMap> lines =
        db.select(QStringLiteral("SELECT goods_id, goods_date, goods_yxdate, goods_num, warehouse "
                                 "FROM new_goods WHERE voucher_kind = '10' AND voucher_id = :vid "
                                 "ORDER BY goods_id, goods_date, goods_yxdate"),
                  {{"vid", number}});
    for (const QVariantMap& l : lines) {
        if (rowText(l, "warehouse") != destination)
            throw TransferRefused{
                QStringLiteral("对不起，调拨明细的[调入仓库]与本单不符，请清除后重新选择！"), l};
        const QVariant held = stock::holdKey(
            db, {rowText(l, "goods_id"), l.value("goods_date"), l.value("goods_yxdate"), source});
        if (held.isNull())
            throw TransferRefused{QStringLiteral("对不起，此货品不在[调出仓库]中，请重新选择！"),
                                  l};
        if (moneyValue(l.value("goods_num")) > moneyValue(held))
            throw TransferRefused{QStringLiteral("对不起，[调出数量]不能大于[库存数量]！"), l};
    }
}

} // namespace

DocumentSave saveTransfer(db::Db& db, const TransferHeader& h) {
    const QString to = h.destination.trimmed(), from = h.source.trimmed();
    if (!to.isEmpty() && to == from)
        return {false, 1, QStringLiteral("对不起，[调入仓库]与[调出仓库]不能相同！")};
    DocumentHeader header{10,
                          h.number,
                          {{"allcate_instr", to},
                           {"allcate_outstr", from},
                           {"allcate_date", h.date},
                           {"allcate_meno", h.remark},
                           {"allcate_per", h.per},
                           {"allcate_examper", h.examper}},
                          h.operatorName};
    try {
        return saveHeader(db, header,
                          [&] { checkTransferLines(db, h.number.trimmed(), from, to); });
    } catch (const TransferRefused& r) {
        return {false, 1, r.message, db::DbError::Kind::Other, r.line};
    }
}

} // namespace stockroom
