// Window "库存盘点": takes a stock count, marks its lines and saves it.
#include "stockroom/stocktaking/TFrmpd.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

#include "common/db/dataset.h"
#include "common/platform/clock.h"
#include "common/print/grid_print_ui.h"
#include "common/ui/db_error.h"
#include "common/ui/grid_edits.h"
#include "common/ui/messages.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/shell/shell.h"
#include "stockroom/documents/share_class_ui.h"
#include "stockroom/master/master_widgets.h"
#include "stockroom/stocktaking/stocktaking.h"
#include "stockroom/stocktaking/stocktaking_widgets.h"

using namespace stockroom;

namespace {

// Runs one stocktaking from start to save, with state_ deciding which step is open. fClick has
// startStocktaking create the lines and keeps their number in number_; while state_ is Counting,
// grid edits pass through CountModel to storeCell and straight into the database. aClick has the
// gain or loss computed and moves to Computed, which ends editing; sClick then saves and returns
// to Idle. The grid shows lines_, which openLines reopens with either the entry or the result
// columns. Because the lines are in the database before the save, mayClose has to ask and delete
// them when the window is left early.
const QList<db::Field>& entryColumns() {
    static const QList<db::Field> c = {
        {"stalk_id", "盘点编号"},     {"stalk_gid", "货品编号"},  {"stalk_name", "货品名称"},
        {"stalk_num1", "帐面数量"},   {"stalk_num2", "盘点数量"}, {"stalk_warehouse", "仓库"},
        {"stalk_kind", "货品种类"},   {"stalk_brand", "品牌"},    {"stalk_stand", "规格"},
        {"stalk_code", "货品代号"},   {"stalk_unit", "单位"},     {"stalk_price", "进价"},
        {"stalk_sale", "售价"},       {"stalk_ky", "盈亏"},       {"stalk_date", "生产日期"},
        {"stalk_yxdate", "有效期至"}, {"stalk_place", "产地"}};
    return c;
}
// One width per entry of entryColumns(), by position, so both lists must change together. A width
// of 0 makes openLines hide the column: the first entry hides 盘点编号, which is already shown in
// l_id.
const QList<int> kEntryWidths = {0,  60, 100, 50, 50, 50, 80, 60, 50,
                                 60, 30, 60,  60, 40, 80, 80, 80};

// Columns after 生成盘点单, with the computed amounts added. The header texts are also keys: openLines
// picks the widths by 货品名称, 盈亏 and 单位, and the row delegate is given 货品编号, so a renamed header
// must be changed there too.
const QList<db::Field>& resultColumns() {
    static const QList<db::Field> c = {
        {"stalk_name", "货品名称"}, {"stalk_num1", "帐面数量"}, {"stalk_num2", "盘点数量"},
        {"stalk_ky", "盈亏"},       {"stalk_kyc", "盈亏数量"},  {"stalk_warehouse", "仓库"},
        {"price1", "帐面进价金额"}, {"sale1", "帐面售价金额"},  {"price2", "盘点进价金额"},
        {"sale2", "盘点售价金额"},  {"sale3", "盈亏金额"},      {"stalk_price", "进价"},
        {"stalk_sale", "售价"},     {"stalk_id", "盘点编号"},   {"stalk_gid", "货品编号"},
        {"stalk_unit", "单位"},     {"stalk_code", "货品代号"}, {"stalk_kind", "货品种类"},
        {"stalk_brand", "品牌"},    {"stalk_stand", "规格"}};
    return c;
}

// The entry grid: only 盘点数量 and 盈亏 can be edited, and only while the
// stocktaking is being counted; each edit is stored at once.
class CountModel : public QIdentityProxyModel {
public:
    // Both callbacks come from the window: editable is asked again on each flags() call, so a
    // change of state_ takes effect without touching the model.
    CountModel(std::function<bool()> editable,
               std::function<bool(const QModelIndex&, const QString&)> store, QObject* parent)
        : QIdentityProxyModel(parent), editable_(std::move(editable)), store_(std::move(store)) {}
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags fl = QIdentityProxyModel::flags(index);
        // The field is recognised by its header text and not by its position, so the columns can
        // be reordered freely, but renaming 盘点数量 or 盈亏 here or in entryColumns() alone would make
        // the column read-only.
        const QString name = headerData(index.column(), Qt::Horizontal).toString();
        if (editable_() && (name == QStringLiteral("盘点数量") || name == QStringLiteral("盈亏")))
            fl |= Qt::ItemIsEditable;
        return fl;
    }
    // Passes the text to the store callback and returns its verdict. It emits no dataChanged
    // itself; the new value appears when storeCell reads the lines again.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
            return false;
        // The store callback works on the columns of the source model, so the proxy index is
        // mapped back first.
        return store_(mapToSource(index), value.toString());
    }

private:
    std::function<bool()> editable_;
    std::function<bool(const QModelIndex&, const QString&)> store_;
};

} // namespace

TFrmpd::TFrmpd(TDataFrm& data, QWidget* parent) : ui::RuledDialog(parent), data_(data) {
    setObjectName("Frmpd");
    setWindowTitle(QStringLiteral("库存盘点"));
    resize(960, 600);

    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    f = ui::namedToolButton(bar, "f", QStringLiteral("新增盘点单"));
    a = ui::namedToolButton(bar, "a", QStringLiteral("生成盘点单"));
    s = ui::namedToolButton(bar, "s", QStringLiteral("保存盘点单"));
    d = ui::namedToolButton(bar, "d", QStringLiteral("打印盘点单"));
    tb_exit = ui::namedToolButton(bar, "tb_exit", QStringLiteral("退出"));
    f->setToolTip(QStringLiteral("第一步：取当前库存为帐面数量，开始一张盘点单"));
    a->setToolTip(QStringLiteral("第三步：填好盘点数量后，计算每行的盈亏"));
    s->setToolTip(QStringLiteral("第四步：保存盘点单；调整为库存在【库存盘点单管理】中"));
    d->setToolTip(QStringLiteral("打印所选仓库的盘点单"));
    // The order of work, said once under the buttons.
    auto* steps =
        new QLabel(QStringLiteral("操作顺序：① 新增盘点单（取当前库存） → ② 在表中填写盘点数量 → "
                                  "③ 生成盘点单（计算盈亏） → ④ 保存盘点单"),
                   this);
    steps->setObjectName("l_steps");

    auto* head = new QGridLayout;
    l_id = mw::edit(this, "l_id");
    l_id->setReadOnly(true);
    l_date = new QDateEdit(this);
    l_date->setObjectName("l_date");
    l_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    l_per = mw::edit(this, "l_per");
    l_examper = mw::edit(this, "l_examper");
    head->addWidget(mw::label(this, QStringLiteral("盘点编号："), l_id), 0, 0);
    head->addWidget(l_id, 0, 1);
    head->addWidget(mw::label(this, QStringLiteral("盘点日期："), l_date), 0, 2);
    head->addWidget(l_date, 0, 3);
    head->addWidget(mw::label(this, QStringLiteral("盘 点 人："), l_per), 1, 0);
    head->addWidget(l_per, 1, 1);
    head->addWidget(mw::label(this, QStringLiteral("审 核 人："), l_examper), 1, 2);
    head->addWidget(l_examper, 1, 3);

    auto* house = new QGroupBox(QStringLiteral("选择仓库"), this);
    house->setObjectName("GroupBox1");
    auto* hh = new QHBoxLayout(house);
    ComboBox1 = mw::combo(house, "ComboBox1");
    Button2 = mw::button(house, "Button2", QStringLiteral("确定"));
    hh->addWidget(ComboBox1);
    hh->addWidget(Button2);
    goods_id = mw::edit(this, "goods_id");
    goods_code = mw::edit(this, "goods_code");
    Button1 = mw::button(this, "Button1", QStringLiteral("刷新"));
    auto* filters = new QHBoxLayout;
    filters->addWidget(house);
    filters->addWidget(mw::label(this, QStringLiteral("货品编号："), goods_id));
    filters->addWidget(goods_id);
    filters->addWidget(mw::label(this, QStringLiteral("货品代号："), goods_code));
    filters->addWidget(goods_code);
    filters->addWidget(Button1);

    // The dataset comes first, then the model over it, then the proxy over the model; the grid
    // sees only the proxy, while openLines changes the columns on model_.
    lines_ = new db::DataSet(data_.ADOConnection1(), QStringLiteral("kcpd_ado"), this);
    // A count holds a line per stock row: read in batches (by id).
    lines_->setBatches(200);
    model_ = new db::DataSetModel(lines_);
    model_->setParent(this);
    model_->setColumns(entryColumns());
    // The proxy keeps rows and columns as they are, so a row number taken from the grid can be
    // used directly on lines_, as the selection handler below does.
    auto* proxy = new CountModel(
        [this] { return editable(); },
        [this](const QModelIndex& i, const QString& t) { return storeCell(i, t); }, this);
    proxy->setSourceModel(model_);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setModel(proxy);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    auto* rowsDelegate =
        new sw::KeyRowDelegate(DBGrid1, QStringLiteral("货品编号"), [this] { return curkey_; });
    // A count or a mark that cannot be stored never reaches its line.
    rowsDelegate->setCheck([this](const QModelIndex& i, const QString& text) {
        return model_->columnName(i.column()) == QStringLiteral("stalk_num2") ? countedProblem(text)
                                                                              : markProblem(text);
    });
    DBGrid1->setItemDelegate(rowsDelegate);
    // setModel gives the view a new selection model, so this connection must come after it. The
    // handler moves lines_ to the row before reading stalk_gid, since value() without a row reads
    // the current one; the whole viewport is then repainted because the delegate takes its key
    // from curkey_.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                if (cur.isValid())
                    lines_->setCurrentRow(cur.row());
                curkey_ = cur.isValid() ? lines_->value("stalk_gid").toString() : QString();
                DBGrid1->viewport()->update();
            });

    auto* v = new QVBoxLayout(this);
    v->addWidget(bar);
    v->addWidget(steps);
    v->addLayout(head);
    v->addLayout(filters);
    v->addWidget(DBGrid1, 1);

    connect(f, &QToolButton::clicked, this, &TFrmpd::fClick);
    connect(a, &QToolButton::clicked, this, &TFrmpd::aClick);
    connect(s, &QToolButton::clicked, this, &TFrmpd::sClick);
    connect(d, &QToolButton::clicked, this, &TFrmpd::dClick);
    connect(tb_exit, &QToolButton::clicked, this, &QDialog::close);
    connect(Button2, &QPushButton::clicked, this, &TFrmpd::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TFrmpd::Button1Click);
    connect(goods_id, &QLineEdit::textChanged, this, &TFrmpd::goods_idChange);
    connect(goods_code, &QLineEdit::textChanged, this, &TFrmpd::goods_codeChange);
    // state_ starts as Idle, so at first 新增盘点单 is the one step that can be pressed.
    setButtons();
}

// FormShow clears the form, so it runs only when the guard counts this show as an opening. Without
// that test, restoring a minimised window would reset what was typed in the head.
void TFrmpd::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (opening_.opens())
        FormShow();
}

void TFrmpd::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    opening_.closes(e);
}

// Prepares the window for an opening. A stocktaking still being counted or computed keeps its
// lines and its number; these are dropped only in Idle.
void TFrmpd::FormShow() {
    // A text change in either filter runs openLines, so their signals are held back while the form
    // is cleared.
    const QSignalBlocker b1(goods_id), b2(goods_code);
    clearform(this);
    ComboBox1->clear();
    try {
        for (const QVariantMap& r : data_.ADOConnection1().select(
                 QStringLiteral("SELECT name FROM tbl_houseware ORDER BY houseid")))
            ComboBox1->addItem(r.value("name").toString());
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
    // The first item added to an empty combo box becomes current; the text is blanked so that no
    // warehouse is chosen at the start.
    ComboBox1->setEditText(QString());
    if (state_ == State::Idle) {
        lines_->close();
        number_.clear();
    }
    // Written after clearform, so that an open stocktaking shows its number again.
    l_id->setText(number_);
    setButtons();
}

// Derives the buttons from state_ alone, so it has to be called after each change of state_. For
// example, in Counting 生成盘点单 is enabled and the other three steps are not.
void TFrmpd::setButtons() {
    f->setEnabled(state_ == State::Idle);
    a->setEnabled(state_ == State::Counting);
    s->setEnabled(state_ == State::Computed);
    d->setEnabled(state_ == State::Computed);
}

// Reopens lines_ on the open stocktaking, replacing whatever filter was there before. With no
// number there is nothing to list, so filter changes before 新增盘点单 do nothing.
void TFrmpd::openLines(bool result, const QString& warehouse, const QString& gid,
                       const QString& code) {
    if (number_.isEmpty())
        return;
    model_->setColumns(result ? resultColumns() : entryColumns());
    db::Params p;
    // The call fills p as well as returning the text, so it stands in its own statement before p
    // is handed to reopen.
    const QString sql = stocktakingLinesSql(warehouse, gid, code, &p, number_);
    try {
        lines_->reopen(sql, p);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
    const bool entry = !result;
    for (int c = 0; c < model_->columnCount(); ++c) {
        int w = 60;
        if (entry)
            w = kEntryWidths.value(c, 60);
        else {
            const QString t = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            w = t == QStringLiteral("货品名称") ? 100
                : t == QStringLiteral("盈亏")   ? 30
                : t == QStringLiteral("单位")   ? 40
                                                : 60;
        }
        // Set both ways for each column: position 0 is the hidden 盘点编号 in the entry grid but the
        // visible 货品名称 in the result grid.
        DBGrid1->setColumnHidden(c, w == 0);
        if (w > 0)
            DBGrid1->setColumnWidth(c, w);
    }
}

// Stores one edited cell at once and returns whether it was accepted. A refusal can come as a
// problem text or as a database error; both leave the result false, and the message waits until
// the editor is gone.
bool TFrmpd::storeCell(const QModelIndex& index, const QString& text) {
    const int row = index.row();
    const qint64 id = lines_->value(row, QStringLiteral("id")).toLongLong();
    // CountModel lets just two columns be edited, so whatever is not the counted quantity is the
    // 盈亏 mark.
    const bool counted = model_->columnName(index.column()) == QStringLiteral("stalk_num2");
    QString problem;
    // The error is copied because it is shown later, after the catch block has ended.
    std::optional<db::DbError> failed;
    try {
        problem = counted ? setCounted(data_.ADOConnection1(), id, text)
                          : setMark(data_.ADOConnection1(), id, text);
    } catch (const db::DbError& e) {
        failed = e;
    }
    // The lines are read again, and a refusal shown, once the editor has
    // closed: both would take it from under the grid while it is stored.
    const int column = index.column();
    // Row and column are captured as plain numbers, since the refresh may invalidate a model
    // index. After a refusal the user is put back in the same cell and the lines are not read
    // again.
    ui::afterEditorClosed(this, [this, row, column, problem, failed] {
        if (failed || !problem.isEmpty()) {
            if (failed)
                ui::showDbError(*failed, this);
            else
                showmsg(2, problem);
            return ui::backToCell(DBGrid1, row, column);
        }
        // With batches of 200 and an edit in row 450, two more batches are fetched (400, then 600
        // rows) before the row can be current again. The canFetchMore test ends the loop if the
        // list has become shorter.
        try {
            lines_->refresh();
            // The edited row may lie beyond the first batch.
            while (row >= lines_->rowCount() && lines_->canFetchMore())
                lines_->fetchMore();
            lines_->setCurrentRow(row);
        } catch (const db::DbError& e) {
            ui::showDbError(e, this);
        }
    });
    return problem.isEmpty() && !failed;
}

// Starts a stocktaking dated today. number_ and state_ are set only after startStocktaking has
// returned a number, so an error or an empty number leaves the window as it was.
void TFrmpd::fClick() {
    data_.curkind = 99;
    QString number;
    try {
        number = startStocktaking(data_.ADOConnection1(), platform::clock().today());
    } catch (const db::DbError& e) {
        ui::Messages::error(QString::fromUtf8(kTitleMgmt),
                            QStringLiteral("未成功！") + QLatin1Char('\n') + ui::dbErrorText(e),
                            this);
        return;
    }
    if (number.isEmpty()) {
        showmsg(1, kNoCounterText);
        return;
    }
    number_ = number;
    l_id->setText(number_);
    state_ = State::Counting;
    setButtons();
    // Must follow the assignment of number_, because openLines returns at once without one.
    openLines(false);
}

// Computes the result from the stored lines and not from the grid. On an error or a reported
// problem the state stays Counting, so the counts can be corrected and the step repeated.
void TFrmpd::aClick() {
    if (state_ != State::Counting)
        return;
    // 生成盘点单 is a tool button, which takes no focus: a count still open in its
    // cell is stored first, or the result would take the book quantity.
    ui::commitOpenEditor(DBGrid1);
    CountResult r;
    try {
        r = computeStocktaking(data_.ADOConnection1(), number_);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        return;
    }
    if (!r.done) {
        showmsg(1, r.problem);
        return;
    }
    // Kept for sClick, which passes it on to the save. Leaving Counting also makes editable()
    // false, so the grid can no longer change the counts behind this amount.
    amount_ = r.amount;
    state_ = State::Computed;
    setButtons();
    openLines(true);
}

// Saves the computed stocktaking with its head fields. The window is reset only after
// saveStocktaking has returned, so after a refused date or an error the user can change the head
// and press save again.
void TFrmpd::sClick() {
    if (state_ != State::Computed)
        return;
    try {
        if (const QString p =
                stocktakingDateProblem(data_.ADOConnection1(), number_, l_date->date());
            !p.isEmpty()) {
            showmsg(2, p);
            return;
        }
        saveStocktaking(data_.ADOConnection1(), number_, l_date->date(), l_per->text(),
                        l_examper->text(), data_.curuser, amount_);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        return;
    }
    lines_->close();
    // Once saved, the number must go: mayClose and openLines would otherwise still treat this
    // stocktaking as the open one.
    number_.clear();
    l_id->clear();
    state_ = State::Idle;
    amount_ = Money();
    setButtons();
    showmsg(1, QStringLiteral("保存成功！"));
}

void TFrmpd::dClick() {
    // The sheet of the warehouse chosen above (every warehouse when none is).
    if (number_.isEmpty())
        return;
    db::Params p;
    // The sheet has its own query, so it holds all lines of the warehouse, whatever the goods
    // filters or the batches read so far show in the grid.
    const QString sql = stocktakingLinesSql(ComboBox1->currentText(), {}, {}, &p, number_);
    QList<QVariantMap> lines;
    try {
        lines = data_.ADOConnection1().select(sql, p);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        return;
    }
    if (lines.isEmpty()) {
        showmsg(1, QStringLiteral("没有记录，不能打印！"));
        return;
    }
    print::previewGrid(stocktakingPrintout(lines), this);
}

// The filters are not combined: each handler passes its own value and leaves the others empty.
// After a warehouse is chosen, typing a goods number searches all warehouses again.
void TFrmpd::Button2Click() {
    openLines(false, ComboBox1->currentText());
}

// Lists the whole stocktaking again; the texts in the filter fields stay.
void TFrmpd::Button1Click() {
    openLines(false);
}

// Runs on every change of the text, so each typed character starts a new query.
void TFrmpd::goods_idChange() {
    openLines(false, {}, goods_id->text());
}

void TFrmpd::goods_codeChange() {
    openLines(false, {}, {}, goods_code->text());
}

// Returns false to keep the window open. If the check itself fails, unsaved stays false and the
// window closes once the error has been shown.
bool TFrmpd::mayClose() {
    bool unsaved = false;
    try {
        unsaved = hasUnsavedLines(data_.ADOConnection1(), number_);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
    if (unsaved) {
        if (!ui::Messages::askYes(QString::fromUtf8(kTitleSystem),
                                  QStringLiteral("你确定不保存，并清除尚未保存的数据吗？"), this))
            return false;
        // The lines are deleted before the window forgets the number; if that fails, number and
        // state are kept and closing can be tried again.
        try {
            discardStocktaking(data_.ADOConnection1(), number_);
        } catch (const db::DbError& e) {
            ui::showDbError(e, this);
            return false;
        }
        lines_->close();
        number_.clear();
        l_id->clear();
        state_ = State::Idle;
        setButtons();
    }
    return true;
}
