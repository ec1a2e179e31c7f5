// Window "库存盘点管理": the saved stocktakings, their lines, delete and adoption as stock base.
#include "stockroom/stocktaking/TFrmpdcx.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/print/grid_print_ui.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/documents/share_class_ui.h"
#include "stockroom/master/master_widgets.h"
#include "stockroom/stocktaking/stocktaking.h"
#include "stockroom/stocktaking/stocktaking_widgets.h"

using namespace stockroom;

// Manages the saved stocktakings with two datasets: pd_ holds the list in the upper grid, pdmx_
// the lines of one of them in the lower grid. Opening the window, refreshing, deleting and
// adopting all load the full list through pdref, while the query panel replaces it with a filtered
// one. The lines follow a click in the list and not a mere change of the current row, so the
// stocktaking shown below can differ from the current one above. Deleting and adopting take their
// number from currentNumber, printing takes the lines loaded in pdmx_.
TFrmpdcx::TFrmpdcx(TDataFrm& data, QWidget* parent) : QDialog(parent), data_(data) {
    setObjectName("Frmpdcx");
    setWindowTitle(QStringLiteral("库存盘点管理"));
    resize(960, 620);

    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    tb_query = ui::namedToolButton(bar, "tb_query", QStringLiteral("   查询   "));
    tb_refresh = ui::namedToolButton(bar, "tb_refresh", QStringLiteral("刷新"));
    tb_delete = ui::namedToolButton(bar, "tb_delete", QStringLiteral("删除"));
    tb_adjust = ui::namedToolButton(bar, "tb_adjust", QStringLiteral("调整为库存"));
    tb_print = ui::namedToolButton(bar, "tb_print", QStringLiteral("打印"));
    tb_close = ui::namedToolButton(bar, "tb_close", QStringLiteral("关闭"));

    Panel1 = new QGroupBox(this);
    Panel1->setObjectName("Panel1");
    auto* q = new QHBoxLayout(Panel1);
    Edit1 = mw::edit(Panel1, "Edit1");
    DateTimePicker1 = new QDateEdit(Panel1);
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker2 = new QDateEdit(Panel1);
    DateTimePicker2->setObjectName("DateTimePicker2");
    DateTimePicker2->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker2->setCalendarPopup(true);
    BitBtn1 = mw::button(Panel1, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = mw::button(Panel1, "BitBtn2", QStringLiteral("取消"));
    q->addWidget(mw::label(Panel1, QStringLiteral("盘点编号："), Edit1));
    q->addWidget(Edit1);
    q->addWidget(mw::label(Panel1, QStringLiteral("盘点日期："), DateTimePicker1));
    q->addWidget(DateTimePicker1);
    q->addWidget(DateTimePicker2);
    q->addWidget(BitBtn1);
    q->addWidget(BitBtn2);
    Panel1->hide();

    pd_ = new db::DataSet(data_.ADOConnection1(), QStringLiteral("pd_ado"), this);
    pdmx_ = new db::DataSet(data_.ADOConnection1(), QStringLiteral("pdmx_ado"), this);
    // A stocktaking's lines, one per stock row: read in batches.
    pdmx_->setBatches(200);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    ui::bindGrid(DBGrid1, pd_,
                 {{"stalk_id", "盘点编号"},
                  {"stalk_date", "盘点日期"},
                  {"stalk_ky", "亏/盈"},
                  {"price1", "帐面进价金额"},
                  {"sale1", "帐面售价金额"},
                  {"price2", "盘点进价金额"},
                  {"sale2", "盘点售价金额"},
                  {"sale3", "盈亏金额"},
                  {"per", "盘点人"},
                  {"examper", "审批人"},
                  {"storeper", "仓管员"},
                  {"operator", "操作员"}});
    DBGrid1->setItemDelegate(
        new sw::KeyRowDelegate(DBGrid1, QStringLiteral("盘点编号"), [this] { return curkey_; }));
    // Without a current row the key becomes empty. The number is trimmed as in currentNumber, so
    // padding blanks do not count; the viewport is repainted because the delegate takes its key
    // from curkey_.
    connect(pd_, &db::DataSet::currentRowChanged, this, [this](int row) {
        curkey_ = row >= 0 ? pd_->value("stalk_id").toString().trimmed() : QString();
        DBGrid1->viewport()->update();
    });
    connect(DBGrid1, &QTableView::clicked, this, &TFrmpdcx::DBGrid1CellClick);
    DBGrid2 = new QTableView(this);
    DBGrid2->setObjectName("DBGrid2");
    ui::bindGrid(
        DBGrid2, pdmx_,
        {{"stalk_id", "盘点编号"},    {"stalk_gid", "货品编号"},  {"stalk_code", "货品代码"},
         {"stalk_name", "货品名称"},  {"stalk_kind", "种类"},     {"stalk_brand", "品牌"},
         {"stalk_stand", "规格"},     {"stalk_unit", "单位"},     {"stalk_num1", "帐面数量"},
         {"stalk_num2", "盘点数量"},  {"stalk_ky", "盈亏"},       {"stalk_kyc", "盈亏数量"},
         {"stalk_price", "货品进价"}, {"stalk_sale", "货品售价"}, {"price1", "帐面进价金额"},
         {"sale1", "帐面售价金额"},   {"price2", "盘点进价金额"}, {"sale2", "盘点售价金额"},
         {"sale3", "盈亏金额"},       {"stalk_warehouse", "仓库"}});

    auto* v = new QVBoxLayout(this);
    v->addWidget(bar);
    v->addWidget(Panel1);
    v->addWidget(DBGrid1, 1);
    v->addWidget(DBGrid2, 1);

    connect(tb_query, &QToolButton::clicked, this, &TFrmpdcx::tb_queryClick);
    connect(tb_refresh, &QToolButton::clicked, this, &TFrmpdcx::tb_refreshClick);
    connect(tb_delete, &QToolButton::clicked, this, &TFrmpdcx::tb_deleteClick);
    connect(tb_adjust, &QToolButton::clicked, this, &TFrmpdcx::tb_adjustClick);
    connect(tb_print, &QToolButton::clicked, this, &TFrmpdcx::tb_printClick);
    connect(tb_close, &QToolButton::clicked, this, &QDialog::close);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmpdcx::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmpdcx::BitBtn2Click);
}

// The reload belongs to a real opening: restoring a minimised window would otherwise close the
// lines being viewed and drop a query.
void TFrmpdcx::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (opening_.opens())
        FormShow();
}

void TFrmpdcx::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    opening_.closes(e);
}

// The lines are closed because they belong to a row clicked during an earlier opening, while the
// list is about to be read anew.
void TFrmpdcx::FormShow() {
    Panel1->hide();
    pdmx_->close();
    pdref();
}

// Reads the list without conditions, so a filter set by BitBtn1Click is lost. The lines in pdmx_
// are left alone; callers that need them gone close them themselves.
void TFrmpdcx::pdref() {
    try {
        pd_->reopen(stocktakingListSql());
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

// An empty result stands for no current stocktaking, and each caller then does nothing. Both tests
// are needed before value() may read a row.
QString TFrmpdcx::currentNumber() const {
    if (pd_->isEmpty() || pd_->currentRow() < 0)
        return {};
    return pd_->value("stalk_id").toString().trimmed();
}

void TFrmpdcx::tb_queryClick() {
    Panel1->show();
}

// Hides the panel without touching the list, so a query already run stays in effect until the next
// pdref.
void TFrmpdcx::BitBtn2Click() {
    Panel1->hide();
}

// Shows the stocktakings that match the panel's number and dates, and leaves the panel open for
// another try. The query text is built first because the same call fills p.
void TFrmpdcx::BitBtn1Click() {
    db::Params p;
    const QString sql =
        stocktakingQuerySql(Edit1->text(), DateTimePicker1->date(), DateTimePicker2->date(), &p);
    try {
        pd_->reopen(sql, p);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

void TFrmpdcx::tb_refreshClick() {
    pdref();
}

// Loads the lines of the clicked stocktaking. The number is bound as sid and stays readable in the
// dataset's parameters, where tb_deleteClick looks to see whose lines are on show.
void TFrmpdcx::DBGrid1CellClick() {
    const QString n = currentNumber();
    if (n.isEmpty())
        return;
    try {
        pdmx_->reopen(stocktakingItemsSql(), {{"sid", n}});
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

// Deletes the current stocktaking after a confirmation; any answer other than 1 ends it.
void TFrmpdcx::tb_deleteClick() {
    const QString n = currentNumber();
    if (n.isEmpty())
        return;
    if (showmsg(4, n) != 1)
        return;
    // The opening stocktaking is refused by name even after the confirmation, before anything
    // reaches the database.
    if (n == kOpening) {
        showmsg(1, QStringLiteral("不能删除") + n);
        return;
    }
    try {
        deleteStocktaking(data_.ADOConnection1(), n);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        return;
    }
    // The lower grid is emptied only when it shows the deleted stocktaking. If the lines of A are
    // on show and B is deleted, those of A stay.
    if (pdmx_->isOpen() && pdmx_->params().value("sid").toString() == n)
        pdmx_->close();
    pdref();
}

// Makes the current stocktaking the stock base. The question comes up only for a count that
// adoptionCountsItsWholeDay reports, and answering no leaves before anything is adopted.
void TFrmpdcx::tb_adjustClick() {
    const QString n = currentNumber();
    if (n.isEmpty())
        return;
    bool done = false;
    try {
        // A count from before the snapshots kept their moment cannot tell
        // its day's movements from those it holds: the user decides.
        if (adoptionCountsItsWholeDay(data_.ADOConnection1(), n) &&
            !ui::Messages::askYes(
                QString::fromUtf8(kTitleMgmt),
                QStringLiteral("此盘点单没有记下生成的时刻，盘点当天的出入库单据将全部再计入库存。"
                               "\n确定要调整为库存吗？"),
                this))
            return;
        done = adoptStocktaking(data_.ADOConnection1(), n);
    } catch (const db::DbError&) {
        // An error, whether from the check or from the adoption, ends in the same message as a
        // refused adoption.
        done = false;
    }
    const int row = pd_->currentRow();
    pdref();
    pd_->setCurrentRow(row);
    showmsg(1,
            done ? QStringLiteral("已经成功的导入库存！") : QStringLiteral("未成功的导入库存！"));
}

void TFrmpdcx::tb_printClick() {
    // The printout takes every line, read or not.
    try {
        // A failed read stops the printout, since a sheet with part of the lines would look
        // complete.
        pdmx_->fetchAll();
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        return;
    }
    QList<QVariantMap> lines;
    // Copies the rows as they stand in the lower grid, so the sheet is for the stocktaking last
    // clicked.
    for (int i = 0; i < pdmx_->rowCount(); ++i)
        lines << pdmx_->rowMap(i);
    print::previewGrid(stocktakingPrintout(lines), this);
}
