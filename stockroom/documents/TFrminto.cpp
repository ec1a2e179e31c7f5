// Window "库存调拨": enters a stock transfer (kind 10) from the stock of a source warehouse into a
// destination.
#include "stockroom/documents/TFrminto.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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
// In a transfer line the warehouse column is the destination: lockWarehouses() copies it into
// t_into_in. In the stock grid below, store_warehouse is where the goods lie now.
const QList<GridColumn> kIntoLineColumns{
    {"goods_id", "货品编码", 80}, {"goods_code", "货品代码", 80}, {"goods_name", "货品名称", 120},
    {"goods_kind", "货品种类"},   {"goods_brand", "品牌"},        {"goods_unit", "单位"},
    {"goods_stand", "规格"},      {"goods_num", "调拨数量"},      {"goods_sale", "售价"},
    {"goods_date", "生产日期"},   {"goods_yxdate", "有效期至"},   {"goods_place", "产地"},
    {"warehouse", "仓库"}};
const QList<GridColumn> kIntoStoreColumns{
    {"store_id", "货品编号", 80}, {"store_code", "货品代码", 80}, {"store_name", "货品名称", 120},
    {"store_kind", "货品种类"},   {"store_brand", "品牌"},        {"store_unit", "单位"},
    {"store_stand", "规格"},      {"store_num", "数量"},          {"store_price", "进价", 0, true},
    {"store_sale", "售价"},       {"store_date", "生产日期"},     {"store_yxdate", "有效期至"},
    {"store_place", "产地"},      {"store_warehouse", "仓库"}};

// Two lines of one batch: the same goods and dates.
bool sameBatch(const QVariantMap& a, const QVariantMap& b) {
    // The values are compared as text. Two rows of goods 17 that differ just in goods_yxdate are
    // different batches. The warehouse is left out, since the lines of one transfer share their
    // destination.
    for (const char* c : {"goods_id", "goods_date", "goods_yxdate"})
        if (rowText(a, c) != rowText(b, c))
            return false;
    return true;
}

QLineEdit* box(QWidget* parent, const char* name, bool readOnly = true) {
    return makeEdit(parent, name, readOnly);
}
} // namespace

// As the constructor reads no data, the work starts in showEvent(). The user picks a source,
// B_sourceClick() loads its stock, B_moveClick() turns a stock row into a line, and reloadLines()
// brings the lines back and sets the warehouse locks. The callback of number_ writes into
// T_into_id, which is made in the body.
TFrminto::TFrminto(TDataFrm& data, QWidget* parent)
    : QDialog(parent), data_(data),
      number_(data, this, 10, [this](const QString& n) { T_into_id->setText(n); }) {
    setObjectName("Frminto");
    setWindowTitle(QStringLiteral("库存调拨"));
    resize(900, 640);
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("库存调拨单"), this), 0, Qt::AlignHCenter);

    auto* head = new QHBoxLayout;
    auto* left = new QFormLayout;
    T_into_id = box(this, "T_into_id");
    t_into_date = makeDateBox(this, "t_into_date");
    t_into_in = makeCombo(this, "t_into_in");
    t_into_meno = box(this, "t_into_meno", false);
    t_into_per = makeCombo(this, "t_into_per");
    t_into_examper = makeCombo(this, "t_into_examper");
    left->addRow(QStringLiteral("   调拨单号"), T_into_id);
    left->addRow(QStringLiteral("   调拨日期"), t_into_date);
    left->addRow(QStringLiteral("调入仓库："), t_into_in);
    left->addRow(QStringLiteral("备    注："), t_into_meno);
    auto* right = new QFormLayout;
    t_into_kind = box(this, "t_into_kind");
    t_into_snum = box(this, "t_into_snum");
    t_into_je = box(this, "t_into_je");
    right->addRow(QStringLiteral("调拨种数："), t_into_kind);
    right->addRow(QStringLiteral("调拨数量："), t_into_snum);
    right->addRow(QStringLiteral("调拨金额："), t_into_je);
    right->addRow(QStringLiteral("调 拨 人："), t_into_per);
    right->addRow(QStringLiteral("审 核 人："), t_into_examper);
    head->addLayout(left);
    head->addLayout(right);
    auto* buttons = new QVBoxLayout;
    // The buttons are kept in local variables for the connects below. B_source, made further down,
    // is also looked up by its object name in lockWarehouses(), so that name must stay.
    auto* B_save = makeButton(this, "B_save", QStringLiteral("保存"));
    auto* B_print = makeButton(this, "B_print", QStringLiteral("打印"));
    auto* B_close = makeButton(this, "B_close", QStringLiteral("退出"));
    for (QPushButton* b : {B_save, B_print, B_close})
        buttons->addWidget(b);
    head->addLayout(buttons);
    root->addLayout(head);
    connect(B_save, &QPushButton::clicked, this, &TFrminto::B_saveClick);
    connect(B_print, &QPushButton::clicked, this, &TFrminto::B_printClick);
    connect(B_close, &QPushButton::clicked, this, &TFrminto::B_closeClick);

    grid_lines = makeRowsGrid(this, "grid_lines", kIntoLineColumns);
    paintDocumentRows(grid_lines, kIntoLineColumns, {"goods_id", "goods_date", "goods_yxdate"},
                      Qt::red);
    addLinesMenu(
        grid_lines, [this] { N_delClick(); }, [this] { N_clearClick(); }, [this] { N_refClick(); });
    root->addWidget(grid_lines, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(new QLabel(QStringLiteral("调出仓库："), this));
    t_into_to = makeCombo(this, "t_into_to");
    middle->addWidget(t_into_to);
    auto* B_source =
        makeButton(this, "B_source", QStringLiteral("选择"), QStringLiteral("选择调出仓库"));
    middle->addWidget(B_source);
    middle->addWidget(new QLabel(QStringLiteral("调出数量："), this));
    t_into_num = box(this, "t_into_num", false);
    middle->addWidget(t_into_num);
    auto* B_move = makeButton(this, "B_move", QStringLiteral("调拨"), QStringLiteral("调拨"));
    middle->addWidget(B_move);
    auto* filter = new QGroupBox(QStringLiteral("【过滤条件】"), this);
    auto* fl = new QHBoxLayout(filter);
    t_id = box(filter, "t_id", false);
    T_code = box(filter, "T_code", false);
    fl->addWidget(new QLabel(QStringLiteral("货品编码："), filter));
    fl->addWidget(t_id);
    fl->addWidget(new QLabel(QStringLiteral("货品代码："), filter));
    fl->addWidget(T_code);
    auto* B_filter = makeButton(filter, "B_filter", QStringLiteral("过滤"), QStringLiteral("过滤"));
    fl->addWidget(B_filter);
    middle->addWidget(filter, 1);
    root->addLayout(middle);
    connect(B_source, &QPushButton::clicked, this, &TFrminto::B_sourceClick);
    connect(B_move, &QPushButton::clicked, this, &TFrminto::B_moveClick);
    connect(B_filter, &QPushButton::clicked, this, &TFrminto::B_filterClick);
    // Typing a code filters at once, keystroke by keystroke, while the goods number in t_id waits
    // for the button. The signal also fires when code changes the text; B_filterClick() then
    // returns early if no source is chosen.
    connect(T_code, &QLineEdit::textChanged, this, &TFrminto::B_filterClick);
    // The stock rows belong to the source they were chosen from.
    connect(t_into_to, &QComboBox::currentTextChanged, this, &TFrminto::clearStock);

    // A warehouse's stock grows with the years: read in batches.
    stock_ = new db::DataSet(data_.ADOConnection1(), QStringLiteral("stock_ado"), this);
    // stock_ must exist before the text of t_into_to can change, because the connection above
    // leads to clearStock(), which uses the pointer without a test. Nothing between the two
    // statements changes that text.
    stock_->setBatches(200, stockRowsApart());
    grid_store = makeSetGrid(this, "grid_store", kIntoStoreColumns, stock_);
    paintDocumentRows(grid_store, kIntoStoreColumns, {"store_id", "store_date", "store_yxdate"},
                      Qt::red);
    root->addWidget(grid_store, 1);
    // A click on a stock row proposes its whole quantity.
    connect(grid_store, &QTableView::clicked, this, [this](const QModelIndex& i) {
        // The check on rowCount() keeps a click on a row outside the rows read so far from asking
        // for a value. A row with 12 in stock puts 12 in the box, and the user may type 5 over it.
        // Moving through the grid by keyboard sends no click, so the quantity then stays as it
        // was.
        if (i.isValid() && i.row() < stock_->rowCount())
            t_into_num->setText(valueText(stock_->value(i.row(), QStringLiteral("store_num"))));
    });
    // The source box t_into_to is among the fields brought back, though the lines do not carry it.
    // Without it a resumed transfer could not load the stock it was picked from.
    number_.setHeaderFields(
        {t_into_date, t_into_in, t_into_to, t_into_meno, t_into_per, t_into_examper});
}

QList<QVariantMap> TFrminto::stockRows() const {
    return rowsRead(stock_);
}

void TFrminto::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Shows that come from the window system, such as restoring a minimised window, must not start
    // a new document over the one being entered.
    if (!e->spontaneous())
        openDocument();
}

// The lists and today's date are filled before restoreHeader(), so that a header which comes back
// wins over the defaults. The stock list is closed next, then the lines are read, which also sets
// the locks from the restored boxes. The stock comes last, because a change of t_into_to on the
// way would close it again.
void TFrminto::openDocument() {
    data_.curkind = 10;
    clearform(this);
    db::Db& db = data_.ADOConnection1();
    // The names are read once for two boxes each: both warehouse boxes offer the same houses, and
    // the person who moves and the one who checks come from the same staff list.
    const QStringList houses = warehouseNames(db), people = employeeNames(db);
    setComboItems(t_into_in, houses);
    setComboItems(t_into_to, houses);
    setComboItems(t_into_per, people);
    setComboItems(t_into_examper, people);
    t_into_date->setText(platform::clock().today().toString("yyyy-MM-dd"));
    number_.show();
    // A transfer left by a run that ended comes back as it was left: its
    // header with its lines, the source's stock beside them.
    const bool resumed = number_.restoreHeader();
    clearStock();
    reloadLines();
    if (resumed)
        B_sourceClick();
}

// Reads the lines under the number refresh() returns. After a failed read lines_ still holds the
// last good rows, and the grid and locks are set from those. Because the locks are renewed here, a
// method that reloads the lines need not do it; one that empties lines_ by hand must call
// lockWarehouses() itself.
void TFrminto::reloadLines() {
    try {
        lines_ = transferLines(data_.ADOConnection1(), number_.refresh());
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
    }
    fillRowsGrid(grid_lines, kIntoLineColumns, lines_);
    lockWarehouses();
}

void TFrminto::lockWarehouses() {
    // Lines left by a program that did not keep the header name their
    // destination; their source is unknown then, so that box stays open
    // until one is chosen (the save checks the lines against it).
    if (!lines_.isEmpty() && t_into_in->currentText().trimmed().isEmpty())
        t_into_in->setEditText(lines_.first().value("warehouse").toString().trimmed());
    const bool locked = !lines_.isEmpty();
    t_into_in->setEnabled(!locked);
    // With three lines and a blank source, the destination is locked while the source box and its
    // button stay open. Once a source is chosen, the next reload of the lines locks them too. With
    // no lines everything is open.
    const bool sourceLocked = locked && !t_into_to->currentText().trimmed().isEmpty();
    t_into_to->setEnabled(!sourceLocked);
    findChild<QPushButton*>("B_source")->setEnabled(!sourceLocked);
}

// The totals are worked out from lines_ after the reload, so they match the rows in the grid.
void TFrminto::intoref() {
    reloadLines();
    const TransferTotals t = transferTotals(lines_);
    t_into_kind->setText(QString::number(t.lines));
    t_into_snum->setText(totalText(t.quantity));
    t_into_je->setText(totalText(t.amount));
}

void TFrminto::clearTotals() {
    for (QLineEdit* e : {t_into_kind, t_into_snum, t_into_je})
        e->clear();
}

// Loads the whole stock of the source and passes no filter, whatever the filter boxes say;
// B_filterClick() is the one that uses them. Neither does anything while the source is blank, as
// there is no warehouse to read.
void TFrminto::B_sourceClick() {
    if (t_into_to->currentText().trimmed().isEmpty())
        return;
    loadStock(t_into_to->currentText(), {}, {});
}

void TFrminto::B_filterClick() {
    if (t_into_to->currentText().trimmed().isEmpty())
        return;
    loadStock(t_into_to->currentText(), t_id->text(), T_code->text());
}

// Shared by both ways of loading. transferStockSql() fills p with the values its statement binds,
// so the two are passed on together. A database error is shown here and does not reach the
// callers.
void TFrminto::loadStock(const QString& source, const QString& id, const QString& code) {
    try {
        db::Params p;
        const QString sql = transferStockSql(source, id, code, &p);
        reopenKeepingRow(stock_, sql, p);
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
    }
}

// Both warehouses and the typed quantity go to addTransferLine(), which decides and answers with
// an outcome; nothing is checked here beyond a current stock row. After the first line is added,
// intoref() reloads and so locks the warehouse boxes. The stock list is not read again, so its
// quantities stay as loaded.
void TFrminto::B_moveClick() {
    const int row = currentGridRow(grid_store);
    if (stock_->isEmpty() || row < 0)
        return;
    try {
        const LineOutcome o =
            addTransferLine(data_.ADOConnection1(), number_.forLine(), stock_->rowMap(row),
                            t_into_num->text(), t_into_in->currentText(), t_into_to->currentText());
        showOutcome(o.msgkind, o.message, o.kind);
        if (o.added)
            intoref();
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
    }
}

void TFrminto::N_delClick() {
    const int row = currentGridRow(grid_lines);
    if (lines_.isEmpty() || row < 0)
        return;
    // The grid row is used as the index into lines_, which holds as long as the grid is refilled
    // whenever lines_ changes.
    deletePickedLine(this, number_, lines_[row]);
    intoref();
}

// The reload comes first because it opens the warehouse boxes when no lines are left. The totals
// are blanked, not recomputed.
void TFrminto::N_clearClick() {
    clearPickedLines(this, number_);
    reloadLines();
    clearTotals();
    // The source is open again: its rows are chosen anew.
    clearStock();
}

// With the list closed, B_moveClick() finds it empty and returns, so no row of a former source can
// be added under a new one.
void TFrminto::clearStock() {
    stock_->close();
}

void TFrminto::N_refClick() {
    intoref();
}

void TFrminto::B_saveClick() {
    // The header carries the number the lines stand under: the one the window
    // took for them, or, left by a run that ended, the one it shows. A
    // transfer without lines takes the number shown now.
    if (lines_.isEmpty() ? !number_.take() : !number_.own()) {
        intoref();
        return;
    }
    // The values are given by position, so their order must match the members of TransferHeader:
    // in is the destination, to the source. The header is built before the save because the boxes
    // are emptied afterwards.
    TransferHeader h{
        number_.number(),    t_into_in->currentText(),      t_into_to->currentText(),
        t_into_meno->text(), t_into_per->currentText(),     t_into_examper->currentText(),
        data_.curuser,       parseDate(t_into_date->text())};
    const DocumentSave out = saveTransfer(data_.ADOConnection1(), h);
    if (!out.saved) {
        // The message names no goods: the line it speaks of becomes the current one.
        for (int r = 0; !out.line.isEmpty() && r < lines_.size(); ++r)
            if (sameBatch(lines_[r], out.line))
                grid_lines->selectRow(r);
        showOutcome(out.msgkind, out.message, out.kind);
        return;
    }
    // Kept now because clearform() below empties the boxes, and the source's stock is shown again
    // at the end.
    const QString source = t_into_to->currentText();
    // What cannot follow the transfer now is told as following one that stands, in one box.
    ui::AfterSave after(QStringLiteral("调拨单 %1 ").arg(h.number.trimmed()), this);
    // The saved number is closed before the next one is shown, and the form is emptied in between
    // so that it wipes neither the new number nor the date.
    number_.saved();
    clearform(this);
    number_.showAfterSave(after);
    t_into_date->setText(platform::clock().today().toString("yyyy-MM-dd"));
    if (after.anyFailed()) {
        // The database is away: the saved lines are not shown as the next transfer's.
        lines_.clear();
        fillRowsGrid(grid_lines, kIntoLineColumns, lines_);
        // lines_ was emptied here without reloadLines(), so the warehouse boxes would otherwise
        // stay locked for the next transfer.
        lockWarehouses();
        showmsg(1, QStringLiteral("保存成功！"));
        after.skipped(QStringLiteral("刷新库存列表"));
        return;
    }
    // Reads under the next number, which refills the grid and opens the warehouse boxes again
    // before the source is put back.
    intoref();
    showmsg(1, QStringLiteral("保存成功！"));
    // The source's stock as the save left it.
    t_into_to->setEditText(source);
    // This must follow setEditText(): a change of that text closes the stock list through
    // clearStock(), so loading first would lose the rows just read.
    B_sourceClick();
}

void TFrminto::B_printClick() {
    // Prints what the database holds, not what the grid last showed. A save is not needed first.
    reloadLines();
    if (lines_.isEmpty()) {
        showmsg(1, QStringLiteral("没有记录，不能打印！"));
        return;
    }
    printDocumentForm(windowTitle(),
                      transferForm(number_.number(), t_into_in->currentText().trimmed(),
                                   t_into_to->currentText().trimmed(), t_into_date->text(), lines_,
                                   t_into_kind->text(), t_into_snum->text(), data_.curuser,
                                   platform::clock().today()));
}

void TFrminto::B_closeClick() {
    // On a visible dialog this ends in reject(), where the user can still keep the window open.
    close();
}

// If the unsaved lines are not dropped, the window stays as it is. Otherwise lines, grid and locks
// are reset before hiding, since the same window object can be opened again for another document.
void TFrminto::reject() {
    if (!dropUnsavedLines(this, number_))
        return;
    lines_.clear();
    fillRowsGrid(grid_lines, kIntoLineColumns, {});
    lockWarehouses();
    QDialog::reject();
}
