// Window "批发退货": takes goods back against a wholesale (kind 6) and re-issues what is left as
// "…新".
#include "stockroom/documents/TFrmpreject.h"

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
// Both grids take their columns from these tables by field name. In this one, goods_share is the
// price the goods were sold at.
const QList<GridColumn> kWholesaleColumns{
    {"goods_id", "货品编号", 80}, {"goods_name", "货品名称", 120}, {"goods_kind", "种类"},
    {"goods_brand", "品牌"},      {"goods_stand", "规格"},         {"goods_num", "批发数量"},
    {"goods_unit", "单位"},       {"goods_share", "批发价格"},     {"goods_je", "批发金额"},
    {"goods_place", "产地"},      {"warehouse", "仓库"},           {"goods_date", "生产日期"},
    {"goods_yxdate", "有效期至"}, {"goods_code", "货品代码"}};
// The same field means something else here: goods_share is now the price paid back, and the
// original wholesale price moves to goods_sale. Check which grid a line belongs to before reading
// its price.
const QList<GridColumn> kReturnColumns{
    {"goods_id", "货品编码", 80}, {"goods_name", "货品名称", 120},
    {"goods_kind", "种类"},       {"goods_brand", "品牌"},
    {"goods_stand", "规格"},      {"goods_num", "退货数量"},
    {"goods_unit", "单位"},       {"goods_share", "退货价格"},
    {"goods_je2", "退货金额"},    {"goods_sale", "批发价格"},
    {"je1", "批发金额"},          {"goods_place", "产地"},
    {"warehouse", "仓库"},        {"goods_date", "生产日期"},
    {"goods_yxdate", "有效期至"}, {"goods_code", "货品代码"}};

// The wholesale's read-only fields: (object name, caption, view column).
const std::tuple<const char*, const char*, const char*> kWholesaleFields[] = {
    {"t_wh_vou", "发  票  号", "wholesale_invoice"},
    {"t_wh_way", "付 款 方式", "wholesale_way"},
    {"t_wh_kh", "客户名称", "wholesale_gustomer"},
    {"t_wh_date", "批发日期", "wholesale_date"},
    {"t_wh_num", "货品总数量", "wholesale_sumnum"},
    {"t_wh_zje", "批发总金额", "wholesale_ymoney"},
    {"t_wh_ssje", "实收金额", "wholesale_smoney"},
    {"t_wh_zkl", "折 扣 率", "wholesale_discount"},
    {"t_wh_per", "经  办  人", "wholesale_per"},
    {"t_wh_examper", "审  批  人", "wholesale_examper"},
    {"t_wh_storeper", "仓 管 员", "wholesale_storeper"}};
// The view columns from the table above that showSource formats with valueText. A column missing
// from this list is shown as its trimmed text, so a new numeric field needs an entry in both
// tables.
const char* const kNumbers[] = {"wholesale_sumnum", "wholesale_ymoney", "wholesale_smoney",
                                "wholesale_discount"};

} // namespace

// The member pointers have no value until this body assigns them, so each field must be made
// before layOut or setHeaderFields receives it.
TFrmpreject::TFrmpreject(TDataFrm& data, QWidget* parent) : ReturnWindow(data, 6, parent) {
    setObjectName("Frmpreject");
    setWindowTitle(QStringLiteral("批发退货"));
    resize(900, 660);
    build(kWholesaleColumns, kReturnColumns);
    QList<Labeled> wholesaleFields;
    // These boxes get no member pointer. showSource finds them again by object name from the same
    // table, so a name must stay unique within the window.
    for (const auto& [name, caption, column] : kWholesaleFields) {
        Q_UNUSED(column);
        wholesaleFields.append({QString::fromUtf8(caption), makeEdit(this, name, true)});
    }
    // The return price, typed for each line next to the quantity in ttt; addLine reads both.
    tttt = makeEdit(this, "tttt", false);
    t_pre_vou = makeEdit(this, "t_pre_vou", false);
    returnDate = makeDateBox(this, "t_pre_date");
    returnDate->setReadOnly(false); // typed dates are checked at save
    t_pre_way = makeCombo(this, "t_pre_way");
    t_pre_per = makeCombo(this, "t_pre_per");
    t_pre_storeper = makeCombo(this, "t_pre_storeper");
    t_pre_examper = makeEdit(this, "t_pre_examper", false);
    t_pre_kind = makeEdit(this, "t_pre_kind", true);
    t_pre_num = makeEdit(this, "t_pre_num", true);
    t_pre_je = makeEdit(this, "t_pre_je", true);
    // Left editable, unlike the other totals: showTotals proposes the full amount and the user may
    // type a different one, which save then passes on. A later showTotals overwrites what was
    // typed.
    t_pre_smoney = makeEdit(this, "t_pre_smoney", false);
    t_pre_zkl = makeEdit(this, "t_pre_zkl", true);
    layOut(QStringLiteral("批发单号"), QStringLiteral("选择批发单"), wholesaleFields,
           {{QStringLiteral("退货数量："), ttt}, {QStringLiteral("退货价格："), tttt}},
           {{QStringLiteral("退货单号"), L_number},
            {QStringLiteral("发 票 号"), t_pre_vou},
            {QStringLiteral("退货日期"), returnDate},
            {QStringLiteral("付款方式"), t_pre_way},
            {QStringLiteral("经 办 人"), t_pre_per},
            {QStringLiteral("库 管 员"), t_pre_storeper},
            {QStringLiteral("审 批 人"), t_pre_examper},
            {QStringLiteral("退货种数"), t_pre_kind},
            {QStringLiteral("退货数量"), t_pre_num},
            {QStringLiteral("应退金额"), t_pre_je},
            {QStringLiteral("实退金额"), t_pre_smoney},
            {QStringLiteral("折 扣 率"), t_pre_zkl}});
    // Only fields the user fills in are listed. The kinds, quantity, amount due and discount are
    // left out because showTotals derives them again from the lines.
    setHeaderFields(
        {t_pre_vou, returnDate, t_pre_way, t_pre_per, t_pre_storeper, t_pre_examper, t_pre_smoney});
}

// The lists are read here and not in the constructor. No database error is caught here, so one
// raised by these reads goes to the caller.
void TFrmpreject::opened() {
    db::Db& db = data_.ADOConnection1();
    setComboItems(t_pre_way, paymentNames(db));
    // The handler and storekeeper are picked from the employees, as in the
    // entry window.
    const QStringList people = employeeNames(db);
    // One read of the employees serves both boxes. The approver is a plain text box and gets no
    // list.
    setComboItems(t_pre_per, people);
    setComboItems(t_pre_storeper, people);
}

ReturnSource TFrmpreject::lookup(db::Db& db, const QString& number) {
    return wholesaleReturnSource(db, number);
}

// The header map is keyed by view column. The constructor made one box for each row of
// kWholesaleFields, which is why the result of findChild is used without a null test.
void TFrmpreject::showSource(const QVariantMap& h) {
    for (const auto& [name, caption, column] : kWholesaleFields) {
        Q_UNUSED(caption);
        bool number = false;
        // Wrapping both sides in QLatin1String compares the characters; comparing the bare
        // pointers would compare addresses. For example, wholesale_sumnum matches and goes through
        // valueText, while wholesale_per matches nothing and is only trimmed.
        for (const char* n : kNumbers)
            number = number || QLatin1String(n) == QLatin1String(column);
        findChild<QLineEdit*>(name)->setText(number ? valueText(h.value(column))
                                                    : h.value(column).toString().trimmed());
    }
}

// Quantity and price are handed over as typed, with no parsing here; the outcome goes back to the
// base window.
LineOutcome TFrmpreject::addLine(db::Db& db, const LineNumber& number,
                                 const QVariantMap& sourceLine) {
    return addWholesaleReturnLine(db, number, sourceLine, ttt->text(), tttt->text());
}

void TFrmpreject::showTotals(const ReturnTotals& t) {
    // The currency signs make this text unfit for reading back as a number, so save takes the
    // plain amount from t_pre_smoney instead.
    t_pre_je->setText(QStringLiteral("￥ ") + totalText(t.amount) + QStringLiteral(" 元"));
    t_pre_num->setText(totalText(t.quantity));
    t_pre_kind->setText(QString::number(t.lines));
    t_pre_smoney->setText(totalText(t.amount));
    // A fixed 1, not worked out from the amounts; save does not pass it on.
    t_pre_zkl->setText(QStringLiteral("1"));
}

// These are the five boxes showTotals writes. A total added there must be added here too, or its
// old value stays on screen.
void TFrmpreject::clearTotals() {
    for (QLineEdit* e : {t_pre_kind, t_pre_num, t_pre_je, t_pre_smoney, t_pre_zkl})
        e->clear();
}

// The values are matched by position and many are plain strings, so two swapped ones would still
// compile. The date goes as typed text, because its check belongs to the save.
DocumentSave TFrmpreject::save(db::Db& db) {
    return saveWholesaleReturn(
        db, {held(), t_id->text(), t_pre_vou->text(), t_pre_way->currentText(),
             t_pre_smoney->text(), returnDate->text(), t_pre_per->currentText(),
             t_pre_examper->text(), t_pre_storeper->currentText(), data_.curuser});
}
