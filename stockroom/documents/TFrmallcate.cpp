// Window "货品调价": enters a price adjustment (kind 11) from current stock and writes its new
// prices at save.
#include "stockroom/documents/TFrmallcate.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/platform/clock.h"
#include "common/ui/after_save.h"
#include "common/ui/db_error.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/documents/adjust_transfer.h"
#include "stockroom/documents/document_print.h"
#include "stockroom/documents/document_window_ui.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/share_class_ui.h"
#include "stockroom/documents/stock_documents.h"

using namespace stockroom;

namespace {
// In this grid je1 is the amount after the change and je2 the amount before, while the head boxes
// run the other way: t_all_je1 shows the total before and t_all_je2 the total after. Check the
// caption, not the number in the name, before wiring one to the other.
const QList<GridColumn> kLineColumns{
    {"goods_id", "货品编码", 80}, {"goods_code", "货品代码", 80}, {"goods_name", "货品名称", 120},
    {"goods_kind", "货品种类"},   {"goods_brand", "品牌"},        {"goods_stand", "规格"},
    {"goods_num", "数量"},        {"goods_unit", "单位"},         {"goods_sale", "调后价格"},
    {"je1", "调后金额"},          {"goods_share", "调前价格"},    {"je2", "调前金额"},
    {"ce", "差额（后-前）"},      {"goods_date", "生产日期"},     {"goods_yxdate", "有效期至"},
    {"goods_place", "产地"},      {"warehouse", "仓库"}};
const QList<GridColumn> kStoreColumns{
    {"store_id", "货品编号", 80}, {"store_code", "货品代码", 80}, {"store_name", "货品名称", 120},
    {"store_kind", "货品种类"},   {"store_brand", "品牌"},        {"store_stand", "规格"},
    {"store_num", "数量"},        {"store_unit", "单位"},         {"store_sale", "售价"},
    {"store_date", "生产日期"},   {"store_yxdate", "有效期至"},   {"store_place", "产地"},
    {"store_warehouse", "仓库"}};

QLineEdit* shownBox(QWidget* parent, const char* name) {
    return makeEdit(parent, name, true);
}
} // namespace

// The constructor builds the widgets and the closed stock list but reads no data; that starts in
// showEvent(). From there a stock row goes through B_adjustClick() into the database, comes back
// through reloadLines() into lines_ and the upper grid, and B_saveClick() completes the document.
// The callback given to number_ writes into T_all_id, so it can work once the body below has made
// that box.
TFrmallcate::TFrmallcate(TDataFrm& data, QWidget* parent)
    : QDialog(parent), data_(data),
      number_(data, this, 11, [this](const QString& n) { T_all_id->setText(n); }) {
    setObjectName("Frmallcate");
    setWindowTitle(QStringLiteral("货品调价"));
    resize(900, 640);
    auto* root = new QVBoxLayout(this);

    auto* head = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("货品调价单"), this);
    heading->setObjectName("L_heading");
    root->addWidget(heading, 0, Qt::AlignHCenter);
    auto* form = new QFormLayout;
    T_all_id = shownBox(this, "T_all_id");
    t_all_date = makeDateBox(this, "t_all_date");
    t_all_per = makeCombo(this, "t_all_per");
    t_all_kind = shownBox(this, "t_all_kind");
    t_all_num = shownBox(this, "t_all_num");
    t_all_je1 = shownBox(this, "t_all_je1");
    t_all_je2 = shownBox(this, "t_all_je2");
    t_all_ce = shownBox(this, "t_all_ce");
    form->addRow(QStringLiteral("   调价单号"), T_all_id);
    form->addRow(QStringLiteral("   调价日期"), t_all_date);
    form->addRow(QStringLiteral("审  核  人："), t_all_per);
    auto* totals = new QFormLayout;
    totals->addRow(QStringLiteral("调价  种数："), t_all_kind);
    totals->addRow(QStringLiteral("调 价  总  数  量："), t_all_num);
    totals->addRow(QStringLiteral("调价前金额："), t_all_je1);
    totals->addRow(QStringLiteral("调价后金额："), t_all_je2);
    totals->addRow(QStringLiteral("调价差额（后-前）："), t_all_ce);
    head->addLayout(form);
    head->addLayout(totals);
    auto* buttons = new QVBoxLayout;
    const std::pair<const char*, const char*> heads[] = {
        {"B_save", "保存"}, {"B_print", "打印"}, {"B_close", "退出"}};
    // The captions are narrow literals, so they go through fromUtf8. The three connects below find
    // the buttons again by these object names: renaming one here without its findChild leaves the
    // lookup null and the button dead.
    for (const auto& [name, caption] : heads)
        buttons->addWidget(makeButton(this, name, QString::fromUtf8(caption)));
    head->addLayout(buttons);
    root->addLayout(head);
    connect(findChild<QPushButton*>("B_save"), &QPushButton::clicked, this,
            &TFrmallcate::B_saveClick);
    connect(findChild<QPushButton*>("B_print"), &QPushButton::clicked, this,
            &TFrmallcate::B_printClick);
    connect(findChild<QPushButton*>("B_close"), &QPushButton::clicked, this,
            &TFrmallcate::B_closeClick);

    grid_lines = makeRowsGrid(this, "grid_lines", kLineColumns);
    paintDocumentRows(grid_lines, kLineColumns, {"goods_id", "goods_date", "goods_yxdate"},
                      Qt::red);
    // The menu calls the same slots that code outside can call, so deleting, clearing and
    // refreshing have one path each.
    addLinesMenu(
        grid_lines, [this] { N_delClick(); }, [this] { N_clearClick(); }, [this] { N_refClick(); });
    root->addWidget(grid_lines, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(new QLabel(QStringLiteral("调后价格："), this));
    t_THJE = new QLineEdit(this);
    t_THJE->setObjectName("t_THJE");
    middle->addWidget(t_THJE);
    auto* B_adjust = makeButton(this, "B_adjust", QStringLiteral("调价"), QStringLiteral("调价"));
    middle->addWidget(B_adjust);
    connect(B_adjust, &QPushButton::clicked, this, &TFrmallcate::B_adjustClick);
    auto* filter = new QGroupBox(QStringLiteral("【过滤条件】"), this);
    auto* fl = new QHBoxLayout(filter);
    T_code = makeEdit(filter, "T_code", false);
    T_NAME = makeEdit(filter, "T_NAME", false);
    T_WARE = new QComboBox(filter);
    T_WARE->setObjectName("T_WARE");
    fl->addWidget(new QLabel(QStringLiteral("货品代码："), filter));
    fl->addWidget(T_code);
    fl->addWidget(new QLabel(QStringLiteral("货品名称："), filter));
    fl->addWidget(T_NAME);
    fl->addWidget(new QLabel(QStringLiteral("仓库："), filter));
    fl->addWidget(T_WARE);
    auto* B_filter = makeButton(filter, "B_filter", QStringLiteral("过滤"), QStringLiteral("过滤"));
    fl->addWidget(B_filter);
    connect(B_filter, &QPushButton::clicked, this, &TFrmallcate::B_filterClick);
    middle->addWidget(filter, 1);
    root->addLayout(middle);

    // Current stock grows with the years: read in batches.
    stock_ = new db::DataSet(data_.ADOConnection1(), QStringLiteral("stock_ado"), this);
    // Stock is read 200 rows at a time, and stockRowsApart() tells the list how to keep rows apart
    // from one batch to the next. It has to be set before the first reopenKeepingRow(), which
    // comes in openDocument().
    stock_->setBatches(200, stockRowsApart());
    grid_store = makeSetGrid(this, "grid_store", kStoreColumns, stock_);
    // A batch is its goods, dates and warehouse: the same batch in another
    // warehouse is another row.
    paintDocumentRows(grid_store, kStoreColumns,
                      {"store_id", "store_date", "store_yxdate", "store_warehouse"}, Qt::red);
    root->addWidget(grid_store, 1);
    bottom_ = new QVBoxLayout;
    root->addLayout(bottom_);
    // These are the boxes restoreHeader() can bring back. The totals are left out because they are
    // worked out from the lines, and T_all_id because number_ fills it through its callback. The
    // call stands at the end since the pointers must already be set.
    number_.setHeaderFields({t_all_date, t_all_per});
}

QList<QVariantMap> TFrmallcate::stockRows() const {
    return rowsRead(stock_);
}

// A spontaneous show comes from the window system, for instance when a minimised window is
// restored. Starting a document then would clear what the user has typed, so openDocument() runs
// for shows made by the program itself.
void TFrmallcate::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous())
        openDocument();
}

// The order matters. clearform() comes first so that it does not wipe what follows; the combo
// lists and today's date are set before restoreHeader(), so a header that comes back replaces the
// defaults and not the reverse. curkind is shared through data_ with other windows, which is why
// it is set again at each opening.
void TFrmallcate::openDocument() {
    data_.curkind = 11;
    clearform(this);
    db::Db& db = data_.ADOConnection1();
    setComboItems(t_all_per, employeeNames(db));
    T_WARE->clear();
    // The blank entry comes first and so becomes the current one in the emptied box. Filtering
    // with it passes an empty warehouse, just as the opening list below does.
    T_WARE->addItem(QString());
    T_WARE->addItems(warehouseNames(db));
    t_all_date->setText(platform::clock().today().toString("yyyy-MM-dd"));
    number_.show();
    // An adjustment left by a run that ended comes back with its header.
    number_.restoreHeader();
    try {
        db::Params p;
        // The call returns the statement and puts the values to bind into p, so sql and p belong
        // together and go to the same reopen. The three empty arguments stand for code, name and
        // warehouse, the order B_filterClick() uses.
        const QString sql = adjustStockSql({}, {}, {}, &p);
        reopenKeepingRow(stock_, sql, p);
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
    }
    reloadLines();
}

// Reads the document's lines from the database under the number that refresh() returns. If the
// read throws, the assignment does not happen, so lines_ keeps the rows of the last good read and
// the grid is filled from those. The totals are not touched here; allref() does that.
void TFrmallcate::reloadLines() {
    try {
        lines_ = adjustLines(data_.ADOConnection1(), number_.refresh());
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
    }
    fillRowsGrid(grid_lines, kLineColumns, lines_);
}

// Totals are taken from lines_ right after the reload, so they describe the rows the grid now
// shows. With 300 before and 345 after, the difference is 45; a price cut gives a negative one.
void TFrmallcate::allref() {
    reloadLines();
    const AdjustTotals t = adjustTotals(lines_);
    t_all_kind->setText(QString::number(t.lines));
    t_all_num->setText(totalText(t.quantity));
    t_all_je1->setText(totalText(t.before));
    t_all_je2->setText(totalText(t.after));
    t_all_ce->setText(totalText(t.difference()));
}

void TFrmallcate::clearTotals() {
    for (QLineEdit* e : {t_all_kind, t_all_num, t_all_je1, t_all_je2, t_all_ce})
        e->clear();
}

// The grid row is used directly as the row of stock_, so view and list must keep the same order.
// The price goes on as typed text: this method checks nothing itself, and a refusal comes back in
// the outcome. The lines are read again just when one was added.
void TFrmallcate::B_adjustClick() {
    const int row = currentGridRow(grid_store);
    if (stock_->isEmpty() || row < 0)
        return;
    try {
        const LineOutcome o = addAdjustLine(data_.ADOConnection1(), number_.forLine(),
                                            stock_->rowMap(row), t_THJE->text());
        showOutcome(o.msgkind, o.message, o.kind);
        if (o.added)
            allref();
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
    }
}

// Reads the stock list again under the three filter boxes. It also serves B_saveClick(), which
// calls it to show the prices after a save.
void TFrmallcate::B_filterClick() {
    try {
        db::Params p;
        const QString sql =
            adjustStockSql(T_code->text(), T_NAME->text(), T_WARE->currentText(), &p);
        reopenKeepingRow(stock_, sql, p);
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
    }
}

void TFrmallcate::N_delClick() {
    const int row = currentGridRow(grid_lines);
    if (lines_.isEmpty() || row < 0)
        return;
    // Indexing lines_ by the grid row relies on the grid being filled from lines_ after each
    // change of it. Keep fillRowsGrid() next to any new assignment to lines_.
    deletePickedLine(this, number_, lines_[row]);
    allref();
}

// The totals are emptied and not recomputed, so a cleared document shows blank boxes where
// allref() would write a count of 0.
void TFrmallcate::N_clearClick() {
    clearPickedLines(this, number_);
    reloadLines();
    clearTotals();
}

void TFrmallcate::N_refClick() {
    allref();
}

// The lines are read again first, so whether there is anything to save is judged by the database
// and not by an old grid. saveAdjust() gets the number and the header but not lines_: the number
// is what ties the saved header to its lines.
void TFrmallcate::B_saveClick() {
    reloadLines();
    if (lines_.isEmpty())
        return;
    // The lines stand under the number the window took for them, or, left by
    // a run that ended, under the one it shows, which is taken now.
    if (!number_.own()) {
        // The number could not be made the window's own, so nothing is saved; the grid and totals
        // are read again to show how the document stands now.
        allref();
        return;
    }
    // The bar lives just for the save: it jumps from 10 to its maximum of 300 around the one call.
    // It is deleted before the outcome is looked at, so both the refusal and the success path
    // leave bottom_ empty.
    auto* bar = new QProgressBar(this);
    bar->setObjectName("ProgressBar1");
    bar->setMaximum(300);
    bar->setFixedHeight(15);
    bottom_->addWidget(bar);
    bar->setValue(10);
    const DocumentSave out =
        saveAdjust(data_.ADOConnection1(), number_.number(), parseDate(t_all_date->text()),
                   t_all_per->currentText(), data_.curuser);
    bar->setValue(300);
    delete bar;
    if (!out.saved) {
        showOutcome(out.msgkind, out.message, out.kind);
        return;
    }
    // Copied before number_.saved() because number_ moves on to the next document, while the
    // messages below must still name this one.
    const QString saved = number_.number();
    // What cannot follow the adjustment now is told as following one that stands, in one box.
    ui::AfterSave after(QStringLiteral("调价单 %1 ").arg(saved), this);
    // The number is closed first, then the form emptied, then the next number shown; the date is
    // set last because the emptied form needs its default again. Showing the number before
    // clearform() would leave it open to being wiped.
    number_.saved();
    clearform(this);
    number_.showAfterSave(after);
    t_all_date->setText(platform::clock().today().toString("yyyy-MM-dd"));
    if (after.anyFailed()) {
        // The database is away: the saved lines are not shown as the next adjustment's.
        lines_.clear();
        fillRowsGrid(grid_lines, kLineColumns, lines_);
        after.skipped(QStringLiteral("刷新库存列表"));
    } else {
        allref();
        // The stock below shows the sale prices as they are now. The front desk
        // charges from its own price list, which the adjustment leaves as it is:
        // the message says what changed, and what did not.
        B_filterClick();
    }
    // The two adjacent literals join into one placeholder, %1, which arg() fills with the saved
    // number. Keep them next to each other when the text is changed.
    showmsg(1, QStringLiteral(
                   "调价单【%"
                   "1】保存成功，货品资料及库存货品的售价已改为调后价格（前台收银的价目表未改）！")
                   .arg(saved));
}

// Printing needs lines but no save, so a document still being entered can be printed under its
// present number.
void TFrmallcate::B_printClick() {
    reloadLines();
    if (lines_.isEmpty()) {
        showmsg(1, QStringLiteral("没有记录，不能打印！"));
        return;
    }
    printDocumentForm(windowTitle(),
                      adjustForm(number_.number(), t_all_date->text(), lines_, t_all_kind->text(),
                                 t_all_num->text(), data_.curuser, platform::clock().today()));
}

void TFrmallcate::B_closeClick() {
    // For a visible dialog Qt turns close() into reject(), so this button, the title bar and the
    // Esc key all pass the question about unsaved lines there.
    close();
}

// When dropUnsavedLines() returns false the window stays open with its lines. Otherwise lines_ and
// the grid are emptied before the dialog hides, because the object can be shown again and must not
// start with the rows of the document just left.
void TFrmallcate::reject() {
    if (!dropUnsavedLines(this, number_))
        return;
    lines_.clear();
    fillRowsGrid(grid_lines, kLineColumns, {});
    QDialog::reject();
}
