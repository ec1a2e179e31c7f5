// Window "在途采购单浏览" / "预计到货采购单浏览": lists the open purchase orders, their lines, and
// starts the receipt of one.
#include "stockroom/documents/TFrmztcg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/documents/document_window_ui.h"

using namespace stockroom;

namespace {
// The order matters: the constructor sets the widths of the first four columns by position.
const QList<db::Field> kOpenOrderColumns{
    {"purchase_id", "采购单号"},       {"purchase_gustomer", "供应商"},
    {"purchase_date", "采购日期"},     {"purchase_ydate", "预计交货日期"},
    {"purchase_kindnum", "采购种数"},  {"purchase_sumnum", "采购数量"},
    {"purchase_money", "采购金额"},    {"purchase_per", "经办人"},
    {"purchase_yon", "是否审批"},      {"purchase_examper", "审批人"},
    {"purchase_examdate", "审批日期"}, {"purchase_operator", "操作员"}};
// The names must match the columns selected in DBGrid1CellClick, including the computed je1.
const QList<GridColumn> kOpenLineColumns{
    {"goods_id", "货品编号"},    {"goods_code", "货品代码"},   {"goods_name", "货品名称"},
    {"goods_kind", "种类", 60},  {"goods_brand", "品牌", 70},  {"goods_unit", "单位", 40},
    {"goods_stand", "规格", 70}, {"goods_num", "数量", 70},    {"goods_price", "进价", 70},
    {"je1", "金额", 70},         {"goods_place", "产地", 100}, {"warehouse", "预入仓库", 80}};
} // namespace

// The upper grid is bound to the data module's own dataset, here and only if that dataset exists
// by now. The lower grid has no dataset behind it and is filled with rows by hand, so each handler
// that changes what is shown must refill or empty it.
TFrmztcg::TFrmztcg(TDataFrm& data, QWidget* parent) : QDialog(parent), data_(data) {
    setObjectName("Frmztcg");
    setWindowTitle(QStringLiteral("在途采购单浏览"));
    resize(800, 600);
    auto* root = new QVBoxLayout(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setToolTip(QStringLiteral("总单"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (data_.ztcg_ado)
        ui::bindGrid(DBGrid1, data_.ztcg_ado, kOpenOrderColumns);
    // Zero means leave the column as bindGrid made it: columns 0, 2 and 3 become 100, 70 and 80
    // wide, while the supplier column is skipped, since a width of 0 would make it vanish.
    const int widths[] = {100, 0, 70, 80};
    for (int i = 0; i < 4; ++i)
        if (widths[i] > 0)
            DBGrid1->setColumnWidth(i, widths[i]);
    connect(DBGrid1, &QTableView::clicked, this, &TFrmztcg::DBGrid1CellClick);
    root->addWidget(DBGrid1, 1);
    DBGrid2 = makeRowsGrid(this, "DBGrid2", kOpenLineColumns);
    DBGrid2->setToolTip(QStringLiteral("明细"));
    root->addWidget(DBGrid2, 1);
    auto* buttons = new QHBoxLayout;
    auto* B_in = new QPushButton(QStringLiteral("  入库  "), this);
    B_in->setObjectName("B_in");
    auto* B_close = new QPushButton(QStringLiteral("退出"), this);
    B_close->setObjectName("B_close");
    buttons->addStretch();
    for (QPushButton* b : {B_in, B_close}) {
        // Keeps Return from pressing a button, which could start a receipt unasked.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    connect(B_in, &QPushButton::clicked, this, &TFrmztcg::B_inClick);
    connect(B_close, &QPushButton::clicked, this, &TFrmztcg::B_closeClick);
}

// Only a show that opening_ counts as a new opening empties the lines grid; any other show leaves
// the lines as they were. The orders dataset is not opened here, so it has to be opened elsewhere
// for the list to have rows.
void TFrmztcg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    shown_ = true;
    if (opening_.opens())
        fillRowsGrid(DBGrid2, kOpenLineColumns, {});
}

// A hide that opening_ does not count as the end of the opening changes nothing here: the dataset
// stays open and the lines stay in place.
void TFrmztcg::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (!opening_.closes(e))
        return;
    shown_ = false;
    // Once the dataset is closed, the click and receipt handlers return at their isOpen check.
    if (data_.ztcg_ado)
        data_.ztcg_ado->close();
    fillRowsGrid(DBGrid2, kOpenLineColumns, {});
}

// The order is taken from the dataset's current row, not from the clicked index, so the grid and
// the dataset's cursor must move together. With no dataset, a closed or empty one, or a cursor
// past the end, the click does nothing.
void TFrmztcg::DBGrid1CellClick() {
    db::DataSet* ds = data_.ztcg_ado;
    if (!ds || !ds->isOpen() || ds->isEmpty() || ds->atEnd())
        return;
    try {
        // The amount is worked out by the database for each line: 3 pieces at 12.50 give a je1 of
        // 37.50, and a null quantity or price gives a null amount. Sorting by id keeps the lines
        // in the same order at each click.
        const auto lines = data_.ADOConnection1().select(
            QStringLiteral("SELECT goods_id, goods_code, goods_name, goods_kind, goods_brand, "
                           "goods_unit, goods_stand, goods_num, goods_price, goods_num * "
                           "goods_price AS je1, goods_place, warehouse FROM new_goods WHERE "
                           "voucher_kind = '1' AND voucher_id = :id ORDER BY id"),
            {{"id", ds->text("purchase_id")}});
        // Reached only when the query succeeded; after a database error the grid still holds the
        // lines it had before the click.
        fillRowsGrid(DBGrid2, kOpenLineColumns, lines);
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
    }
}

// Needs a current order, under the same checks as the click handler. The command carries only the
// window name and the kind, not the order number, and the dataset's cursor is left on the chosen
// order.
void TFrmztcg::B_inClick() {
    db::DataSet* ds = data_.ztcg_ado;
    if (!ds || !ds->isOpen() || ds->isEmpty() || ds->atEnd())
        return;
    // The purchase receipt's command (kind 13), through the rights gate.
    runWindowCommand(QStringLiteral("TFrmvou"), 13, this);
}

// Closing hides the dialog, so the dataset and the lines are cleared in hideEvent, not here.
void TFrmztcg::B_closeClick() {
    close();
}
