// The header and line queries of the stock documents: per-kind settings, conditions, the
// information pane.
#include "stockroom/reports/document_queries.h"

#include "common/db/like.h"

#include <QHash>

#include "common/db/dataset.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/reports/stock_browse.h"

namespace stockroom {

namespace {

// Builds the SQL and the detail text for browsing the twelve kinds of stock document. makeKinds
// turns two literal tables into one settings record per kind, and queryKind hands these out by
// number. headerQuery and lineQuery both pass the user's conditions through headerWhere, so the
// goods lines found belong to the same documents as the headers listed. User text travels as bound
// parameters, while table and column names come from the settings. infoPaneText reads one document
// from the kind's view, and the name lists at the end are plain lookups.
const QString kSystem = QStringLiteral("Velatra美容院管理系统-【");

// Joins the two tables below by kind number. A new kind needs an entry in both, and its row has to
// be placed so that the numbers run on from 1 without a gap.
QList<QueryKind> makeKinds() {
    // Plain C strings keep the table compact. The three display texts are decoded as UTF-8, the
    // view and column names as Latin-1, so the latter have to stay ASCII.
    struct Row {
        int kind;
        const char *caption, *tab, *label;
        // Decides in headerWhere whether one partner, two warehouses or neither can be a
        // condition.
        PartyList party;
        // An empty name means the kind has no such column, and the matching condition is then left
        // out. out is filled for kind 10 alone, exam for kinds 1 and 7.
        const char *view, *date, *partycol, *id, *out, *exam;
    };
    using P = PartyList;
    // The order matters: queryKind takes entry kind - 1 without comparing the number. Kind 12
    // reads the view nget although its columns begin with get_.
    const Row rows[] = {
        {1, "采 购 单", "采 购 单 明 细 查 询", "供 应 商", P::Suppliers, "purchase",
         "purchase_date", "purchase_gustomer", "purchase_id", "", "purchase_yon"},
        {2, "采 购 退 货 单", "采 购 退 货 单 明 细 查 询", "供 应 商", P::Suppliers, "reject",
         "reject_date", "reject_gustomer", "reject_id", "", ""},
        {3, "入 库 单", "零 散 入 库 单 明 细 查 询", "供 应 商", P::Suppliers, "instore",
         "instore_date", "instore_gustomer", "instore_id", "", ""},
        {4, "货 品 返 商 单", "货 品 返 商 单 明 细 查 询", "供 应 商", P::Suppliers, "sreject",
         "sreject_date", "sreject_gustomer", "sreject_id", "", ""},
        {5, "批 发 单", "批 发 单 明 细 查 询", "客户名称", P::Customers, "wholesale",
         "wholesale_date", "wholesale_gustomer", "wholesale_id", "", ""},
        {6, "批 发 退 货 单", "批 发 退 货 单 明 细 查 询", "客户名称", P::Customers, "preject",
         "preject_date", "preject_gustomer", "preject_id", "", ""},
        {7, "报 损 单", "报 损 单 明 细 查 询", "部门名称", P::Departments, "damage", "damage_date",
         "damage_part", "damage_id", "", "damage_yon"},
        {8, "预 售 单", "预 售 单 明 细 查 询", "部门名称", P::Departments, "prepare",
         "prepare_date", "prepare_part", "prepare_id", "", ""},
        {9, "预 售 返 库 单", "预 售 返 库 单 明 细 查 询", "部门名称", P::Departments, "yreject",
         "yreject_date", "yreject_part", "yreject_id", "", ""},
        {10, "库 存 调 拨 单", "调 拨 单 明 细 查 询", "", P::Transfer, "allcate", "allcate_date",
         "allcate_instr", "allcate_id", "allcate_outstr", ""},
        {11, "调 价 单", "调 价 单 明 细 查 询", "", P::None, "adjust", "adjust_date", "",
         "adjust_id", "", ""},
        {12, "内 耗 单", "内 耗 单 明 细 查 询", "部门", P::Departments, "nget", "get_date",
         "get_part", "get_id", "", ""},
    };
    // The hash is only for finding a kind; the lines of the pane keep the order of the inner
    // lists. Column names have to match the view, since infoPaneText looks values up by name, and
    // their endings decide how paneValue formats them.
    const QHash<int, QList<QPair<QString, QString>>> info = {
        {1,
         {{"采购单号：", "purchase_id"},
          {"供 应 商：", "purchase_gustomer"},
          {"采购日期：", "purchase_date"},
          {"预交日期：", "purchase_ydate"},
          {"货品种数：", "purchase_kindnum"},
          {"货品数量：", "purchase_sumnum"},
          {"货品金额：", "purchase_money"},
          {"经 办 人：", "purchase_per"},
          {"操 作 员：", "purchase_operator"},
          {"是否审批：", "purchase_yon"},
          {"审 批 人：", "purchase_examper"},
          {"审批日期：", "purchase_examdate"}}},
        {2,
         {{"退货单号：", "reject_id"},
          {"供 应 商：", "reject_gustomer"},
          {"采购单号：", "purchase_id"},
          {"发 票 号：", "reject_invoice"},
          {"退货日期：", "reject_date"},
          {"货品种数：", "reject_kindnum"},
          {"货品数量：", "reject_sumnum"},
          {"货品金额：", "reject_money"},
          {"经 办 人：", "reject_per"},
          {"操 作 员：", "reject_operator"},
          {"仓 管 员：", "reject_storeper"},
          {"审 批 人：", "reject_examper"}}},
        {3,
         {{"入库单号：", "instore_id"},
          {"供 应 商：", "instore_gustomer"},
          {"采购单号：", "purchase_id"},
          {"发 票 号：", "instore_invoice"},
          {"付款方式：", "instore_way"},
          {"入库日期：", "instore_date"},
          {"货品种数：", "instore_kindnum"},
          {"货品数量：", "instore_sumnum"},
          {"货品金额：", "instore_ymoney"},
          {"实付金额：", "instore_smoney"},
          {"折 扣 率：", "instore_discount"},
          {"经 办 人：", "instore_per"},
          {"操 作 员：", "instore_operator"},
          {"仓 管 员：", "instore_storeper"},
          {"审 核 人：", "instore_examper"}}},
        {4,
         {{"返商单号：", "sreject_id"},
          {"供 应 商：", "sreject_gustomer"},
          {"发 票 号：", "sreject_invoice"},
          {"付款方式：", "sreject_way"},
          {"返商日期：", "sreject_date"},
          {"货品种数：", "sreject_kindnum"},
          {"货品数量：", "sreject_sumnum"},
          {"货品金额：", "sreject_ymoney"},
          {"实收金额：", "sreject_smoney"},
          {"折 扣 率：", "sreject_discount"},
          {"返商原因：", "sreject_reason"},
          {"备    注：", "sreject_meno"},
          {"经 办 人：", "sreject_per"},
          {"操 作 员：", "sreject_operator"},
          {"仓 管 员：", "sreject_storeper"},
          {"审 核 人：", "sreject_examper"}}},
        {5,
         {{"批发单号：", "wholesale_id"},
          {"客户名称：", "wholesale_gustomer"},
          {"发 票 号：", "wholesale_invoice"},
          {"付款方式：", "wholesale_way"},
          {"批发日期：", "wholesale_date"},
          {"货品种数：", "wholesale_kindnum"},
          {"货品数量：", "wholesale_sumnum"},
          {"货品金额：", "wholesale_ymoney"},
          {"实收金额：", "wholesale_smoney"},
          {"折 扣 率：", "wholesale_discount"},
          {"经 办 人：", "wholesale_per"},
          {"操 作 员：", "wholesale_operator"},
          {"仓 管 员：", "wholesale_storeper"},
          {"审 核 人：", "wholesale_examper"}}},
        {6,
         {{"退货单号：", "preject_id"},
          {"客户名称：", "preject_gustomer"},
          {"发 票 号：", "preject_invoice"},
          {"付款方式：", "preject_way"},
          {"退货日期：", "preject_date"},
          {"货品种数：", "preject_kindnum"},
          {"货品数量：", "preject_sumnum"},
          {"货品金额：", "preject_ymoney"},
          {"实付金额：", "preject_smoney"},
          {"折 扣 率：", "preject_discount"},
          {"经 办 人：", "preject_per"},
          {"操 作 员：", "preject_operator"},
          {"仓 管 员：", "preject_storeper"},
          {"审 核 人：", "preject_examper"}}},
        {7,
         {{"报损单号：", "damage_id"},
          {"报损部门：", "damage_part"},
          {"报损日期：", "damage_date"},
          {"货品种数：", "damage_kindnum"},
          {"货品数量：", "damage_sumnum"},
          {"货品金额：", "damage_money"},
          {"报损原因：", "damage_reason"},
          {"备    注：", "damage_meno"},
          {"经 办 人：", "damage_per"},
          {"操 作 员：", "damage_operator"},
          {"仓 管 员：", "damage_storeper"},
          {"是否审批：", "damage_yon"},
          {"审批日期：", "damage_examdate"},
          {"审 批 人：", "damage_examper"}}},
        {8,
         {{"预售单号：", "prepare_id"},
          {"预售部门：", "prepare_part"},
          {"预售日期：", "prepare_date"},
          {"货品种数：", "prepare_kindnum"},
          {"货品数量：", "prepare_sumnum"},
          {"货品金额：", "prepare_money"},
          {"经 办 人：", "prepare_per"},
          {"操 作 员：", "prepare_operator"},
          {"仓 管 员：", "prepare_storeper"},
          {"备    注：", "prepare_meno"}}},
        {9,
         {{"返库单号：", "yreject_id"},
          {"部    门：", "yreject_part"},
          {"返库日期：", "yreject_date"},
          {"货品种数：", "yreject_kindnum"},
          {"货品数量：", "yreject_sumnum"},
          {"货品金额：", "yreject_money"},
          {"返库原因：", "yreject_reason"},
          {"备    注：", "yreject_meno"},
          {"经 办 人：", "yreject_per"},
          {"操 作 员：", "yreject_operator"},
          {"仓 管 员：", "yreject_storeper"},
          {"审 核 人：", "yreject_examper"}}},
        {10,
         {{"调拨单号：", "allcate_id"},
          {"调入仓库：", "allcate_instr"},
          {"调出仓库：", "allcate_outstr"},
          {"调拨日期：", "allcate_date"},
          {"货品种数：", "allcate_kindnum"},
          {"货品数量：", "allcate_sumnum"},
          {"货品金额：", "allcate_money"},
          {"经 办 人：", "allcate_per"},
          {"操 作 员：", "allcate_operator"},
          {"审 核 人：", "allcate_examper"},
          {"备    注：", "allcate_meno"}}},
        {11,
         {{"调价单号：", "adjust_id"},
          {"调价日期：", "adjust_date"},
          {"货品种数：", "adjust_kindnum"},
          {"货品数量：", "adjust_sumnum"},
          {"调价前金额：", "adjust_qmoney"},
          {"调价后金额：", "adjust_hmoney"},
          {"调价差额：", "adjust_cymoney"},
          {"操 作 员：", "adjust_operator"},
          {"审 核 人：", "adjust_examper"}}},
        {12,
         {{"请领单号：", "get_id"},
          {"请领部门：", "get_part"},
          {"请领日期：", "get_date"},
          {"货品种数：", "get_kindnum"},
          {"货品数量：", "get_sumnum"},
          {"货品金额：", "get_money"},
          {"经 办 人：", "get_per"},
          {"操 作 员：", "get_operator"},
          {"仓 管 员：", "get_storeper"}}},

    };
    QList<QueryKind> out;
    for (const Row& r : rows) {
        QueryKind k;
        k.kind = r.kind;
        // kSystem ends with the opening bracket 【, which is closed here.
        k.caption = kSystem + QString::fromUtf8(r.caption) + QStringLiteral("】");
        k.tabTitle = QString::fromUtf8(r.tab);
        k.partyLabel = QString::fromUtf8(r.label);
        k.party = r.party;
        k.view = QString::fromLatin1(r.view);
        k.datecol = QString::fromLatin1(r.date);
        k.partycol = QString::fromLatin1(r.partycol);
        k.idcol = QString::fromLatin1(r.id);
        k.outcol = QString::fromLatin1(r.out);
        k.examcol = QString::fromLatin1(r.exam);
        // A kind without an entry gets an empty list, which would leave its information pane
        // blank.
        k.info = info.value(r.kind);
        out << k;
    }
    return out;
}

// Adds "column = :p" with the trimmed text when the text as entered is not empty.
void equalsIfGiven(QStringList& where, db::Params& params, const QString& column,
                   const QString& text, const QString& param) {
    // The text is tested before it is trimmed, so one made of spaces still adds a condition. An
    // empty column name drops the condition even when text was entered.
    if (text.isEmpty() || column.isEmpty())
        return;
    where << column + " = :" + param;
    params.insert(param, text.trimmed());
}

// The conditions of a header on the kind's view columns.
QStringList headerWhere(const QueryKind& k, const HeaderConditions& c, db::Params& params) {
    // Used for header lists and inside the subquery of lineQuery. Names and values are added
    // together, so the params passed in have to go with the statement that receives the
    // conditions. The two date conditions are unconditional, so the list is never empty and
    // callers can join it straight after WHERE.
    QStringList where;
    equalsIfGiven(where, params, k.idcol, c.number, QStringLiteral("hid"));
    // A transfer has no partner; its incoming and outgoing warehouse are separate conditions, and
    // filling in both narrows the result to that one route.
    if (k.party == PartyList::Transfer) {
        equalsIfGiven(where, params, k.partycol, c.inWarehouse, QStringLiteral("hin"));
        equalsIfGiven(where, params, k.outcol, c.outWarehouse, QStringLiteral("hout"));
    } else if (k.party != PartyList::None) {
        equalsIfGiven(where, params, k.partycol, c.party, QStringLiteral("hparty"));
    }
    // Where a kind has an approval column, the condition is added every time: approved shows 是
    // alone, not approved shows 否 alone, and no setting shows both.
    if (!k.examcol.isEmpty()) {
        where << k.examcol + " = :hexam";
        params.insert(QStringLiteral("hexam"),
                      c.approved ? QStringLiteral("是") : QStringLiteral("否"));
    }
    where << k.datecol + " >= :hfrom" << k.datecol + " <= :hto";
    // ISO text has year, month and day in falling order, and both ends of the range are included.
    params.insert(QStringLiteral("hfrom"), c.from.toString(Qt::ISODate));
    params.insert(QStringLiteral("hto"), c.to.toString(Qt::ISODate));
    return where;
}

// Counts, quantities, amounts and rates in their shortest form, the same on
// both engines; other columns as read.
QString paneValue(const QString& column, const QVariant& v) {
    // Matching the ending covers the variants too: instore_ymoney, instore_smoney and
    // adjust_cymoney all end in money.
    if (column.endsWith(QLatin1String("kindnum")) || column.endsWith(QLatin1String("sumnum")) ||
        column.endsWith(QLatin1String("money")) || column.endsWith(QLatin1String("discount"))) {
        bool ok = false;
        const Money m = Money::fromVariant(v, &ok);
        // A null or a text that is no number falls through to the plain display, so a missing
        // amount is not shown as a zero.
        if (ok && !v.isNull())
            return shortestText(m);
    }
    return db::displayText(v);
}

} // namespace

const QueryKind* queryKind(int kind) {
    // Built once, on first use. The list is never changed afterwards, so the pointers returned
    // stay valid and callers may keep them.
    static const QList<QueryKind> kinds = makeKinds();
    // The range is tested before indexing, so 0, negative numbers and 13 give a null pointer.
    return kind >= 1 && kind <= kinds.size() ? &kinds[kind - 1] : nullptr;
}

// Without conditions the whole list of the kind is returned, with no parameters. The same early
// return covers an unknown kind, whose sql is whatever headlistsql gives for it.
BoundSql headerQuery(int kind, const HeaderConditions* conditions) {
    BoundSql out;
    const QueryKind* k = queryKind(kind);
    out.sql = headlistsql(kind);
    if (!k || !conditions)
        return out;
    const QStringList where = headerWhere(*k, *conditions, out.params);
    // Depends on the list statement having no WHERE or ORDER BY of its own, as the conditions are
    // added at its end.
    out.sql += " WHERE " + where.join(" AND ");
    return out;
}

// Finds goods lines by two independent sets of conditions: header narrows the documents, lines
// narrows the goods, and a null pointer leaves that side open. An unknown kind gives an empty sql.
BoundSql lineQuery(int kind, const HeaderConditions* header, const LineConditions* lines) {
    BoundSql out;
    const QueryKind* k = queryKind(kind);
    if (!k)
        return out;
    // The pieces below are appended with AND, so this statement has to end inside a WHERE clause.
    out.sql = kinditemsql(kind);
    // Even without header conditions the subquery limits the lines to documents that appear in the
    // kind's view.
    QString headers = "SELECT " + k->idcol + " FROM " + k->view;
    // The header parameters start with h and the line parameters with l, so both sets fit in one
    // params map without overwriting each other.
    if (header)
        headers += " WHERE " + headerWhere(*k, *header, out.params).join(" AND ");
    out.sql += " AND voucher_id IN (" + headers + ")";
    if (lines) {
        QStringList where;
        if (!lines->goodsId.isEmpty()) {
            where << QStringLiteral("goods_id = :lid");
            // The entry is upper-cased, so typing ab12 looks for AB12; the stored number itself is
            // compared as it is.
            out.params.insert(QStringLiteral("lid"), lines->goodsId.trimmed().toUpper());
        }
        if (!lines->code.isEmpty()) {
            where << QStringLiteral("goods_code LIKE :lcode") + db::kLikeEscape;
            // Matches from the start of the code. kLikeEscape belongs to the pattern made by
            // likePrefix, so the two have to be used together.
            out.params.insert(QStringLiteral("lcode"), db::likePrefix(lines->code.trimmed()));
        }
        if (!lines->name.isEmpty()) {
            where << QStringLiteral("goods_name LIKE :lname") + db::kLikeEscape;
            // Unlike the code, the name may match anywhere, so a fragment from the middle is
            // enough.
            out.params.insert(QStringLiteral("lname"), db::likeContains(lines->name.trimmed()));
        }
        if (!lines->warehouse.isEmpty()) {
            where << QStringLiteral("warehouse = :lck");
            // An exact match on the trimmed name, since it is compared with = and not LIKE.
            out.params.insert(QStringLiteral("lck"), lines->warehouse.trimmed());
        }
        for (const QString& w : where)
            out.sql += " AND " + w;
    }
    return out;
}

// Gives one line per configured field, the label followed by its value, with a line break after
// the last one too. An unknown kind or a number that is not found gives an empty text.
QString infoPaneText(db::Db& db, int kind, const QString& number) {
    const QueryKind* k = queryKind(kind);
    if (!k)
        return {};
    // Selecting every column lets the info table alone decide what is shown; adding a field there
    // needs no change to this query.
    const QList<QVariantMap> rows = db.select(
        "SELECT * FROM " + k->view + " WHERE " + k->idcol + " = :id", {{"id", number.trimmed()}});
    if (rows.isEmpty())
        return {};
    QString text;
    // Only the first row is used, so the view is expected to hold one row per document number.
    for (const auto& [label, column] : k->info)
        text += label + paneValue(column, rows.first().value(column)) + "\n";
    return text;
}

} // namespace stockroom

namespace stockroom {

namespace {
// The statement has to return its column under the title name, as that is the key read here. Names
// are trimmed, and blanks and duplicates are kept, so the list has one entry per row.
QStringList names(db::Db& db, const QString& sql) {
    QStringList out;
    for (const QVariantMap& r : db.select(sql))
        out << r.value(QStringLiteral("name")).toString().trimmed();
    return out;
}
} // namespace

// Ordered by guestid, so the names come in number order and not alphabetically.
QStringList guestNames(db::Db& db) {
    return names(db, QStringLiteral("SELECT name FROM tbl_guest ORDER BY guestid"));
}

// Works like guestNames, on the sections and in secid order.
QStringList sectionNames(db::Db& db) {
    return names(db, QStringLiteral("SELECT name FROM tbl_section ORDER BY secid"));
}

} // namespace stockroom
