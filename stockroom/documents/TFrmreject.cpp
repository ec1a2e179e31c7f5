// Window "采购退货": returns goods against an approved purchase order (kind 2) and re-issues what
// is left as "…新".
#include "stockroom/documents/TFrmreject.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "stockroom/app/TDataFrm.h"
#include "stockroom/documents/stock_documents.h"

using namespace stockroom;

namespace {
// The order's lines and the return's lines use the same fields in the same order; only some titles
// differ.
const QList<GridColumn> kRejectOrderColumns{
    {"goods_id", "货品编号", 80},    {"goods_code", "货品代号", 80},
    {"goods_name", "货品名称", 120}, {"goods_kind", "种类"},
    {"goods_brand", "品牌"},         {"goods_stand", "规格"},
    {"goods_unit", "单位"},          {"goods_num", "数量"},
    {"goods_price", "进价"},         {"je", "金额"},
    {"goods_place", "产地"},         {"warehouse", "预入仓库"}};
// goods_price has the same title in both grids: this window has no price entry, so the user gives
// only a quantity for each line.
const QList<GridColumn> kRejectReturnColumns{
    {"goods_id", "货品编码", 80},    {"goods_code", "货品代码", 80},
    {"goods_name", "货品名称", 120}, {"goods_kind", "种类"},
    {"goods_brand", "品牌"},         {"goods_stand", "规格"},
    {"goods_unit", "单位"},          {"goods_num", "数量"},
    {"goods_price", "进价"},         {"je", "金额"},
    {"goods_place", "产地"},         {"warehouse", "预入仓库"}};

// The order's read-only fields: (object name, caption, view column).
const std::tuple<const char*, const char*, const char*> kOrderFields[] = {
    {"t_gys", "供应商名称", "purchase_gustomer"},  {"t_date", "采购日期", "purchase_date"},
    {"t_kind", "采购种数", "purchase_kindnum"},    {"t_num", "采购数量", "purchase_sumnum"},
    {"t_je", "采购金额", "purchase_money"},        {"t_per", "经办人", "purchase_per"},
    {"t_oper", "操作员", "purchase_operator"},     {"t_yn", "是否审批", "purchase_yon"},
    {"t_yndate", "审批日期", "purchase_examdate"}, {"t_examper", "审批人", "purchase_examper"}};

// Makes a read-only box, used both for the order's fields and for the return's totals.
QLineEdit* shown(QWidget* parent, const char* name) {
    return makeEdit(parent, name, true);
}
} // namespace

// The base window is told kind 2 and drives the overrides below: lookup finds the order,
// showSource displays it, addLine returns one line, and save writes the document.
TFrmreject::TFrmreject(TDataFrm& data, QWidget* parent) : ReturnWindow(data, 2, parent) {
    setObjectName("Frmreject");
    setWindowTitle(QStringLiteral("采购退货"));
    resize(900, 660);
    progressMax = 200;
    build(kRejectOrderColumns, kRejectReturnColumns);
    QList<Labeled> orderFields;
    // The table supplies name and caption here and the view column in showSource, so one row
    // describes a field completely.
    for (const auto& [name, caption, column] : kOrderFields) {
        Q_UNUSED(column);
        orderFields.append({QString::fromUtf8(caption), shown(this, name)});
    }
    t_re_vou = makeEdit(this, "t_re_vou", false);
    returnDate = makeDateBox(this, "t_re_date");
    returnDate->setReadOnly(false); // typed dates are checked at save
    t_re_per = makeCombo(this, "t_re_per");
    t_re_examper = makeCombo(this, "t_re_examper");
    t_re_storeper = makeCombo(this, "t_re_storeper");
    t_re_kind = shown(this, "t_re_kind");
    t_re_num = shown(this, "t_re_num");
    t_re_je = shown(this, "t_re_je");
    // The single entry field is the quantity; the wholesale return has a price beside it.
    layOut(QStringLiteral("采购单号"), QStringLiteral("选择采购单"), orderFields,
           {{QStringLiteral("退货数量："), ttt}},
           {{QStringLiteral("退货单号"), L_number},
            {QStringLiteral("发 票 号"), t_re_vou},
            {QStringLiteral("退货日期"), returnDate},
            {QStringLiteral("经 办 人"), t_re_per},
            {QStringLiteral("审 批 人"), t_re_examper},
            {QStringLiteral("库 管 员"), t_re_storeper},
            {QStringLiteral("退货种数"), t_re_kind},
            {QStringLiteral("退货数量"), t_re_num},
            {QStringLiteral("退货金额"), t_re_je}});
    // A click on an order line proposes its whole quantity.
    connect(grid_source, &QTableView::clicked, this, [this](const QModelIndex& idx) {
        // The grid row is used directly as an index into sourceLines, so both must keep the same
        // order; the size test covers a row the list does not have. Clicking a line of 12 puts 12
        // into ttt, replacing anything typed there, and the user can lower it before adding the
        // line.
        if (idx.isValid() && idx.row() < sourceLines().size())
            ttt->setText(valueText(sourceLines()[idx.row()].value("goods_num")));
    });
    // The three totals are left out because they follow from the lines. The fields listed are the
    // ones save reads back, besides the order number.
    setHeaderFields({t_re_vou, returnDate, t_re_per, t_re_examper, t_re_storeper});
}

ReturnSource TFrmreject::lookup(db::Db& db, const QString& number) {
    return purchaseReturnSource(db, number);
}

// Each value takes one of three forms: money with currency signs, a number through valueText, or
// trimmed text.
void TFrmreject::showSource(const QVariantMap& h) {
    for (const auto& [name, caption, column] : kOrderFields) {
        Q_UNUSED(caption);
        // This is the default form, replaced below for money and for columns ending in "num". Of
        // the present columns, purchase_kindnum and purchase_sumnum match that ending; a new
        // column with the same ending would be treated as a number too.
        QString v = h.value(column).toString().trimmed();
        if (QLatin1String(column) == QLatin1String("purchase_money"))
            v = QStringLiteral("￥ ") + valueText(h.value(column)) + QStringLiteral(" 元");
        else if (QString(column).endsWith("num"))
            v = valueText(h.value(column));
        // The box exists because the constructor made one for each row of this table; a name
        // changed in only one place would give a null pointer here.
        findChild<QLineEdit*>(name)->setText(v);
    }
}

// Only the quantity text is passed, unparsed; the order line itself goes along as the source of
// everything else.
LineOutcome TFrmreject::addLine(db::Db& db, const LineNumber& number,
                                const QVariantMap& sourceLine) {
    return addPurchaseReturnLine(db, number, sourceLine, ttt->text());
}

// These boxes are for display only: save reads none of them, so the currency signs do no harm.
void TFrmreject::showTotals(const ReturnTotals& t) {
    t_re_je->setText(QStringLiteral("￥ ") + totalText(t.amount) + QStringLiteral(" 元"));
    t_re_num->setText(totalText(t.quantity));
    t_re_kind->setText(QString::number(t.lines));
}

// Must cover the same three boxes as showTotals, or a figure from an earlier return would remain.
void TFrmreject::clearTotals() {
    for (QLineEdit* e : {t_re_kind, t_re_num, t_re_je})
        e->clear();
}

// The values are matched by position: handler, approver and storekeeper are all strings, so a swap
// would compile and store the wrong person. The user logged in is recorded last.
DocumentSave TFrmreject::save(db::Db& db) {
    return savePurchaseReturn(db, {held(), t_id->text(), t_re_vou->text(), returnDate->text(),
                                   t_re_per->currentText(), t_re_examper->currentText(),
                                   t_re_storeper->currentText(), data_.curuser});
}
