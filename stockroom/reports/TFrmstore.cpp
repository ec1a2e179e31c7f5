// Stock browse ("库存货品浏览"): the current stock by conditions, the value of each goods kind, the
// printed list.
#include "stockroom/reports/TFrmstore.h"
#include "stockroom/documents/document_window_ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/print/grid_print_ui.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/report_read_ui.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/documents/list_grid_ui.h"
#include "stockroom/documents/share_class_ui.h"
#include "stockroom/reports/report_widgets_ui.h"
#include "stockroom/reports/stock_browse.h"

using namespace stockroom;
namespace rw = stockroom::reports;

TFrmstore::TFrmstore(TDataFrm& data, QWidget* parent) : QDialog(parent), data_(data) {
    setObjectName("Frmstore");
    setWindowTitle(QStringLiteral("库存货品浏览"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(847, 573);
    db::Db& db = data_.ADOConnection1();
    store_ado = new db::DataSet(db, QStringLiteral("store_ado"), this);
    store_ado->setHiddenFields({QStringLiteral("store_price")});
    // Ten years of stock rows: the grid reads them a batch at a time, in the
    // list's own order, which tells each row apart by its goods, warehouse
    // and dates.
    store_ado->setBatches(200);

    auto* bar = new QToolBar(this);
    tb_browse = rw::button(bar, "tb_browse", QStringLiteral(" 浏览 "));
    tb_print = rw::button(bar, "tb_print", QStringLiteral("打印"));
    tb_exit = rw::button(bar, "tb_exit", QStringLiteral("退出"));
    for (QToolButton* b : {tb_browse, tb_print, tb_exit})
        bar->addWidget(b);

    auto* split = new QSplitter(this);
    RichEdit1 = new QTextEdit(split);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setReadOnly(true);
    RichEdit1->setToolTip(QStringLiteral("信息统计区"));
    RichEdit1->setStyleSheet(QStringLiteral("color: navy"));
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    DBGrid1 = new QTableView(split);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setToolTip(QStringLiteral("库存货品浏览"));
    ui::bindGrid(DBGrid1, store_ado);
    DBGrid1->setItemDelegate(new CurrentRowDelegate(
        QColor(230, 241, 209), QColor(216, 237, 254), QColor(0, 0, 128),
        [this](int row) { return keyOf(row); },
        [this] { return store_ado->rowCount() ? curkey : QString(); }, DBGrid1));
    split->addWidget(RichEdit1);
    split->addWidget(DBGrid1);
    split->setSizes({137, 710});
    split->setStretchFactor(1, 1);
    connect(store_ado, &db::DataSet::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            curkey = keyOf(row);
        DBGrid1->viewport()->update();
    });

    auto* box = new QGroupBox(QStringLiteral("[ 查询条件 ]"), this);
    GroupBox1 = box;
    box->setObjectName("GroupBox1");
    box->setToolTip(QStringLiteral("查询条件"));
    auto* g = new QGridLayout(box);
    t_id = rw::edit(box, "t_id");
    t_code = rw::edit(box, "t_code");
    t_name = rw::edit(box, "t_name");
    t_kind = rw::combo(box, "t_kind");
    ComboBox1 = rw::combo(box, "ComboBox1");
    t_warehouse = rw::combo(box, "t_warehouse");
    sb_ok = rw::button(box, "sb_ok", QStringLiteral("√"), QStringLiteral("确定"));
    sb_cancel = rw::button(box, "sb_cancel", QStringLiteral("×"), QStringLiteral("取消"));
    g->addWidget(rw::label(box, QStringLiteral("货品编号：")), 0, 0);
    g->addWidget(t_id, 0, 1);
    g->addWidget(rw::label(box, QStringLiteral("货品代码：")), 0, 2);
    g->addWidget(t_code, 0, 3);
    g->addWidget(rw::label(box, QStringLiteral("货品名称：")), 0, 4);
    g->addWidget(t_name, 0, 5);
    g->addWidget(rw::label(box, QStringLiteral("种    类：")), 1, 0);
    g->addWidget(t_kind, 1, 1);
    g->addWidget(rw::label(box, QStringLiteral("品    牌：")), 1, 2);
    g->addWidget(ComboBox1, 1, 3);
    g->addWidget(rw::label(box, QStringLiteral("仓    库：")), 1, 4);
    g->addWidget(t_warehouse, 1, 5);
    g->addWidget(sb_ok, 1, 6);
    g->addWidget(sb_cancel, 1, 7);

    StatusBar1 = rw::label(this, QString(), "StatusBar1");
    StatusBar1->setStyleSheet(QStringLiteral("color: navy"));
    // The count and the totals are the list's: an emptied list has neither.
    rw::whenClosed(store_ado, [this] {
        StatusBar1->clear();
        RichEdit1->clear();
    });

    reportResult_ = new ui::ReportResult(this);
    auto* l = new QVBoxLayout(this);
    l->addWidget(bar);
    l->addWidget(split, 1);
    l->addWidget(reportResult_->note());
    l->addWidget(box);
    l->addWidget(StatusBar1);

    connect(tb_browse, &QToolButton::clicked, this, &TFrmstore::tb_browseClick);
    connect(tb_print, &QToolButton::clicked, this, &TFrmstore::tb_printClick);
    connect(tb_exit, &QToolButton::clicked, this, &QDialog::close);
    connect(sb_ok, &QToolButton::clicked, this, &TFrmstore::sb_okClick);
    connect(sb_cancel, &QToolButton::clicked, this, &TFrmstore::sb_cancelClick);

    rw::tryRead([&] { t_warehouse->addItems(warehouseNames(db)); }, this);
}

QString TFrmstore::keyOf(int row) const {
    // 货品编号 + 生产日期 + 有效期至 + 仓库
    return rw::cell(store_ado, row, 0) + rw::cell(store_ado, row, 11) +
           rw::cell(store_ado, row, 12) + rw::cell(store_ado, row, 10);
}

void TFrmstore::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TFrmstore::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (!e->spontaneous()) {
        store_ado->close();
        RichEdit1->clear();
        reportResult_->clear();
    }
}

void TFrmstore::FormShow() {
    clearform(GroupBox1);
    rw::tryRead(
        [&] {
            db::Db& db = data_.ADOConnection1();
            QStringList kinds, brands;
            for (const QVariantMap& r : db.select(QStringLiteral(
                     "SELECT DISTINCT goods_kind FROM tbl_goods ORDER BY goods_kind")))
                kinds << r.value("goods_kind").toString();
            for (const QVariantMap& r : db.select(QStringLiteral(
                     "SELECT DISTINCT goods_brand FROM tbl_goods ORDER BY goods_brand")))
                brands << r.value("goods_brand").toString();
            t_kind->clear();
            t_kind->addItems(kinds);
            t_kind->setEditText(QString());
            ComboBox1->clear();
            ComboBox1->addItems(brands);
            ComboBox1->setEditText(QString());
        },
        this);
}

void TFrmstore::tb_browseClick() {
    filtered_ = false;
    storeref();
}

void TFrmstore::sb_okClick() {
    filtered_ = true;
    fid_ = t_id->text();
    fcode_ = t_code->text();
    fname_ = t_name->text();
    fkind_ = t_kind->currentText();
    fbrand_ = ComboBox1->currentText();
    fhouse_ = t_warehouse->currentText();
    storeref();
}

void TFrmstore::sb_cancelClick() {
    clearform(GroupBox1);
}

void TFrmstore::storeref() {
    const StockConditions c{fid_, fcode_, fname_, fkind_, fbrand_, fhouse_};
    const StockConditions* cond = filtered_ ? &c : nullptr;
    // The list, its count and the totals of the whole list, read into the grid or not, of one
    // filter and one moment. A list that cannot be read keeps the rows it had. Without the
    // totals the pane is emptied (another filter's figures would mislead) and the count is of
    // the rows read.
    bool listed = false;
    int rows = 0;
    QString totals;
    const bool read = reportResult_->runAtOneMoment(data_.ADOConnection1(), [&] {
        const BoundSql q = stockListQuery(cond);
        store_ado->reopenKeeping(q.sql, q.params);
        listed = true;
        reportResult_->replaced();
        totals = stockTotalsText(stockKindTotals(store_ado->database(), cond, &rows));
    });
    if (!listed)
        return;
    rw::setWidths(DBGrid1, [](int col) { return col == 2 ? 100 : col == 7 ? 30 : 60; });
    if (read) {
        RichEdit1->setPlainText(totals);
    } else {
        RichEdit1->clear();
        rows = store_ado->rowCount();
    }
    StatusBar1->setText(QStringLiteral("当前共有：") + QString::number(rows) +
                        QStringLiteral(" 条记录！"));
}

namespace {
// The printed columns: caption, where caption and field start, and the
// field's column in the list.
struct BrowseColumn {
    const char* caption;
    double captionX, fieldX;
    int column;
};
constexpr BrowseColumn kBrowseColumns[] = {
    {"货品编号", 8, 4, 0}, {"货品名称", 120, 88, 2}, {"种类", 288, 272, 3}, {"品牌", 384, 360, 5},
    {"规格", 480, 456, 4}, {"数量", 552, 552, 6},    {"单位", 592, 584, 7}, {"仓库", 661, 640, 10}};
} // namespace

print::BandedReport stockBrowseReport(const QList<QStringList>& rows) {
    print::BandedReport r;
    r.title = QStringLiteral("库 存 货 品 浏 览");
    r.titleX = 256;
    for (const BrowseColumn& c : kBrowseColumns)
        r.columns << print::BandColumn{QString::fromUtf8(c.caption), c.captionX, c.fieldX};
    r.rows = rows;
    // Codes too long for their places: the columns shared out by need over
    // the page they are drawn on, on its side where upright A4 cannot hold them.
    if (!print::bandHoldsItsTexts(r))
        print::shareBandWithPage(r, 8);
    return r;
}

print::BandedReport TFrmstore::report() const {
    QList<QStringList> rows;
    for (int i = 0; i < store_ado->rowCount(); ++i) {
        QStringList row;
        for (const BrowseColumn& c : kBrowseColumns)
            row << rw::cell(store_ado, i, c.column).trimmed();
        rows << row;
    }
    return stockBrowseReport(rows);
}

void TFrmstore::tb_printClick() {
    // Before the list is loaded there is nothing to print.
    if (!store_ado->isOpen() || !reportResult_->mayPrint())
        return;
    // The printout takes every row of the list, the ones not read yet too.
    try {
        store_ado->fetchAll();
    } catch (const db::DbError& e) {
        ui::showPressedDbError(e, this);
        return;
    }
    print::previewBanded(report(), this);
}
