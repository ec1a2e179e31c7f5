// The rows of the stock document kinds table, kinds 1 to 13.
#include "stockroom/documents/document_kinds.h"

#include <utility>

namespace stockroom {

namespace {

using Titled = QList<std::pair<QString, QString>>; // (column or expression, title)

// "SELECT a AS "title", ... FROM view".
QString listOf(const QString& view, const Titled& columns) {
    // For the pair get_id and 请领单号 over nget this gives SELECT get_id AS "请领单号" FROM nget. A title
    // goes between the double quotes as it is, so it must hold no double quote itself, and an
    // empty column list would leave a SELECT without columns.
    QStringList parts;
    for (const auto& [column, title] : columns)
        parts << column + " AS \"" + title + "\"";
    return "SELECT " + parts.join(", ") + " FROM " + view;
}

// Titled columns as the line queries insert them: each followed by ", ".
QString titled(const Titled& columns) {
    // The comma after the last column is wanted: fragments are joined with a plain +, as itemShare
    // does, and the statement that takes them has to go on with a further column, since a comma
    // right before FROM is a syntax error. An empty list gives an empty string, which can be
    // inserted without upsetting the commas.
    QString s;
    for (const auto& [column, title] : columns)
        s += column + " AS \"" + title + "\", ";
    return s;
}

// Kinds 3 and 10 show these dates as their whole addition to the item list; the kinds that list
// sale or share prices put them after the prices. Kinds 1, 2 and 12 list the cost instead and no
// dates.
const Titled kItemDates{{"goods_date", "生产日期"}, {"goods_yxdate", "有效期至"}};
// The amount is an expression worked out from the line's own columns, not a stored one: 3 pieces
// at 12.5 give 37.5.
const Titled kItemCost{{"goods_price", "进价"}, {"goods_num * goods_price", "进价金额"}};

// A price in goods_share and its amount, then the dates.
QString itemShare(const QString& what, const QString& amount = {}) {
    // For "批发" the two columns are titled 批发价格 and 批发金额. A non-empty `amount` replaces the second
    // title whole and is not joined to `what`.
    return titled({{"goods_share", what + "价格"},
                   {"goods_num * goods_share", amount.isEmpty() ? what + "金额" : amount}}) +
           titled(kItemDates);
}

// The kGrid fragments keep bare column names and aliases where titled() gives titles, because
// gridTitles, gridHidden and editable refer to a column by that name. Each ends in ", " so that it
// can be joined in the same way as a titled fragment.
const QString kGridDates = QStringLiteral("goods_date, goods_yxdate, ");
// The alias je2 is the key under which shareTitles files the amount's title, so the two must
// change together. 4 pieces at a goods_share of 7.5 give a je2 of 30.
const QString kGridShare =
    QStringLiteral("goods_share, goods_num * goods_share AS je2, goods_date, goods_yxdate, ");
// Kinds 8 and 9 use this fragment and name goods_sale and je2 in gridHidden, which leaves the two
// dates as its columns on view.
const QString kGridSale =
    QStringLiteral("goods_sale, goods_num * goods_price AS je2, goods_date, goods_yxdate, ");

// Kinds 4 and 5 share this list, so a change here reaches both. The order is part of it: kind 3
// has the same two words with 现金 first and therefore keeps its own list.
const QStringList oweCash{QStringLiteral("欠款"), QStringLiteral("现金")};

// The document's number is a label, so it cannot be typed over. Value::Number is what
// numberField() searches for, so a kind's number has to be made here or carry that value. `widget`
// is empty for the kinds without an entry panel, and `required` stays empty unless a missing
// number is to be refused by name, as in kind 7.
HeaderField number(const QString& column, const QString& widget, const QString& caption,
                   const QString& required = {}) {
    // Designated initialisers have to follow the order in which HeaderField declares its members;
    // a member moved in the struct must be moved in these helpers and in the rows below too.
    // Members not named keep the defaults of the struct.
    return {.column = column,
            .widget = widget,
            .caption = caption,
            .control = Control::Label,
            .value = Value::Number,
            .required = required};
}

// By default a combo holds plain text and has no pick list. A role such as Value::Handler goes in
// `value`, a source of entries in `list`, and entries fixed in the table are added around it by
// withItems.
HeaderField combo(const QString& column, const QString& widget, const QString& caption,
                  Value value = Value::Text, PickList list = PickList::None) {
    return {.column = column,
            .widget = widget,
            .caption = caption,
            .control = Control::Combo,
            .value = value,
            .list = list};
}

// An edit without a column has nowhere to be stored, so it becomes Value::Shown whatever `value`
// was passed. The discount of kind 3, edit({}, "t_ins_discount", ...), is such a field, while
// instore_smoney has a column and keeps its Value::Money.
HeaderField edit(const QString& column, const QString& widget, const QString& caption,
                 Value value = Value::Text) {
    return {.column = column,
            .widget = widget,
            .caption = caption,
            .control = Control::Edit,
            .value = column.isEmpty() ? Value::Shown : value};
}

// Control and value are set together here, so that a date field of the table cannot end up with
// the date control but a text value.
HeaderField date(const QString& column, const QString& widget, const QString& caption) {
    return {.column = column,
            .widget = widget,
            .caption = caption,
            .control = Control::Date,
            .value = Value::Date};
}

// A field of a kind whose window is not the entry window.
HeaderField stored(const QString& column, Value value = Value::Text) {
    // Sets no widget and no caption, as there is no panel to put them on. The value still matters:
    // it marks a date, an amount or one of the roles for the code that handles the header.
    return {.column = column, .value = value};
}

// The value comes from the table and not from the user, so there is no widget either. Kinds 3 and
// 13 rely on this: both go into new_instore, and the fixed instore_kind, 零散入库 or 采购入库, tells their
// headers apart.
HeaderField fixed(const QString& column, const QString& value) {
    return {.column = column, .value = Value::Fixed, .fixed = value};
}

// Takes the field by value and returns the changed copy, so that the helpers can be nested, as in
// required(withItems(combo(...), items), name, check). `name` is separate from the caption because
// captions carry padding and a colon. `check` does not follow the position in the list: the fields
// of kind 3 stand in the order 2, 4, 1, 3, so moving a field must not renumber it.
HeaderField required(HeaderField f, const QString& name, int check = 0) {
    f.required = name;
    f.check = check;
    return f;
}

// Replaces the entries but leaves `list` alone, so a field can have both: the payment combos of
// kinds 3 and 4 name PickList::Payments and bring their own two entries as well.
HeaderField withItems(HeaderField f, const QStringList& items) {
    f.items = items;
    return f;
}

// The three people of a receipt, a return or a pre-sale, each from a combo box.
QList<HeaderField> people(const QString& prefix, const QStringList& widgets,
                          const QStringList& captions, PickList list = PickList::None) {
    // The roles, the columns, the widgets and the captions run in parallel: index 0 is the
    // handler, 1 the approver, 2 the storekeeper. Both lists passed in must therefore hold three
    // entries in that order. The prefix "instore" gives instore_per, instore_examper and
    // instore_storeper, so this helper suits only tables whose columns follow that pattern.
    const Value roles[] = {Value::Handler, Value::Approver, Value::Storekeeper};
    const QString columns[] = {prefix + "_per", prefix + "_examper", prefix + "_storeper"};
    QList<HeaderField> out;
    // An empty widget name leaves that person out, but its place in the lists must still be
    // filled, or the later entries would move to the wrong role.
    for (int i = 0; i < 3; ++i)
        if (!widgets[i].isEmpty())
            out << combo(columns[i], widgets[i], captions[i], roles[i], list);
    return out;
}

// Each row describes one document kind as data: the header table and its fields, the statement
// that lists the documents, the columns added for their lines, and the looks and flags of the
// entry window. Rows are found by .kind and not by position, so their order is free. Kinds 2, 6,
// 10 and 11 set no panel, heading or grid titles, because their windows are not the entry window;
// what a row leaves out keeps the default of the struct.
QList<DocumentKind> buildKinds() {
    QList<DocumentKind> k;

    // The order starts with purchase_yon fixed to 否. The approval shows in the list as
    // purchase_yon, purchase_examper and purchase_examdate, but the last two are not header
    // fields, so field() finds neither of them. The grid keeps goods_price and je1 in view here,
    // under titles of their own, while the quantity and the warehouse are what can be edited.
    k << DocumentKind{
        .kind = 1,
        .table = "new_purchase",
        .idColumn = "purchase_id",
        .lineKind = "1",
        .personColumn = "purchase_per",
        .fields = {number("purchase_id", "T_id", "采购单号"),
                   required(combo("purchase_gustomer", "t_gustomer", "供 应 商：", Value::Text,
                                  PickList::Guests),
                            "供应商名称"),
                   date("purchase_date", "t_date", "采 购  日 期："),
                   date("purchase_ydate", "T_ydate", "预计交货日期："),
                   combo("purchase_per", "T_per", "经 办 人：", Value::Handler),
                   fixed("purchase_yon", "否")},
        .listSql = listOf("purchase", {{"purchase_id", "采购单号"},
                                       {"purchase_gustomer", "供应商名称"},
                                       {"purchase_date", "采购日期"},
                                       {"purchase_ydate", "预计交货日期"},
                                       {"purchase_kindnum", "货品种数"},
                                       {"purchase_sumnum", "货品数量"},
                                       {"purchase_money", "货品金额"},
                                       {"purchase_per", "经办人"},
                                       {"purchase_yon", "是否审批"},
                                       {"purchase_examper", "审批人"},
                                       {"purchase_examdate", "审批日期"},
                                       {"purchase_operator", "操作员"}}),
        .itemColumns = titled(kItemCost),
        .panel = "P_purchase",
        .heading = "采  购  单  建  立",
        .caption = "采 购 单",
        .amountLabel = "采购金额",
        .quantityTitle = "采购数量",
        .gridTitles = {{"goods_price", "采购价格"},
                       {"je1", "采购金额"},
                       {"goods_place", "产地"},
                       {"warehouse", "预入仓库"}},
        .editable = {"goods_num", "warehouse"},
        .picksFromCatalogue = true,
        .lineWarehouse = true,
    };

    // A return to the supplier names the order it goes back to: purchase_id and the invoice are
    // required. The supplier, the counts and the amounts appear in the list statement alone, read
    // from reject, and have no header field here. There is no gridColumns fragment.
    k << DocumentKind{
        .kind = 2,
        .table = "new_reject",
        .idColumn = "reject_id",
        .lineKind = "2",
        .personColumn = "reject_per",
        .fields = {number("reject_id", {}, "退货单号"), required(stored("purchase_id"), "采购单号"),
                   required(stored("reject_invoice"), "发票号"), stored("reject_date", Value::Date),
                   stored("reject_per", Value::Handler), stored("reject_examper", Value::Approver),
                   stored("reject_storeper", Value::Storekeeper)},
        .listSql = listOf("reject", {{"reject_id", "退货单号"},
                                     {"reject_gustomer", "供应商名称"},
                                     {"purchase_id", "采购单号"},
                                     {"reject_invoice", "发票号"},
                                     {"reject_kindnum", "货品种数"},
                                     {"reject_sumnum", "货品数量"},
                                     {"reject_money", "货品金额"},
                                     {"reject_date", "退货日期"},
                                     {"reject_per", "经办人"},
                                     {"reject_examper", "审批人"},
                                     {"reject_storeper", "仓管员"},
                                     {"reject_operator", "操作员"}}),
        .itemColumns = titled(kItemCost),
    };

    // The loose receipt and the receipt of an order share their header table,
    // their counter and the kind of their lines.
    const Titled instoreList{{"instore_id", "入库单号"},     {"instore_gustomer", "供应商名称"},
                             {"purchase_id", "采购单号"},    {"instore_invoice", "发票号"},
                             {"instore_way", "付款方式"},    {"instore_kindnum", "货品种数"},
                             {"instore_sumnum", "货品数量"}, {"instore_ymoney", "货品金额"},
                             {"instore_smoney", "实付金额"}, {"instore_discount", "折扣率"},
                             {"instore_date", "入库日期"},   {"instore_per", "经手人"},
                             {"instore_examper", "审核人"},  {"instore_storeper", "仓管员"},
                             {"instore_kind", "入库性质"}};

    // The field list is joined from three parts, because people() returns a list in the middle of
    // it. The outer parts need QList<HeaderField> written out: a bare braced list cannot be an
    // operand of +. Its list statement shows instore_kind and purchase_id, which a loose receipt
    // does not enter. Lines come from the catalogue, so their dates and warehouse are typed in the
    // grid and stand in `editable`.
    k << DocumentKind{
        .kind = 3,
        .table = "new_instore",
        .idColumn = "instore_id",
        .lineKind = "3",
        .personColumn = "instore_per",
        .fields =
            QList<HeaderField>{
                number("instore_id", "T_ins_id", "入库单号"),
                required(combo("instore_gustomer", "t_ins_gustomer", "供 应 商：", Value::Text,
                               PickList::Guests),
                         "供应商", 2),
                date("instore_date", "t_ins_date", "入库日期：")} +
            people("instore", {"t_ins_per", "t_ins_examper", "t_ins_storeper"},
                   {"经 手 人：", "审 核 人：", "仓 管 员："}, PickList::Employees) +
            QList<HeaderField>{
                required(withItems(combo("instore_way", "t_ins_way", "付款方式：", Value::Text,
                                         PickList::Payments),
                                   {QStringLiteral("现金"), QStringLiteral("欠款")}),
                         "付款方式", 4),
                required(edit("instore_invoice", "t_ins_invoice", "发 票 号："), "发票号", 1),
                required(edit("instore_smoney", "t_ins_smoney", "实付金额：", Value::Money),
                         "实付金额", 3),
                edit({}, "t_ins_discount", "折 扣 率："), fixed("instore_kind", "零散入库")},
        .listSql = listOf("instore", instoreList),
        .gridColumns = kGridDates,
        .itemColumns = titled(kItemDates),
        .panel = "P_linstore",
        .heading = "零 散 货 品 入 库",
        .caption = "零 散 入 库 单",
        .amountLabel = "入库金额",
        .quantityTitle = "入库数量",
        .gridTitles = {{"goods_price", "进价"},
                       {"je1", "入库金额"},
                       {"goods_date", "生产日期"},
                       {"goods_yxdate", "有效期至"},
                       {"goods_place", "产地"},
                       {"warehouse", "仓库"}},
        .editable = {"goods_num", "goods_date", "goods_yxdate", "warehouse"},
        .picksFromCatalogue = true,
        .lineDates = true,
        .lineWarehouse = true,
    };

    // The titles for columns that come from stock lines, used as they are by kinds 8, 9, 12 and 13
    // and as the base of shareTitles. Kinds 1 and 3 write their own sets because they also show
    // goods_price and je1, which the other panels hide.
    const QHash<QString, QString> stockTitles{{"goods_date", "生产日期"},
                                              {"goods_yxdate", "有效期至"},
                                              {"goods_place", "产地"},
                                              {"warehouse", "仓库"}};
    // Made for the kinds whose grid is kGridShare: the keys goods_share and je2 are columns of
    // that fragment. shareTitles("报损") adds 报损价格 and 报损金额 to the four stock titles.
    auto shareTitles = [&](const QString& what) {
        // A copy, so that one kind's wording does not get into the titles of the kinds built after
        // it.
        QHash<QString, QString> t = stockTitles;
        t.insert("goods_share", what + "价格");
        t.insert("je2", what + "金额");
        return t;
    };

    // The return is priced by goods_share: it is editable, amountPrice names it as the price
    // behind the amount, and the cost columns goods_price and je1 are hidden. These settings
    // belong together, also in kinds 5 and 7; with amountPrice left out, the amount would no
    // longer be tied to the price the user edits. The payment combo has entries but, unlike in
    // kinds 3 and 13, is not required.
    k << DocumentKind{
        .kind = 4,
        .table = "new_sreject",
        .idColumn = "sreject_id",
        .lineKind = "4",
        .personColumn = "sreject_per",
        .fields =
            QList<HeaderField>{
                number("sreject_id", "T_sre_id", "返商单号"),
                required(combo("sreject_gustomer", "T_sre_gustomer", "客户名称：", Value::Text,
                               PickList::Guests),
                         "客户名称", 2),
                date("sreject_date", "T_sre_date", "返商日期：")} +
            people("sreject", {"T_sre_per", "t_sre_examper", "T_sre_storeper"},
                   {"经 办 人：", "审 批 人：", "仓 管 员："}, PickList::Employees) +
            QList<HeaderField>{
                withItems(combo("sreject_way", "t_sre_way", "付款方式：", Value::Text, PickList::Payments),
                          oweCash),
                required(edit("sreject_invoice", "T_sre_inv", "发 票 号："), "发票号", 1),
                required(edit("sreject_smoney", "t_sre_money", "实收金额：", Value::Money),
                         "应收金额", 3),
                edit({}, "T_sre_dis", "折 扣 率："),
                edit("sreject_reason", "T_sre_reson", "返商原因："),
                // The remark keeps its blanks.
                edit("sreject_meno", "T_sre_meno", "备    注：", Value::AsTyped)},
        .listSql = listOf("sreject", {{"sreject_id", "返商单号"},
                                      {"sreject_gustomer", "供应商名称"},
                                      {"sreject_invoice", "发票号"},
                                      {"sreject_way", "付款方式"},
                                      {"sreject_kindnum", "货品种数"},
                                      {"sreject_sumnum", "货品数量"},
                                      {"sreject_ymoney", "货品金额"},
                                      {"sreject_smoney", "实收金额"},
                                      {"sreject_discount", "折扣率"},
                                      {"sreject_date", "返商日期"},
                                      {"sreject_reason", "返商原因"},
                                      {"sreject_meno", "备注"},
                                      {"sreject_per", "经办人"},
                                      {"sreject_examper", "审批人"},
                                      {"sreject_storeper", "仓管员"},
                                      {"sreject_operator", "操作员"}}),
        .gridColumns = kGridShare,
        .itemColumns = itemShare("返商"),
        .panel = "P_sreject",
        .heading = "货  品  返  商  单",
        .caption = "货 品 返 商 单",
        .amountLabel = "返商金额",
        .quantityTitle = "返商数量",
        .gridTitles = shareTitles("返商"),
        .gridHidden = {"goods_price", "je1"},
        .editable = {"goods_num", "goods_share"},
        .amountPrice = "goods_share",
        .sharePriceTitle = "返商价格",
    };

    // The panel has an edit t_whs_money for the amount received, but it has no column and is shown
    // only; wholesale_smoney takes its value from the widget L_price. Renaming that widget in the
    // window therefore also means changing this row. The field is written out in full because no
    // helper makes a Value::Money field that has a widget but no caption.
    k << DocumentKind{
        .kind = 5,
        .table = "new_wholesale",
        .idColumn = "wholesale_id",
        .lineKind = "5",
        .personColumn = "wholesale_per",
        .fields =
            QList<HeaderField>{number("wholesale_id", "T_whs_id", "批发单号"),
                               combo("wholesale_gustomer", "t_whs_gustomer", "客户名称：", Value::Text,
                                     PickList::Guests),
                               date("wholesale_date", "t_whs_date", "批发日期：")} +
            people("wholesale", {"t_whs_per", "t_whs_examper", "t_whs_storeper"},
                   {"经 办 人：", "审 批 人：", "仓 管 员："}, PickList::Employees) +
            QList<HeaderField>{
                withItems(combo("wholesale_way", "t_whs_way", "付款方式："), oweCash),
                required(edit("wholesale_invoice", "t_whs_inv", "发 票 号："), "发票号"),
                edit({}, "t_whs_money", "实收金额："), edit({}, "t_whs_dis", "折 扣 率："),
                // The amount received is the amount of the lines, as the window totals it.
                required({.column = "wholesale_smoney", .widget = "L_price", .value = Value::Money},
                         "实收金额")},
        .listSql = listOf("wholesale", {{"wholesale_id", "批发单号"},
                                        {"wholesale_gustomer", "客户名称"},
                                        {"wholesale_invoice", "发票号"},
                                        {"wholesale_way", "付款方式"},
                                        {"wholesale_kindnum", "货品种数"},
                                        {"wholesale_sumnum", "货品数量"},
                                        {"wholesale_ymoney", "货品金额"},
                                        {"wholesale_smoney", "实收金额"},
                                        {"wholesale_discount", "折扣率"},
                                        {"wholesale_date", "批发日期"},
                                        {"wholesale_per", "经办人"},
                                        {"wholesale_examper", "审批人"},
                                        {"wholesale_storeper", "仓管员"},
                                        {"wholesale_operator", "操作员"}}),
        .gridColumns = kGridShare,
        .itemColumns = itemShare("批发"),
        .panel = "P_wholesale",
        .heading = "批      发      单",
        .caption = "货 品 批 发 单",
        .amountLabel = "批发金额",
        .quantityTitle = "批发数量",
        .gridTitles = shareTitles("批发"),
        .gridHidden = {"goods_price", "je1"},
        .editable = {"goods_num", "goods_share"},
        .amountPrice = "goods_share",
        .sharePriceTitle = "批发价格",
    };

    // A return from a customer carries two prices on each line: goods_sale, titled as the
    // wholesale price, and goods_share, titled as the price of the return. Hence the two amounts
    // je2 and je3. A line of 3 pieces at 10 and 8 shows 30 and 24. The wholesale document, the
    // invoice and the amount are required, the payment is not.
    k << DocumentKind{
        .kind = 6,
        .table = "new_preject",
        .idColumn = "preject_id",
        .lineKind = "6",
        .personColumn = "preject_per",
        .fields = {number("preject_id", {}, "退货单号"),
                   required(stored("preject_invoice"), "发票号"), stored("preject_way"),
                   required(stored("wholesale_id"), "批发单号"),
                   required(stored("preject_smoney", Value::Money), "实收金额"),
                   stored("preject_date", Value::Date), stored("preject_per", Value::Handler),
                   stored("preject_examper", Value::Approver),
                   stored("preject_storeper", Value::Storekeeper)},
        .listSql = listOf("preject", {{"preject_id", "退货单号"},
                                      {"preject_gustomer", "客户名称"},
                                      {"wholesale_id", "批发单号"},
                                      {"preject_invoice", "发票号"},
                                      {"preject_way", "付款方式"},
                                      {"preject_kindnum", "货品种数"},
                                      {"preject_sumnum", "货品数量"},
                                      {"preject_ymoney", "货品金额"},
                                      {"preject_smoney", "实退金额"},
                                      {"preject_discount", "折扣率"},
                                      {"preject_date", "退货日期"},
                                      {"preject_per", "经办人"},
                                      {"preject_examper", "审批人"},
                                      {"preject_storeper", "仓管员"},
                                      {"preject_operator", "操作员"}}),
        .gridColumns = "goods_sale, goods_num * goods_sale AS je2, goods_share, goods_num * "
                       "goods_share AS je3, goods_date, goods_yxdate, ",
        .itemColumns = titled({{"goods_sale", "批发价格"},
                               {"goods_num * goods_sale", "批发总金额"},
                               {"goods_share", "退货价格"},
                               {"goods_num * goods_share", "退货金额"}}) +
                       titled(kItemDates),
    };

    // The people are listed one by one instead of through people(), because the approver is not
    // entered here: damage_yon starts as 否, and damage_examper and damage_examdate appear in the
    // list statement alone. This is also the one row that makes the number itself required, under
    // the name 报损单号.
    k << DocumentKind{
        .kind = 7,
        .table = "new_damage",
        .idColumn = "damage_id",
        .lineKind = "7",
        .personColumn = "damage_per",
        .fields = {number("damage_id", "T_dam_id", "报损单号", "报损单号"),
                   combo("damage_part", "t_dam_part", "报损部门：", Value::Text,
                         PickList::Departments),
                   date("damage_date", "t_dam_date", "报损日期："),
                   combo("damage_per", "t_dam_per", "经 办 人：", Value::Handler,
                         PickList::Employees),
                   combo("damage_storeper", "t_dam_storeper", "仓管员：", Value::Storekeeper,
                         PickList::Employees),
                   edit("damage_reason", "t_dam_reason", "报损原因："),
                   edit("damage_meno", "t_dam_meno", "备    注："), fixed("damage_yon", "否")},
        .listSql = listOf("damage", {{"damage_id", "报损单号"},
                                     {"damage_part", "报损部门"},
                                     {"damage_kindnum", "货品种数"},
                                     {"damage_sumnum", "货品数量"},
                                     {"damage_money", "货品金额"},
                                     {"damage_date", "报损日期"},
                                     {"damage_reason", "报损原因"},
                                     {"damage_meno", "备注"},
                                     {"damage_per", "经办人"},
                                     {"damage_storeper", "仓管员"},
                                     {"damage_yon", "是否审批"},
                                     {"damage_examper", "审批人"},
                                     {"damage_examdate", "审批日期"},
                                     {"damage_operator", "操作员"}}),
        .gridColumns = kGridShare,
        .itemColumns = itemShare("报损"),
        .panel = "P_damage",
        .heading = "预  设  报  损  单",
        .caption = "报 损 单",
        .amountLabel = "报损金额",
        .quantityTitle = "报损数量",
        .gridTitles = shareTitles("报损"),
        .gridHidden = {"goods_price", "je1"},
        .editable = {"goods_num", "goods_share"},
        .amountPrice = "goods_share",
        .sharePriceTitle = "报损价格",
    };

    // Built ahead of the row because requiredAsTyped has no helper to set it within a nested
    // expression. The departments are two fixed entries; there is no PickList::Departments here,
    // unlike in kinds 7, 9 and 12.
    HeaderField presalePart =
        required(withItems(combo("prepare_part", "T_pre_part", "预售部门："),
                           {QStringLiteral("美容部"), QStringLiteral("美发部")}),
                 "部门");
    presalePart.requiredAsTyped = true; // a single blank passes
    // The lines show no price at all: goods_price, je1, goods_sale and je2 are hidden and the
    // quantity is the one editable column, while the item list still gives the sale price and its
    // amount. presaleDateColumn repeats the column of the date field above, so the two have to be
    // renamed together. No other kind sets it or panelClickSaves.
    k << DocumentKind{
        .kind = 8,
        .table = "new_prepare",
        .idColumn = "prepare_id",
        .lineKind = "8",
        .personColumn = "prepare_per",
        .fields = QList<HeaderField>{number("prepare_id", "t_pre_id", "预售单号"), presalePart,
                                     date("prepare_date", "t_pre_date", "预售日期：")} +
                  people("prepare", {"t_pre_per", "t_pre_examper", "t_pre_storeper"},
                         {"经 办 人：", "审 核 人：", "仓 管 员："}, PickList::Employees) +
                  QList<HeaderField>{edit("prepare_meno", "t_pre_meno", "备    注：")},
        .listSql = listOf("prepare", {{"prepare_id", "预售单号"},
                                      {"prepare_part", "预售部门"},
                                      {"prepare_kindnum", "货品种数"},
                                      {"prepare_sumnum", "货品数量"},
                                      {"prepare_money", "货品金额"},
                                      {"prepare_date", "预售日期"},
                                      {"prepare_per", "经办人"},
                                      {"prepare_examper", "审核人"},
                                      {"prepare_storeper", "仓管员"},
                                      {"prepare_meno", "备注"},
                                      {"prepare_operator", "操作员"}}),
        .gridColumns = kGridSale,
        .itemColumns = titled({{"goods_sale", "售价"}, {"goods_num * goods_sale", "售价总金额"}}) +
                       titled(kItemDates),
        .panel = "P_prepare",
        .heading = "预      售      单",
        .caption = "预 售 单",
        .amountLabel = "预售金额",
        .quantityTitle = "预售数量",
        .gridTitles = stockTitles,
        .gridHidden = {"goods_price", "je1", "goods_sale", "je2"},
        .editable = {"goods_num"},
        .panelClickSaves = true,
        .presaleDateColumn = "prepare_date",
    };

    // The counterpart of kind 8 brings goods back into stock. Its lines are picked from the
    // catalogue, which knows no batch, so the dates and the warehouse are editable and lineDates
    // and lineWarehouse are set, as in kind 3. The prices stay hidden as in kind 8.
    k << DocumentKind{
        .kind = 9,
        .table = "new_yreject",
        .idColumn = "yreject_id",
        .lineKind = "9",
        .personColumn = "yreject_per",
        .fields =
            QList<HeaderField>{number("yreject_id", "T_yre_id", "返库单号"),
                               required(combo("yreject_part", "t_yre_part", " 部  门：", Value::Text,
                                              PickList::Departments),
                                        "部门"),
                               date("yreject_date", "t_yre_date", "返库日期：")} +
            people("yreject", {"t_yre_per", "t_yre_examper", "t_yre_storeper"},
                   {"经办人：", "审核人：", "仓管员："}, PickList::Employees) +
            QList<HeaderField>{edit("yreject_reason", "t_yre_reason", "返库原因："),
                               edit("yreject_meno", "t_yre_meno", "备    注：")},
        .listSql = listOf("yreject", {{"yreject_id", "返库单号"},
                                      {"yreject_part", "预售部门"},
                                      {"yreject_kindnum", "货品种数"},
                                      {"yreject_sumnum", "货品数量"},
                                      {"yreject_money", "货品金额"},
                                      {"yreject_date", "返库日期"},
                                      {"yreject_reason", "返库原因"},
                                      {"yreject_meno", "备注"},
                                      {"yreject_per", "经办人"},
                                      {"yreject_examper", "审核人"},
                                      {"yreject_storeper", "仓管员"},
                                      {"yreject_operator", "操作员"}}),
        .gridColumns = kGridSale,
        .itemColumns = titled({{"goods_sale", "售价"}, {"goods_num * goods_sale", "售价总金额"}}) +
                       titled(kItemDates),
        .panel = "P_yreject",
        .heading = "预  售  返  库  单",
        .caption = "预 售 返 库 单",
        .amountLabel = "返库金额",
        .quantityTitle = "返库数量",
        .gridTitles = stockTitles,
        .gridHidden = {"goods_price", "je1", "goods_sale", "je2"},
        .editable = {"goods_num", "goods_date", "goods_yxdate", "warehouse"},
        .picksFromCatalogue = true,
        .lineDates = true,
        .lineWarehouse = true,
    };

    // saveTransfer fills these columns by name, so a column renamed here must be renamed there
    // too. Both warehouses are marked required in this row; saveTransfer itself compares them only
    // when the destination is not empty. The warehouse of a line is the destination, as
    // addTransferLine writes it.
    k << DocumentKind{
        .kind = 10,
        .table = "new_allcate",
        .idColumn = "allcate_id",
        .lineKind = "10",
        .personColumn = "allcate_per",
        .fields = {number("allcate_id", {}, "调拨单号"),
                   required(stored("allcate_instr"), "调入仓库"),
                   required(stored("allcate_outstr"), "调出仓库"),
                   stored("allcate_date", Value::Date), stored("allcate_meno"),
                   stored("allcate_per", Value::Handler),
                   stored("allcate_examper", Value::Approver)},
        .listSql = listOf("allcate", {{"allcate_id", "调拨单号"},
                                      {"allcate_instr", "调入仓库"},
                                      {"allcate_outstr", "调出仓库"},
                                      {"allcate_date", "调拨日期"},
                                      {"allcate_kindnum", "货品种数"},
                                      {"allcate_sumnum", "货品数量"},
                                      {"allcate_money", "货品金额"},
                                      {"allcate_meno", "备注"},
                                      {"allcate_per", "调拨人"},
                                      {"allcate_examper", "审核人"},
                                      {"allcate_operator", "操作员"}}),
        .gridColumns = kGridDates,
        .itemColumns = titled(kItemDates),
    };

    // On these lines goods_sale is the new price and goods_share the old one, as addAdjustLine
    // writes them, so the difference is after minus before. 5 pieces going from 12 to 10 give je2
    // 50, je3 60 and je4 -10. The aliases are not those of adjustLines, where je1 is the amount
    // after and je2 the amount before; do not carry a column name from one query to the other.
    k << DocumentKind{
        .kind = 11,
        .table = "new_adjust",
        .idColumn = "adjust_id",
        .lineKind = "11",
        .personColumn = "adjust_per",
        .fields = {number("adjust_id", {}, "调价单号"), stored("adjust_date", Value::Date),
                   stored("adjust_examper", Value::Approver)},
        .listSql = listOf("adjust", {{"adjust_id", "调价单号"},
                                     {"adjust_kindnum", "货品种数"},
                                     {"adjust_sumnum", "货品数量"},
                                     {"adjust_qmoney", "调价前金额"},
                                     {"adjust_hmoney", "调价后金额"},
                                     {"adjust_cymoney", "调价差额"},
                                     {"adjust_date", "调价日期"},
                                     {"adjust_examper", "审核人"},
                                     {"adjust_operator", "操作员"}}),
        .gridColumns = "goods_sale, goods_num * goods_sale AS je2, goods_share, goods_num * "
                       "goods_share AS je3, goods_num * goods_sale - goods_num * goods_share AS "
                       "je4, goods_date, goods_yxdate, ",
        .itemColumns = titled({{"goods_sale", "调后价格"},
                               {"goods_num * goods_sale", "调后金额"},
                               {"goods_share", "调前价格"},
                               {"goods_num * goods_share", "调前金额"},
                               {"goods_num * (goods_sale - goods_share)", "差额"}}) +
                       titled(kItemDates),
    };

    // The list reads from nget, so its name cannot be derived from the table by dropping "new_",
    // as it can for the other kinds with a list. The remark edit has no column and is therefore
    // shown but not stored. The grid hides the cost, while the item list shows it through
    // kItemCost. There is a handler and a storekeeper but no approver.
    k << DocumentKind{
        .kind = 12,
        .table = "new_get",
        .idColumn = "get_id",
        .lineKind = "12",
        .personColumn = "get_per",
        .fields = {number("get_id", "t_get_id", "内耗品请领单号"),
                   // The name of the message ends in a blank.
                   required(combo("get_part", "t_get_part", "请领部门：", Value::Text,
                                  PickList::Departments),
                            "请领部门 "),
                   date("get_date", "t_get_date", "请领日期："),
                   combo("get_per", "t_get_per", "请 领 人：", Value::Handler, PickList::Employees),
                   combo("get_storeper", "t_get_storeper", "仓 管 员：", Value::Storekeeper,
                         PickList::Employees),
                   edit({}, "t_get_meno", "备注：")},
        // The department stands twice, under the same title.
        .listSql = listOf("nget", {{"get_id", "请领单号"},
                                   {"get_part", "请领部门"},
                                   {"get_date", "请领日期"},
                                   {"get_part", "请领部门"},
                                   {"get_kindnum", "货品种数"},
                                   {"get_sumnum", "货品数量"},
                                   {"get_money", "货品金额"},
                                   {"get_per", "请领人"},
                                   {"get_storeper", "仓管员"},
                                   {"get_operator", "操作员"}}),
        .gridColumns = kGridDates,
        .itemColumns = titled(kItemCost),
        .panel = "P_get",
        .heading = "内 耗 品 请 领 单",
        .caption = "内 耗 品 请 领 单",
        .amountLabel = "金额",
        .quantityTitle = "请领数量",
        .gridTitles = stockTitles,
        .gridHidden = {"goods_price", "je1"},
        .editable = {"goods_num"},
    };

    // The lines are of kind "3", so code looking for them must go by lineKind and not by .kind,
    // which would search for 13 and find none of them. No list statement or item columns are set
    // here; those of kind 3 belong to the same table. The flags lineDates and lineWarehouse are
    // set although goods_date and warehouse are not in `editable`: the flags and the editable
    // columns are separate settings. Control::OrderEdit and fromOrder occur in this row alone.
    k << DocumentKind{
        .kind = 13,
        .table = "new_instore",
        .idColumn = "instore_id",
        .lineKind = "3",
        .personColumn = "instore_per",
        .fields =
            QList<HeaderField>{
                number("instore_id", "t_cin_id", "入库单号"),
                // The order whose lines the receipt copied (the window hands it
                // over, not whatever the field holds at the save).
                {.column = "purchase_id",
                 .widget = "t_cin_cgid",
                 .caption = "采购单号：",
                 .control = Control::OrderEdit,
                 .required = "采购单号",
                 .check = 5},
                required(combo("instore_gustomer", "t_cin_gustomer", "客户名称：", Value::Text,
                               PickList::Guests),
                         "客户名称", 2),
                date("instore_date", "t_cin_date", "入库日期：")} +
            people("instore", {"t_cin_per", "t_cin_examper", "t_cin_storeper"},
                   {"经 手 人：", "审 核 人：", "仓 管 员："}) +
            QList<HeaderField>{
                required(combo("instore_way", "t_cin_way", "付款方式："), "付款方式", 4),
                required(edit("instore_invoice", "t_cin_invoice", "发 票 号："), "发票号", 1),
                required(edit("instore_smoney", "t_cin_smoney", "实付金额：", Value::Money),
                         "实付金额", 3),
                edit({}, "t_cin_dis", "折 扣 率："), fixed("instore_kind", "采购入库")},
        .gridColumns = kGridDates,
        .panel = "P_cinstore",
        .heading = "采 购 货 品 入 库",
        .caption = "采 购 入 库 单",
        .amountLabel = "入库金额",
        .quantityTitle = "采购数量",
        .gridTitles = stockTitles,
        .gridHidden = {"goods_price", "je1"},
        .editable = {"goods_num", "goods_yxdate"},
        .lineDates = true,
        .lineWarehouse = true,
        .fromOrder = true,
    };
    return k;
}

} // namespace

// Looks for the exact column name, case included, and gives the first match. Fields that are only
// shown have an empty column, so an empty name would find the first of those, in kind 5 the edit
// t_whs_money.
const HeaderField* DocumentKind::field(const QString& column) const {
    // The loop variable must stay a reference: the address returned is that of the element in
    // `fields`, and the address of a copy would be dead on return. The pointer lives as long as
    // this DocumentKind does.
    for (const HeaderField& f : fields)
        if (f.column == column)
            return &f;
    // A column can be in the list statement and still end here, as purchase_examper of kind 1
    // does, so the caller has to test the result.
    return nullptr;
}

// Goes by the value and not by idColumn. Each row above has one such field, and its column is the
// same as idColumn; a new row has to keep both in step.
const HeaderField* DocumentKind::numberField() const {
    for (const HeaderField& f : fields)
        if (f.value == Value::Number)
            return &f;
    return nullptr;
}

const QList<DocumentKind>& documentKinds() {
    // Built at the first call and kept to the end of the program, so pointers into the table stay
    // valid and can be held. The first call must not come from the initialiser of a global in
    // another source file: constants such as kItemDates are themselves set up at start-up, and the
    // order between source files is not fixed.
    static const QList<DocumentKind> kinds = buildKinds();
    return kinds;
}

// The pointer leads into the shared constant table, so the caller neither owns nor deletes it. The
// search goes by the kind number, since kind 1 stands at index 0.
const DocumentKind* documentKind(int kind) {
    for (const DocumentKind& k : documentKinds())
        if (k.kind == kind)
            return &k;
    // An unknown kind, such as 0 or 14, gives null and not a default row; test for it before using
    // the result.
    return nullptr;
}

} // namespace stockroom
