// The rules of the purchase return (kind 2) and the wholesale return (kind 6).
#include "stockroom/documents/document_returns.h"

#include <QHash>

#include "common/db/unit_of_work.h"
#include "stockroom/documents/stock_documents.h"

namespace stockroom {

// Takes goods back against an approved order (kind 1) or a wholesale (kind 5) and carries what is
// left on under the source's number with 新 added. A source is looked up and refused or opened by
// findSource; picked lines are checked against it and stored at once. The saves test their fields,
// then saveReturn runs writeRemainder and the caller's re-issue step inside saveDocument, where
// the source is read and checked again because it may have changed since the lines were picked.
// Once a return header names a source, it is closed and its re-issue takes over.
QString reissueNumber(const QString& source) {
    return source.trimmed() + QStringLiteral("新");
}

namespace {

// What differs between the two returns' sources.
struct SourceKind {
    int kind;               // the source's kind (1 or 5)
    int returnKind;         // 2 or 6
    const char* table;      // source header table
    const char* idColumn;   // its number column
    const char* returns;    // the return header table
    const char* returnedBy; // its column naming the source
    const char* notFound;
};
// The table and column names are joined into the SQL as text, so they must stay constants;
// document numbers are bound as parameters instead.
const SourceKind kPurchase{
    1, 2, "new_purchase", "purchase_id", "new_reject", "purchase_id", "没有此采购单号！"};
const SourceKind kWholesale{
    5, 6, "new_wholesale", "wholesale_id", "new_preject", "wholesale_id", "没有此批发单号！"};

// A source counts as returned when a return header names it. Picked lines without a saved header
// do not close it.
bool returned(db::Db& db, const SourceKind& s, const QString& number) {
    return db.exists(QStringLiteral("SELECT 1 FROM ") + s.returns + " WHERE " + s.returnedBy +
                         " = :id",
                     {{"id", number}});
}

// The message that names the open re-issue of a returned source: the end
// of its chain of re-issues.
QString returnedMessage(db::Db& db, const SourceKind& s, const QString& number) {
    // If P1 and P1新 have both been returned, the walk tries P1新, finds it closed, and names P1新新.
    QString open = reissueNumber(number);
    // Each step costs one query; the limit of 100 ends the walk whatever the tables hold.
    for (int i = 0; i < 100 && returned(db, s, open); ++i)
        open = reissueNumber(open);
    return QStringLiteral("此单据已退过货，请对【%1】退货！").arg(open);
}

// One receipt naming the order is enough, however much of it was received.
bool received(db::Db& db, const QString& order) {
    return db.exists(QStringLiteral("SELECT 1 FROM new_instore WHERE purchase_id = :id"),
                     {{"id", order}});
}

// The source's row as its list view shows it, read for the one number: the
// views sum the lines of every document before they are joined, which is
// too slow for one document on a database of years.
QVariantMap sourceHeader(db::Db& db, const SourceKind& s, const QString& number) {
    // The sums in t have no GROUP BY, so t is one row even for a document without lines, and the
    // cross join keeps the header with count 0 and sums 0. The left join likewise keeps a header
    // whose person row is missing. Lines are rounded to 4 places before they are added. An order
    // not approved with 是 gives no row. The wholesale discount is received over listed, so 90 on
    // 100 gives 0.9, and a listed sum of 0 gives 0 instead of a division by zero.
    const QString sql =
        s.kind == 1
            ? QStringLiteral(
                  "SELECT h.purchase_id, h.purchase_gustomer, h.purchase_date, h.purchase_ydate, "
                  "h.purchase_yon, h.purchase_examdate, p.person_per AS purchase_per, "
                  "p.person_examper AS purchase_examper, p.person_storeper AS purchase_storeper, "
                  "p.person_operator AS purchase_operator, t.kindnum AS purchase_kindnum, "
                  "COALESCE(t.sumnum, 0) AS purchase_sumnum, COALESCE(t.money1, 0) AS "
                  "purchase_money FROM new_purchase h LEFT JOIN new_person p ON p.person_id = "
                  "h.purchase_per CROSS JOIN (SELECT COUNT(*) AS kindnum, ROUND(SUM(goods_num), 4) "
                  "AS sumnum, ROUND(SUM(ROUND(goods_num * goods_price, 4)), 4) AS money1 FROM "
                  "new_goods WHERE voucher_kind = '1' AND voucher_id = :id) t WHERE h.purchase_id "
                  "= :id AND h.purchase_yon = '是'")
            : QStringLiteral(
                  "SELECT h.wholesale_id, h.wholesale_gustomer, h.wholesale_invoice, "
                  "h.wholesale_way, h.wholesale_smoney, h.wholesale_date, t.kindnum AS "
                  "wholesale_kindnum, COALESCE(t.sumnum, 0) AS wholesale_sumnum, "
                  "COALESCE(t.money1, 0) AS wholesale_ymoney, CASE WHEN COALESCE(t.money1, 0) = 0 "
                  "THEN 0 ELSE ROUND(h.wholesale_smoney * 1.0 / t.money1, 4) END AS "
                  "wholesale_discount, p.person_per AS wholesale_per, p.person_examper AS "
                  "wholesale_examper, p.person_storeper AS wholesale_storeper, p.person_operator "
                  "AS wholesale_operator FROM new_wholesale h LEFT JOIN new_person p ON "
                  "p.person_id = h.wholesale_per CROSS JOIN (SELECT COUNT(*) AS kindnum, "
                  "ROUND(SUM(goods_num), 4) AS sumnum, ROUND(SUM(ROUND(goods_num * goods_share, "
                  "4)), 4) AS money1 FROM new_goods WHERE voucher_kind = '5' AND voucher_id = :id) "
                  "t WHERE h.wholesale_id = :id");
    const auto rows = db.select(sql, {{"id", number}});
    // An empty map is how callers learn that the number is unknown or, for an order, not approved.
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// The amount is named je for an order and goods_je for a wholesale, and the grids find their cells
// by these names. Ordering by id fixes the order of the lines, which writeRemainder follows when
// it copies them.
QList<QVariantMap> sourceLines(db::Db& db, const SourceKind& s, const QString& number) {
    const QString amount = s.kind == 1 ? QStringLiteral("goods_num * goods_price AS je")
                                       : QStringLiteral("goods_num * goods_share AS goods_je");
    return db.select(QStringLiteral("SELECT goods_id, goods_code, goods_name, goods_kind, "
                                    "goods_brand, goods_stand, goods_unit, goods_num, goods_price, "
                                    "goods_share, ") +
                         amount +
                         ", goods_place, warehouse, goods_date, goods_yxdate FROM new_goods "
                         "WHERE voucher_kind = :k AND voucher_id = :id ORDER BY id",
                     {{"k", QString::number(s.kind)}, {"id", number}});
}

// The refusal of a source, or an empty text when it may be returned against.
QString refusal(db::Db& db, const SourceKind& s, const QString& number) {
    // Receipt is tested for orders only, and before the earlier return, so an order that is both
    // received and returned gets the receipt message.
    if (s.kind == 1 && received(db, number))
        return QStringLiteral("此采购单已经入库，不能退货！");
    if (returned(db, s, number))
        return returnedMessage(db, s, number);
    return {};
}

// Gives one of three results: not found, refused with a message, or found with header and lines.
// The lines are read only in the last case.
ReturnSource findSource(db::Db& db, const SourceKind& s, const QString& number) {
    ReturnSource r;
    const QString n = number.trimmed();
    // A blank number skips the query and ends as not found.
    r.header = n.isEmpty() ? QVariantMap() : sourceHeader(db, s, n);
    if (r.header.isEmpty())
        return {false, 1, QString::fromUtf8(s.notFound), {}, {}};
    r.message = refusal(db, s, n);
    if (!r.message.isEmpty()) {
        r.msgkind = 1;
        // A refused source hands out no header, so a caller cannot fill its window from it; found
        // stays false.
        r.header.clear();
        return r;
    }
    r.found = true;
    r.lines = sourceLines(db, s, n);
    return r;
}

// A line of a return or of a re-issue, copied from a source line.
Tgoods copyLine(const QVariantMap& l, const QString& number, int kind) {
    // The warehouse column has no goods_ prefix, so it is read on its own.
    Tgoods g = lineFromRow(kind, number, l, QStringLiteral("goods_"));
    g.warehouse = rowText(l, "warehouse");
    return g;
}

// Builds the line in memory without writing it. The price is used for kind 6 only; kind 2 callers
// may pass an empty one.
Tgoods returnLine(int kind, const QVariantMap& src, const QString& number, const Money& qty,
                  const QString& price) {
    Tgoods g = copyLine(src, number, kind);
    g.goods_num = qty.toString(4);
    if (kind == 6) {
        // The wholesale price moves to goods_sale before goods_share takes the return price; in
        // the other order it would be lost. Three pieces sold at 12 and taken back at 10 store
        // sale 12 and share 10, which returnLines shows as je1 36 and goods_je2 30.
        g.goods_sale = valueText(src.value("goods_share"));
        g.goods_share = price;
        g.goods_date = parseDate(rowText(src, "goods_date"));
        g.goods_yxdate = parseDate(rowText(src, "goods_yxdate"));
    }
    return g;
}

const QString kDuplicate = QStringLiteral("此货品已经在退货明细中，不能重复添加！");

// Turns a failed save into an exception, so that the surrounding unit of work ends there instead
// of going on with a line missing.
void saveOrThrow(db::Db& db, Tgoods& g) {
    if (g.save(db) != QLatin1String("1"))
        throw g.lastFailure();
}

// Inside the save's unit: holds the source's row until the commit, checks
// it is still open and the return's lines still fit it, and writes the
// remainder lines under the re-issue number. Returns the source's header
// row of its table.
QVariantMap writeRemainder(db::Db& db, const SourceKind& s, int returnKind, const QString& source,
                           const QString& number) {
    // The row is locked before the checks. If they ran first, another save could return the same
    // source between them and the lock.
    const auto head = db.select(QStringLiteral("SELECT * FROM ") + s.table + " WHERE " +
                                    s.idColumn + " = :id" + db.dialect().forUpdate(),
                                {{"id", source}});
    // This query does not filter on approval as sourceHeader does, so an order whose approval was
    // withdrawn after it was picked is caught here.
    if (head.isEmpty() || (s.kind == 1 && rowText(head.first(), "purchase_yon") != "是"))
        throw db::DbError(QString::fromUtf8(s.notFound));
    // This must run before the header of the return being saved is in its table: returned() would
    // find that header and the save would refuse itself.
    const QString refused = refusal(db, s, source);
    if (!refused.isEmpty())
        throw db::DbError(refused);
    const QList<QVariantMap> src = sourceLines(db, s, source);
    const QList<QVariantMap> back = returnLines(db, returnKind, number);
    // Ordered quantities by goods number; a goods number not met before starts from a default
    // Money.
    QHash<QString, Money> ordered;
    for (const QVariantMap& l : src)
        ordered[rowText(l, "goods_id")] += moneyValue(l.value("goods_num"));
    // The quantity was checked when the line was picked, but the source's lines may have changed
    // since. With 10 ordered, a return of 10 passes; 11, or goods the source does not have, stops
    // the save.
    for (const QVariantMap& l : back) {
        const auto it = ordered.constFind(rowText(l, "goods_id"));
        if (it == ordered.constEnd() || moneyValue(l.value("goods_num")) > *it)
            throw db::DbError(QStringLiteral("退货明细与原单据不符，请刷新后重新选择！"));
    }
    // What is left of each source line, in the source's order: its quantity
    // less what the return takes back of the goods, when above 0. A re-issued
    // order carries no price of sale yet and keeps the order's dates, so that
    // its receipt can take them over; a re-issued wholesale keeps its price
    // and batch.
    const bool order = s.kind == 1;
    // Goods with no return line come out of the left join as NULL, which COALESCE makes 0, so they
    // carry over in full; without it the subtraction would be NULL and the line would drop out. Of
    // 10 ordered, 4 returned leaves a line of 6, and 10 returned leaves none. Rounding before the
    // comparison keeps a tiny remainder of decimal arithmetic from becoming a line. The lines keep
    // the source's own kind, not the return's, so the re-issue can be found and returned against
    // like any other source.
    db.exec(
        QStringLiteral(
            "INSERT INTO new_goods (voucher_id, voucher_kind, goods_id, goods_code, goods_name, "
            "goods_kind, goods_brand, goods_unit, goods_stand, goods_num, goods_price, "
            "goods_share, goods_date, goods_yxdate, goods_place, warehouse) SELECT :re, "
            "o.voucher_kind, o.goods_id, o.goods_code, o.goods_name, o.goods_kind, "
            "o.goods_brand, o.goods_unit, o.goods_stand, ROUND(o.goods_num - COALESCE(b.n, 0), "
            "4), o.goods_price, ") +
            (order ? QStringLiteral("0, ") : QStringLiteral("o.goods_share, ")) +
            "o.goods_date, o.goods_yxdate, " +
            "o.goods_place, o.warehouse FROM new_goods o LEFT JOIN (SELECT goods_id, "
            "SUM(goods_num) AS n FROM new_goods WHERE voucher_kind = :rk AND voucher_id = :num "
            "GROUP BY goods_id) b ON b.goods_id = o.goods_id WHERE o.voucher_kind = :sk AND "
            "o.voucher_id = :src AND ROUND(o.goods_num - COALESCE(b.n, 0), 4) > 0 ORDER BY o.id",
        {{"re", reissueNumber(source)},
         {"rk", QString::number(returnKind)},
         {"num", number},
         {"sk", QString::number(s.kind)},
         {"src", source}});
    return head.first();
}

} // namespace

ReturnSource purchaseReturnSource(db::Db& db, const QString& orderNumber) {
    return findSource(db, kPurchase, orderNumber);
}

ReturnSource wholesaleReturnSource(db::Db& db, const QString& wholesaleNumber) {
    return findSource(db, kWholesale, wholesaleNumber);
}

// A kind other than 2 gets the wholesale columns. The amounts are computed by the database for
// display; returnTotals works from quantity and price and does not read them.
QList<QVariantMap> returnLines(db::Db& db, int kind, const QString& number) {
    const QString amounts =
        kind == 2 ? QStringLiteral("goods_num * goods_price AS je, ")
                  : QStringLiteral("goods_num * goods_share AS goods_je2, goods_sale, goods_num * "
                                   "goods_sale AS je1, ");
    return db.select(QStringLiteral("SELECT goods_id, goods_code, goods_name, goods_kind, "
                                    "goods_brand, goods_stand, goods_unit, goods_num, goods_price, "
                                    "goods_share, ") +
                         amounts +
                         "goods_place, warehouse, goods_date, goods_yxdate FROM new_goods WHERE "
                         "voucher_kind = :k AND voucher_id = :vid ORDER BY goods_id",
                     {{"k", QString::number(kind)}, {"vid", number}});
}

// Checks the typed quantity before anything is written: it must be a number above 0 and at most
// the order line's, so a line of 5 accepts 5 but not 5.1.
LineOutcome addPurchaseReturnLine(db::Db& db, const LineNumber& number,
                                  const QVariantMap& orderLine, const QString& quantity) {
    bool ok = false;
    // The flag tells unreadable text apart from a number.
    const Money q = Money::fromString(quantity.trimmed(), &ok);
    if (!ok || q <= Money())
        return {false, 2, QStringLiteral("对不起，[退货数量]非法！")};
    if (q > moneyValue(orderLine.value("goods_num")))
        return {false, 1, QStringLiteral("[退货数量]不能大于[采购数量]！")};
    // The line's number stays empty here because writeDocumentLine receives the return's number
    // separately.
    Tgoods g = returnLine(2, orderLine, QString(), q, {});
    return writeDocumentLine(db, 2, number, g, kDuplicate);
}

// The quantity must be above 0, but a return price of 0 is accepted, so goods can come back
// without a credit. The price has no upper limit against the wholesale price.
LineOutcome addWholesaleReturnLine(db::Db& db, const LineNumber& number,
                                   const QVariantMap& wholesaleLine, const QString& quantity,
                                   const QString& price) {
    bool okq = false, okp = false;
    const Money q = Money::fromString(quantity.trimmed(), &okq);
    const Money p = Money::fromString(price.trimmed(), &okp);
    if (!okq || !okp || q <= Money() || p < Money())
        return {false, 2, QStringLiteral("退货数量 或 退货价格 非法！")};
    if (q > moneyValue(wholesaleLine.value("goods_num")))
        return {false, 1, QStringLiteral("退货数量 不能大于批发数量！")};
    Tgoods g = returnLine(6, wholesaleLine, QString(), q, p.toString(4));
    return writeDocumentLine(db, 6, number, g, kDuplicate);
}

// The parameter sourceLines hides the function of the same name: the lines come from the caller
// and are not read again here. The save compares them with the source later.
void returnWholeSource(db::Db& db, int kind, const QString& number,
                       const QList<QVariantMap>& sourceLines) {
    db::unitOfWork(db, [&] {
        // Lines picked earlier go first, otherwise their goods would be in the return twice.
        db.exec(
            QStringLiteral("DELETE FROM new_goods WHERE voucher_kind = :k AND voucher_id = :vid"),
            {{"k", QString::number(kind)}, {"vid", number}});
        for (const QVariantMap& l : sourceLines) {
            // For kind 6 the wholesale price is also the return price, so goods_sale and
            // goods_share are equal and both amounts agree.
            Tgoods g = returnLine(kind, l, number, moneyValue(l.value("goods_num")),
                                  valueText(l.value("goods_share")));
            saveOrThrow(db, g);
        }
    });
}

// Lines are counted as rows. For kind 2, 2 pieces at 3.5 and 1 at 1.2 give 2 lines, quantity 3 and
// amount 8.2. Without lines all totals stay 0.
ReturnTotals returnTotals(int kind, const QList<QVariantMap>& lines) {
    ReturnTotals t;
    const char* price = kind == 2 ? "goods_price" : "goods_share";
    for (const QVariantMap& l : lines) {
        ++t.lines;
        const Money q = moneyValue(l.value("goods_num"));
        t.quantity += q;
        t.amount += moneyValue(l.value(price)).times(q.toDouble());
    }
    return t;
}

namespace {

// The common end of both saves. The callback writes the re-issue's header and gets two rows of the
// same source: first the stored row, whose values are copied, then the view's row, which has the
// persons' names where the stored row has only the key of their person row.
DocumentSave
saveReturn(db::Db& db, const DocumentHeader& header, const SourceKind& s, const QString& source,
           const std::function<void(const QVariantMap&, const QVariantMap&)>& reissue) {
    // A header that fails its checks returns here, before a unit of work is opened or the source
    // is locked.
    const QString check = validateHeader(header);
    if (!check.isEmpty())
        return {false, 3, check};
    const SaveOutcome out = saveDocument(db, header, [&] {
        // This comes before the re-issue because it locks and checks the source and supplies the
        // row the re-issue copies.
        const QVariantMap head = writeRemainder(db, s, header.kind, source, header.number);
        // The re-issue moves no stock: an order never does, and a re-issued
        // wholesale is paper while its source exists (held until the commit).
        reissue(head, sourceHeader(db, s, source));
    });
    // The kind of error travels with the message so that showOutcome can use it for the wording.
    if (!out.saved)
        return {false, 3, notSavedMessage(out), out.errorKind};
    return {true, 1, QStringLiteral("退货完成！")};
}

} // namespace

// The checks run in a fixed order and the first failure decides the message: invoice, date, then
// lines.
DocumentSave savePurchaseReturn(db::Db& db, const PurchaseReturn& r) {
    if (r.invoice.trimmed().isEmpty())
        return {false, 1, QStringLiteral("对不起，发票号不能为空！")};
    const QDate date = parseDate(r.dateText);
    if (!date.isValid())
        return {false, 2, QStringLiteral("对不起，退货日期非法！")};
    const QString order = r.order.trimmed();
    // The default result has an empty message, which showOutcome passes over in silence.
    if (!documentHasLines(db, 2, r.number))
        return {};
    // The purchase_id stored here is the column returned() searches, so this header is what closes
    // the order.
    DocumentHeader h{2,
                     r.number,
                     {{"purchase_id", order},
                      {"reject_invoice", r.invoice},
                      {"reject_date", date},
                      {"reject_per", r.per},
                      {"reject_examper", r.examper},
                      {"reject_storeper", r.storeper}},
                     r.operatorName};
    // The re-issue gets its own person row, built from the order's names but with this return's
    // operator; an order has no storekeeper to pass on here. The lambda refers to locals of this
    // function, which works because it runs before saveReturn returns.
    return saveReturn(
        db, h, kPurchase, order, [&](const QVariantMap& row, const QVariantMap& view) {
            // The re-issue is an approved order again, with the order's dates.
            db.insert("new_purchase", {{"purchase_id", reissueNumber(order)},
                                       {"purchase_gustomer", row.value("purchase_gustomer")},
                                       {"purchase_date", row.value("purchase_date")},
                                       {"purchase_ydate", row.value("purchase_ydate")},
                                       {"purchase_yon", QStringLiteral("是")},
                                       {"purchase_examdate", row.value("purchase_examdate")},
                                       {"purchase_per", personid(db, rowText(view, "purchase_per"),
                                                                 rowText(view, "purchase_examper"),
                                                                 QString(), r.operatorName)}});
        });
}

DocumentSave saveWholesaleReturn(db::Db& db, const WholesaleReturn& r) {
    const QString wholesale = r.wholesale.trimmed();
    // The first blank field in this order is named in the message.
    for (const auto& [value, name] :
         {std::pair{r.invoice, "发票号"}, {r.wholesale, "批发单号"}, {r.refund, "实收金额"}})
        if (value.trimmed().isEmpty())
            return {false, 3,
                    QStringLiteral("对不起，【") + QString::fromUtf8(name) +
                        QStringLiteral("】不能为空！")};
    // A refund below 0 would have the customer pay for returning goods.
    bool refundRead = false;
    // A refund of 0 is accepted; unreadable text is not.
    const Money refund = Money::fromString(r.refund.trimmed(), &refundRead);
    if (!refundRead || refund < Money())
        return {false, 2, QStringLiteral("对不起，【实收金额】非法！")};
    const QDate date = parseDate(r.dateText);
    if (!date.isValid())
        return {false, 2, QStringLiteral("对不起，退货日期非法！")};
    if (!documentHasLines(db, 6, r.number))
        return {};
    // The re-issued wholesale needs what its own entry needs.
    const QVariantMap src = sourceHeader(db, kWholesale, wholesale);
    // These two tests read the wholesale before the unit of work starts and lock nothing. They
    // spare the user a save that could not re-issue; writeRemainder reads the row again under its
    // lock.
    if (rowText(src, "wholesale_invoice").isEmpty())
        return {false, 3, QStringLiteral("对不起，【发票号】不能为空！")};
    if (rowText(src, "wholesale_smoney").isEmpty())
        return {false, 3, QStringLiteral("对不起，【实收金额】不能为空！")};
    // The wholesale_id stored here closes the wholesale for returned().
    DocumentHeader h{6,
                     r.number,
                     {{"preject_invoice", r.invoice},
                      {"preject_way", r.way},
                      {"wholesale_id", wholesale},
                      {"preject_smoney", r.refund},
                      {"preject_date", date},
                      {"preject_per", r.per},
                      {"preject_examper", r.examper},
                      {"preject_storeper", r.storeper}},
                     r.operatorName};
    // Unlike an order's, this person row also takes over the storekeeper's name.
    return saveReturn(
        db, h, kWholesale, wholesale, [&](const QVariantMap& row, const QVariantMap& view) {
            // The re-issue keeps the wholesale's stored values, its received
            // amount included.
            db.insert(
                "new_wholesale",
                {{"wholesale_id", reissueNumber(wholesale)},
                 {"wholesale_invoice", row.value("wholesale_invoice")},
                 {"wholesale_gustomer", row.value("wholesale_gustomer")},
                 {"wholesale_way", row.value("wholesale_way")},
                 {"wholesale_smoney", moneyValue(row.value("wholesale_smoney")).toVariant()},
                 {"wholesale_date", row.value("wholesale_date")},
                 {"wholesale_per",
                  personid(db, rowText(view, "wholesale_per"), rowText(view, "wholesale_examper"),
                           rowText(view, "wholesale_storeper"), r.operatorName)}});
        });
}

} // namespace stockroom
