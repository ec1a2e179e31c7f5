// The return composites: return headers, and for one return its lines, its source's and its
// re-issue's.
#include "stockroom/reports/return_composites.h"

#include <QStringList>

namespace stockroom {

// Describes the two return reports as data and builds their SELECT statements as text plus named
// parameters; nothing here runs a query. A Composite supplies the view, the columns and the
// voucher kinds, so the same builders serve purchase and wholesale returns. The header query comes
// first, and the return and source numbers in a chosen header then key the three line queries,
// which all read new_goods through one helper.
const Composite& purchaseComposite() {
    // The initialiser is positional: most members are QStrings, so two swapped entries still
    // compile and only show up as wrong SQL or captions. Being static, the object outlives any
    // caller that keeps the reference.
    static const Composite c{
        2,
        1,
        QStringLiteral("reject"),
        QStringLiteral("reject_id"),
        QStringLiteral("purchase_id"),
        QStringLiteral("reject_date"),
        QStringLiteral("reject_gustomer"),
        QStringLiteral("采购单"),
        QStringLiteral(
            "reject_id AS \"退货单号\", purchase_id AS \"采购单号\", reject_gustomer AS "
            "\"供应商\", "
            "reject_money AS \"采购金额\", reject_date AS \"发生日期\", reject_per AS \"经办人\", "
            "reject_examper AS \"审核人\", reject_storeper AS \"仓管员\", "
            "reject_operator AS \"操作员\""),
        QStringLiteral(
            "goods_id AS \"货品编号\", goods_name AS \"货品名称\", goods_kind AS \"种类\", "
            "goods_brand AS \"品牌\", goods_stand AS \"规格\", goods_num AS \"数量\", "
            "goods_unit AS \"单位\", goods_price AS \"采购价格\", "
            "warehouse AS \"预入仓库\""),
        QStringLiteral(
            "goods_id AS \"货品编号\", goods_name AS \"货品名称\", goods_num AS \"数量\", "
            "goods_price AS \"采购价格\", goods_unit AS \"单位\", goods_kind AS \"种类\", "
            "goods_brand AS \"品牌\", goods_stand AS \"规格\", warehouse AS \"仓库\"")};
    return c;
}

// The price captions differ between the two line lists: goods_share is headed 退货价格 in the return's
// lines but 批发价格 in the source's.
const Composite& wholesaleComposite() {
    static const Composite c{
        6,
        5,
        QStringLiteral("preject"),
        QStringLiteral("preject_id"),
        QStringLiteral("wholesale_id"),
        QStringLiteral("preject_date"),
        QStringLiteral("wholesale_gustomer"),
        QStringLiteral("批发单"),
        QStringLiteral("preject_id AS \"退货单号\", preject_invoice AS \"发票号\", "
                       "preject_way AS \"付款方式\", wholesale_id AS \"批发单号\", "
                       "preject_gustomer AS \"客户名称\", preject_ymoney AS \"应付金额\", "
                       "preject_smoney AS \"实付金额\", preject_discount AS \"折扣率\", "
                       "preject_date AS \"退货日期\""),
        QStringLiteral(
            "goods_id AS \"货品编号\", goods_name AS \"货品名称\", "
            "goods_kind AS \"货品种类\", goods_brand AS \"货品品牌\", "
            "goods_stand AS \"规格\", goods_num AS \"退货数量\", goods_unit AS \"单位\", "
            "goods_sale AS \"批发价格\", goods_share AS \"退货价格\", "
            "goods_place AS \"产地\", warehouse AS \"仓库\""),
        QStringLiteral("goods_id AS \"货品编号\", goods_name AS \"货品名称\", "
                       "goods_num AS \"批发数量\", goods_unit AS \"单位\", "
                       "goods_share AS \"批发价格\", goods_stand AS \"规格\", "
                       "goods_brand AS \"品牌\", goods_kind AS \"种类\", goods_place AS \"产地\"")};
    return c;
}

// Column and view names are joined into the SQL directly and must come from a Composite; what the
// user enters is only ever bound.
BoundSql compositeHeaders(const Composite& c, const CompositeConditions* conditions) {
    BoundSql out;
    out.sql = "SELECT " + c.headerColumns + " FROM " + c.view;
    if (!conditions)
        return out;
    // Both end dates are included, and the date range applies even when number and name are blank.
    QStringList where{c.datecol + " >= :cfrom", c.datecol + " <= :cto"};
    out.params.insert(QStringLiteral("cfrom"), conditions->from.toString(Qt::ISODate));
    out.params.insert(QStringLiteral("cto"), conditions->to.toString(Qt::ISODate));
    // Blank or all-space input adds no condition; otherwise the match is exact, not a partial
    // search.
    if (!conditions->number.trimmed().isEmpty()) {
        where << c.idcol + " = :cid";
        out.params.insert(QStringLiteral("cid"), conditions->number.trimmed());
    }
    if (!conditions->name.trimmed().isEmpty()) {
        where << c.namecol + " = :cname";
        out.params.insert(QStringLiteral("cname"), conditions->name.trimmed());
    }
    out.sql += " WHERE " + where.join(" AND ");
    return out;
}

namespace {
BoundSql linesOf(const QString& columns, int kind, const QString& number) {
    // The kind is bound as text, 2 as "2". Number and kind are both tested, so lines of another
    // kind under the same number stay out.
    return {"SELECT " + columns +
                " FROM new_goods WHERE voucher_kind = :ck AND voucher_id = :cvid ORDER BY id",
            {{"ck", QString::number(kind)}, {"cvid", number}}};
}
} // namespace

BoundSql compositeReturnLines(const Composite& c, const QString& returnNumber) {
    return linesOf(c.returnColumns, c.returnKind, returnNumber.trimmed());
}

BoundSql compositeSourceLines(const Composite& c, const QString& sourceNumber) {
    return linesOf(c.sourceColumns, c.sourceKind, sourceNumber.trimmed());
}

BoundSql compositeReissueLines(const Composite& c, const QString& sourceNumber) {
    // Trimming comes before the suffix so that no blank lands inside the number: "W1 " gives
    // "W1新". The kind stays the source's, 5 for a wholesale.
    return linesOf(c.sourceColumns, c.sourceKind, sourceNumber.trimmed() + QStringLiteral("新"));
}

} // namespace stockroom
