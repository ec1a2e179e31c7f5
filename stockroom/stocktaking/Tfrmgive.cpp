// Window "赠货管理": goods given away from stock, listed, searched and deleted.
#include "stockroom/stocktaking/Tfrmgive.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/after_save.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/share_class_ui.h"
#include "stockroom/master/master_widgets.h"
#include "stockroom/stocktaking/stocktaking.h"
#include "stockroom/stocktaking/stocktaking_widgets.h"

using namespace stockroom;

// Runs a dialog with two tables on one database connection: give_ lists the saved gifts, give_mx_
// the stock rows a gift can be taken from. Opening the window clears the fields, offers a number
// and loads both tables. Typing a code narrows the stock rows, and a double click or Enter copies
// the current row into pick_ and the fields. SpeedButton1Click then hands the fields, pick_ and
// offered_ to saveGift. Both members must keep in step with the fields, because saveGift compares
// the goods number with pick_ and the gift number with offered_.
Tfrmgive::Tfrmgive(TDataFrm& data, QWidget* parent) : QDialog(parent), data_(data) {
    setObjectName("frmgive");
    setWindowTitle(QStringLiteral("赠货管理"));
    resize(960, 620);

    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    ToolButton1 = ui::namedToolButton(bar, "ToolButton1", QStringLiteral("   浏览  "));
    ToolButton8 = ui::namedToolButton(bar, "ToolButton8", QStringLiteral("查询"));
    ToolButton3 = ui::namedToolButton(bar, "ToolButton3", QStringLiteral("删除"));
    ToolButton5 = ui::namedToolButton(bar, "ToolButton5", QStringLiteral("退出"));

    give_ = new db::DataSet(data_.ADOConnection1(), QStringLiteral("ado_give"), this);
    give_mx_ = new db::DataSet(data_.ADOConnection1(), QStringLiteral("give_mx"), this);
    // Every stock row to pick from: read a batch at a time, each row told
    // apart by its goods, warehouse and dates.
    give_mx_->setBatches(200, QStringLiteral("store_warehouse, store_date, store_yxdate"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    ui::bindGrid(DBGrid1, give_,
                 {{"give_id", "流水号"},
                  {"give_name", "赠货对象"},
                  {"goods_name", "货品名称"},
                  {"goods_id", "货品编号"},
                  {"goods_code", "货品代码"},
                  {"goods_stand", "规格"},
                  {"goods_brand", "品牌"},
                  {"goods_num", "数量"},
                  {"goods_unit", "单位"},
                  {"goods_date", "赠货日期"},
                  {"goods_oper", "操作员"}});
    DBGrid2 = new QTableView(this);
    DBGrid2->setObjectName("DBGrid2");
    ui::bindGrid(DBGrid2, give_mx_,
                 {{"store_id", "货品编号"},
                  {"store_code", "货品代码"},
                  {"store_name", "货品名称"},
                  {"store_num", "库存数量"},
                  {"store_unit", "单位"},
                  {"store_warehouse", "仓库"},
                  {"store_date", "生产日期"},
                  {"store_yxdate", "有效期至"},
                  {"store_kind", "种类"},
                  {"store_brand", "品牌"},
                  {"store_stand", "规格"},
                  {"store_place", "产地"}});
    connect(DBGrid2, &QTableView::doubleClicked, this, &Tfrmgive::DBGrid2DblClick);

    LabeledEdit1 = mw::edit(this, "LabeledEdit1");
    LabeledEdit2 = mw::edit(this, "LabeledEdit2");
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    LabeledEdit3 = mw::edit(this, "LabeledEdit3");
    LabeledEdit4 = mw::edit(this, "LabeledEdit4");
    LabeledEdit5 = mw::edit(this, "LabeledEdit5");
    LabeledEdit6 = mw::edit(this, "LabeledEdit6");
    SpeedButton1 = mw::button(this, "SpeedButton1", QStringLiteral("赠货"));
    SpeedButton2 = mw::button(this, "SpeedButton2", QStringLiteral("取消"));
    auto* g = new QGridLayout;
    const QList<QPair<QWidget*, QString>> fields = {
        {LabeledEdit1, QStringLiteral("流 水 号")},    {LabeledEdit2, QStringLiteral("赠货对象")},
        {DateTimePicker1, QStringLiteral("赠货日期")}, {LabeledEdit3, QStringLiteral("货品代码")},
        {LabeledEdit4, QStringLiteral("货品编号")},    {LabeledEdit5, QStringLiteral("货品名称")},
        {LabeledEdit6, QStringLiteral("赠货数量")}};
    for (int i = 0; i < fields.size(); ++i) {
        g->addWidget(mw::label(this, fields[i].second, fields[i].first), 0, i);
        g->addWidget(fields[i].first, 1, i);
    }
    // Seven fields take columns 0 to 6, so the two buttons land in columns 7 and 8 of the field
    // row.
    g->addWidget(SpeedButton1, 1, int(fields.size()));
    g->addWidget(SpeedButton2, 1, int(fields.size()) + 1);
    // The filter sees keys before the line edit does, so Up, Down and Enter can drive the stock
    // table while the focus stays in the code field.
    LabeledEdit3->installEventFilter(this);

    auto* v = new QVBoxLayout(this);
    v->addWidget(bar);
    v->addWidget(DBGrid1, 1);
    v->addLayout(g);
    v->addWidget(DBGrid2, 1);

    connect(ToolButton1, &QToolButton::clicked, this, &Tfrmgive::ToolButton1Click);
    connect(ToolButton8, &QToolButton::clicked, this, &Tfrmgive::ToolButton8Click);
    connect(ToolButton3, &QToolButton::clicked, this, &Tfrmgive::ToolButton3Click);
    connect(ToolButton5, &QToolButton::clicked, this, &QDialog::close);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrmgive::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrmgive::SpeedButton2Click);
    // textChanged also fires on setText and clear, not just on typing. Code that fills this field
    // without wanting a new stock query has to block its signals.
    connect(LabeledEdit3, &QLineEdit::textChanged, this, &Tfrmgive::LabeledEdit3Change);
}

void Tfrmgive::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (opening_.opens())
        FormShow();
}

// The guard is given the hide event itself, so that the next showEvent can tell a new opening from
// a restored window.
void Tfrmgive::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    opening_.closes(e);
}

// clearEntries has to come first: it empties the number field too, and would wipe the number that
// offerNumber puts there.
void Tfrmgive::FormShow() {
    data_.curkind = 77;
    clearEntries();
    offerNumber();
    ToolButton1Click();
}

// The blocker keeps the clearing of the code field from starting a stock query, so the stock table
// keeps its rows. The fresh GiftPick has an empty id and is not valid(), so saveGift answers
// NoGoods until a row is picked again.
void Tfrmgive::clearEntries() {
    const QSignalBlocker b(LabeledEdit3);
    clearform(this);
    pick_ = GiftPick{};
}

// The number is looked at here and taken from the counter in saveGift, so two workstations can be
// offered the same one and the saved number may differ from the one displayed. When the counter
// can't be read the field stays blank, which saveGift treats like an untouched offer.
void Tfrmgive::offerNumber() {
    try {
        offered_ = peekvouid(data_.ADOConnection1(), 77);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        offered_.clear();
    }
    LabeledEdit1->setText(offered_);
}

// The empty code asks for all stock rows, whatever the code field holds. Both queries share one
// try, so if the gift list fails the stock table is not reloaded.
void Tfrmgive::ToolButton1Click() {
    try {
        give_->reopen(giftListSql());
        db::Params p;
        give_mx_->reopen(giftStockSql(QString(), &p), p);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

void Tfrmgive::LabeledEdit3Change() {
    db::Params p;
    const QString sql = giftStockSql(LabeledEdit3->text(), &p);
    try {
        give_mx_->reopen(sql, p);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

bool Tfrmgive::eventFilter(QObject* o, QEvent* e) {
    if (o == LabeledEdit3 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int row = give_mx_->currentRow();
        // Below the rows read so far: the next batch first.
        if (k->key() == Qt::Key_Down && row + 1 >= give_mx_->rowCount() && give_mx_->canFetchMore())
            give_mx_->tryFetchMore();
        // With 200 rows read and row 199 current, 200 >= 200 asks for the next batch; if it brings
        // rows, 200 is below the new count and the selection moves there. With no current row
        // (-1), Down selects row 0. At the very end the key falls through to the dialog.
        if (k->key() == Qt::Key_Down && row + 1 < give_mx_->rowCount()) {
            give_mx_->setCurrentRow(row + 1);
            return true;
        }
        if (k->key() == Qt::Key_Up && row > 0) {
            give_mx_->setCurrentRow(row - 1);
            return true;
        }
        // Consumed here, because an Enter that travels on to a QDialog can press its default
        // button.
        if (mw::isEnter(k)) {
            DBGrid2DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Tfrmgive::DBGrid2DblClick() {
    if (give_mx_->isEmpty() || give_mx_->currentRow() < 0)
        return;
    // The whole row is kept, not just the fields on display: price, warehouse and the two dates
    // are needed for the stock line and have no field of their own.
    pick_ = GiftPick::fromStoreRow(give_mx_->currentMap());
    LabeledEdit4->setText(pick_.id);
    LabeledEdit5->setText(pick_.name);
    {
        // The code is the picked row's; the stock list keeps its rows.
        const QSignalBlocker b(LabeledEdit3);
        LabeledEdit3->setText(pick_.code);
    }
    LabeledEdit6->setFocus();
}

// Gathers the entry and leaves the checking to saveGift; this slot turns the outcome into a
// message and, after a save, prepares the next entry.
void Tfrmgive::SpeedButton1Click() {
    GiftEntry e;
    e.number = LabeledEdit1->text();
    e.offered = offered_;
    e.recipient = LabeledEdit2->text();
    e.goodsId = LabeledEdit4->text();
    e.code = LabeledEdit3->text();
    e.name = LabeledEdit5->text();
    e.quantity = LabeledEdit6->text();
    e.operatorName = data_.curuser;
    e.date = DateTimePicker1->date();
    e.pick = pick_;
    GiftOutcome o;
    try {
        o = saveGift(data_.ADOConnection1(), e);
    } catch (const db::DbError& err) {
        ui::showDbError(err, QString::fromUtf8("Velatra美容院管理系统"),
                        QStringLiteral("记录已经存在不能重复添加！"), this);
        return;
    }
    // Each result except Saved returns from the switch before clearEntries, so the typed fields
    // and the pick stay for correction and another try.
    switch (o.result) {
    case GiftResult::BadQuantity:
        showmsg(2, QStringLiteral("数量非法！"));
        return;
    case GiftResult::NoRecipient:
        showmsg(5, QStringLiteral("赠货对象"));
        return;
    case GiftResult::NoGoods:
        showmsg(5, QStringLiteral("货品信息"));
        return;
    case GiftResult::NoCounter:
        showmsg(1, kNoCounterText);
        return;
    case GiftResult::Duplicate:
        showmsg(1, QStringLiteral("记录已经存在不能重复添加！"));
        return;
    case GiftResult::Saved:
        break;
    }
    clearEntries();
    // What cannot follow the gift now is told as following one that stands, in one box; the
    // saved number is not offered again.
    ui::AfterSave after(QStringLiteral("赠送单 %1 ").arg(o.number), this);
    // Both are emptied before the next number is read: should peekvouid throw, the blank field
    // still lets saveGift draw a number by itself.
    offered_.clear();
    LabeledEdit1->clear();
    after.run(QStringLiteral("取得下一张单据的编号"), [this] {
        offered_ = peekvouid(data_.ADOConnection1(), 77);
        LabeledEdit1->setText(offered_);
    });
    // If the next number could not be read, the refresh is not tried but reported as skipped.
    if (after.anyFailed()) {
        after.skipped(QStringLiteral("刷新列表"));
        return;
    }
    after.run(QStringLiteral("刷新列表"), [&] {
        give_->refresh();
        // Located by the number in the outcome, since saveGift may have drawn another one than the
        // field displayed.
        give_->locate(QStringLiteral("give_id"), o.number);
        // The saved gift has changed the stock, and the quantity in these rows is the upper bound
        // for the next gift picked from them.
        give_mx_->refresh();
    });
}

// The number survives a cancel. offered_ is not touched by clearEntries, so an offered number
// still counts as offered and a typed one as typed.
void Tfrmgive::SpeedButton2Click() {
    const QString number = LabeledEdit1->text();
    clearEntries();
    LabeledEdit1->setText(number);
}

// The entry fields serve as search conditions. The date picker holds a date at all times, so a
// search covers one day, and a number standing in LabeledEdit1, the offered one included, narrows
// it to that gift.
void Tfrmgive::ToolButton8Click() {
    db::Params p;
    const QString sql =
        giftSearchSql(DateTimePicker1->date(), LabeledEdit1->text(), LabeledEdit2->text(),
                      LabeledEdit3->text(), LabeledEdit4->text(), LabeledEdit5->text(), &p);
    try {
        give_->reopen(sql, p);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

void Tfrmgive::ToolButton3Click() {
    if (give_->isEmpty() || give_->currentRow() < 0)
        return;
    // Read before the question is asked, so the number confirmed is the number deleted.
    const QString number = give_->text("give_id");
    if (showmsg(4, number) != 1)
        return;
    try {
        deleteGift(data_.ADOConnection1(), number);
        // The row index is remembered across the refresh. Deleting the last of five rows gives
        // min(4, 3) = 3, the new last row; deleting the first keeps row 0, now the next gift.
        const int row = give_->currentRow();
        give_->refresh();
        give_->setCurrentRow(std::min(row, give_->rowCount() - 1));
        give_mx_->refresh();
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}
