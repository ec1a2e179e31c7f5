// Window "货品信息": the goods catalogue (tbl_goods).
#include "stockroom/master/TFrmgoods.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/base/money.h"
#include "common/base/numbers.h"
#include "common/db/dataset.h"
#include "common/print/grid_print_ui.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/rights.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/share_class_ui.h"
#include "stockroom/master/goods_master.h"
#include "stockroom/master/master_lists.h"
#include "stockroom/master/master_widgets.h"

using namespace stockroom;

namespace {
// Rows in two colours by the parity of their top edge, the current goods in
// its own colour with blue text.
class GoodsRowDelegate : public QStyledItemDelegate {
public:
    // Keeps w_ to ask for the current goods number at paint time. The parent is the owner in Qt's
    // sense and decides when the delegate is freed.
    GoodsRowDelegate(TFrmgoods* w, QObject* parent) : QStyledItemDelegate(parent), w_(w) {}
    // Paints each cell in three steps: find out whether its row is the current goods, fill the
    // background, then let the base class draw the text on top. The option arrives const, so the
    // changes go into a copy.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        const auto* m = index.model();
        // Finds the goods number column by its caption, which must stay equal to the one in
        // goodsColumns(). With another caption the result is -1 and no row is marked as current.
        const int idCol = [&] {
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("货品编号"))
                    return c;
            return -1;
        }();
        // The cell text is trimmed before the comparison, so currentGoodsId() has to come without
        // outer blanks. An empty number marks nothing, which keeps rows with a blank number from
        // lighting up when no row is current.
        const bool current =
            idCol >= 0 && !w_->currentGoodsId().isEmpty() &&
            m->index(index.row(), idCol).data().toString().trimmed() == w_->currentGoodsId();
        // Pixel position decides here, not the row index. With rows 25 pixels high the tops 0, 25
        // and 50 give blue, green, blue; with an even height all rows would share one colour. A
        // row scrolled partly out has a negative top, and an odd one still counts as odd because
        // -1 is non-zero.
        QColor bg = (o.rect.top() % 2) ? QColor(230, 241, 209) : QColor(216, 237, 254);
        if (current) {
            bg = QColor(234, 179, 142);
            o.palette.setColor(QPalette::Text, Qt::blue);
            o.palette.setColor(QPalette::HighlightedText, Qt::blue);
        }
        p->fillRect(o.rect, bg);
        // Without this the style would draw its own selection bar over the colour just filled in.
        o.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(p, o, index);
    }

private:
    // Not owned. The delegate is a child of the window's grid and goes away with it.
    TFrmgoods* w_;
};

// Pairs each field with its grid caption, in display order. The list is built on the first call
// and lives until the program ends, so the returned reference stays valid.
const QList<db::Field>& goodsColumns() {
    static const QList<db::Field> c = {
        {"goods_kind", QStringLiteral("种类")},      {"goods_id", QStringLiteral("货品编号")},
        {"goods_name", QStringLiteral("货品名称")},  {"goods_brand", QStringLiteral("品牌")},
        {"goods_stand", QStringLiteral("规格")},     {"goods_unit", QStringLiteral("单位")},
        {"goods_code", QStringLiteral("货品代码")},  {"goods_price", QStringLiteral("进价")},
        {"goods_sale", QStringLiteral("售价")},      {"goods_place", QStringLiteral("产地")},
        {"goods_limup", QStringLiteral("库存上限")}, {"goods_limdown", QStringLiteral("库存下限")},
    };
    return c;
}

// Replaces the items and leaves the box blank. Adding items to an empty combo box selects the
// first one, so the index is reset afterwards; otherwise an entry nobody chose could be saved.
// Text typed before the call is lost too.
void fillCombo(QComboBox* c, const QStringList& items) {
    c->clear();
    c->addItems(items);
    c->setCurrentIndex(-1);
    c->setEditText(QString());
}
} // namespace

// Builds the grid and the three panels, which start hidden, and wires the buttons. No query runs
// here: the rows and the combo lists are loaded by FormShow when the window opens.
TFrmgoods::TFrmgoods(TDataFrm& data, QWidget* parent) : QDialog(parent), data_(data) {
    setObjectName("Frmgoods");
    setWindowTitle(QStringLiteral("货品信息"));
    resize(900, 560);

    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    tb_add = ui::namedToolButton(bar, "tb_add", QStringLiteral("  添加  "));
    tb_modify = ui::namedToolButton(bar, "tb_modify", QStringLiteral("修改"));
    tb_delete = ui::namedToolButton(bar, "tb_delete", QStringLiteral("删除"));
    tb_query = ui::namedToolButton(bar, "tb_query", QStringLiteral("查询"));
    tb_refresh = ui::namedToolButton(bar, "tb_refresh", QStringLiteral("刷新"));
    tb_print = ui::namedToolButton(bar, "tb_print", QStringLiteral("打印"));
    tb_price = ui::namedToolButton(bar, "tb_price", QStringLiteral("定进价"));
    tb_end = ui::namedToolButton(bar, "tb_end", QStringLiteral(" 退出 "));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    {
        ui::bindGrid(DBGrid1, data_.goods_ado, goodsColumns());
        // Caches the goods number for the delegate, empty when no row is current. The whole
        // viewport is repainted because both the row that loses the mark and the row that gains it
        // change colour.
        connect(data_.goods_ado, &db::DataSet::currentRowChanged, this, [this](int row) {
            currentId_ = row >= 0 ? data_.goods_ado->text("goods_id") : QString();
            DBGrid1->viewport()->update();
        });
    }
    // A view does not take ownership of its delegate, so the grid is also given as parent to have
    // it freed.
    DBGrid1->setItemDelegate(new GoodsRowDelegate(this, DBGrid1));
    DBGrid1->setAlternatingRowColors(false);
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { gridline-color: green; }"));

    // Edit panel.
    Panel3 = new QGroupBox(this);
    Panel3->setObjectName("Panel3");
    auto* g = new QGridLayout(Panel3);
    l_id = mw::edit(Panel3, "l_id");
    l_code = mw::edit(Panel3, "l_code");
    l_name = mw::edit(Panel3, "l_name");
    l_kind = mw::combo(Panel3, "l_kind");
    l_brand = mw::combo(Panel3, "l_brand");
    l_unit = mw::combo(Panel3, "l_unit");
    l_stand = mw::edit(Panel3, "l_stand");
    l_price = mw::edit(Panel3, "l_price");
    l_sale = mw::edit(Panel3, "l_sale");
    l_place = mw::edit(Panel3, "l_place");
    l_up = mw::edit(Panel3, "l_up");
    l_down = mw::edit(Panel3, "l_down");
    // The order fixes the place of each field in the panel and should fit the way Enter moves
    // through the fields up to l_down, where it saves.
    const QList<QPair<QWidget*, QString>> fields = {
        {l_id, QStringLiteral("货品编号：")},    {l_code, QStringLiteral("货品代码：")},
        {l_name, QStringLiteral("货品名称：")},  {l_kind, QStringLiteral("种    类：")},
        {l_brand, QStringLiteral("品    牌：")}, {l_unit, QStringLiteral("单    位：")},
        {l_stand, QStringLiteral("规    格：")}, {l_price, QStringLiteral("进    价：")},
        {l_sale, QStringLiteral("售    价：")},  {l_place, QStringLiteral("产    地：")},
        {l_up, QStringLiteral("库存上限：")},    {l_down, QStringLiteral("库存下限：")},
    };
    // Three label and field pairs per row. Entry 7, the cost price, lands in row 2 with its label
    // in column 2 and its field in column 3.
    for (int i = 0; i < fields.size(); ++i) {
        g->addWidget(mw::label(Panel3, fields[i].second, fields[i].first), i / 3, (i % 3) * 2);
        g->addWidget(fields[i].first, i / 3, (i % 3) * 2 + 1);
    }
    BitBtn1 = mw::button(Panel3, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = mw::button(Panel3, "BitBtn2", QStringLiteral("取消"));
    auto* pb = new QHBoxLayout;
    pb->addStretch();
    pb->addWidget(BitBtn1);
    pb->addWidget(BitBtn2);
    // The twelve fields fill rows 0 to 3, so the buttons take row 4 across all six columns.
    g->addLayout(pb, 4, 0, 1, 6);
    Panel3->hide();

    // Cost price panel.
    Panel5 = new QGroupBox(this);
    Panel5->setObjectName("Panel5");
    auto* g5 = new QHBoxLayout(Panel5);
    LabeledEdit1 = mw::edit(Panel5, "LabeledEdit1");
    LabeledEdit1->setReadOnly(true);
    LabeledEdit2 = mw::edit(Panel5, "LabeledEdit2");
    BitBtn3 = mw::button(Panel5, "BitBtn3", QStringLiteral("确定"));
    BitBtn4 = mw::button(Panel5, "BitBtn4", QStringLiteral("取消"));
    g5->addWidget(mw::label(Panel5, QStringLiteral("货品名称"), LabeledEdit1));
    g5->addWidget(LabeledEdit1);
    g5->addWidget(mw::label(Panel5, QStringLiteral("货品进价"), LabeledEdit2));
    g5->addWidget(LabeledEdit2);
    g5->addWidget(BitBtn3);
    g5->addWidget(BitBtn4);
    Panel5->hide();

    // Search panel.
    Panel9 = new QGroupBox(this);
    Panel9->setObjectName("Panel9");
    auto* g9 = new QHBoxLayout(Panel9);
    LabeledEdit5 = mw::edit(Panel9, "LabeledEdit5");
    LabeledEdit6 = mw::edit(Panel9, "LabeledEdit6");
    BitBtn5 = mw::button(Panel9, "BitBtn5", QStringLiteral("确定"));
    BitBtn6 = mw::button(Panel9, "BitBtn6", QStringLiteral("取消"));
    g9->addWidget(mw::label(Panel9, QStringLiteral("货品编号"), LabeledEdit5));
    g9->addWidget(LabeledEdit5);
    g9->addWidget(mw::label(Panel9, QStringLiteral("货品代码"), LabeledEdit6));
    g9->addWidget(LabeledEdit6);
    g9->addWidget(BitBtn5);
    g9->addWidget(BitBtn6);
    Panel9->hide();

    auto* v = new QVBoxLayout(this);
    v->addWidget(bar);
    v->addWidget(Panel9);
    v->addWidget(Panel5);
    v->addWidget(DBGrid1, 1);
    v->addWidget(Panel3);

    connect(tb_add, &QToolButton::clicked, this, &TFrmgoods::tb_addClick);
    connect(tb_modify, &QToolButton::clicked, this, &TFrmgoods::tb_modifyClick);
    // A double click does the same as the modify button. The slot ignores the clicked index and
    // works on the data set's current row.
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFrmgoods::tb_modifyClick);
    connect(tb_delete, &QToolButton::clicked, this, &TFrmgoods::tb_deleteClick);
    connect(tb_query, &QToolButton::clicked, this, &TFrmgoods::tb_queryClick);
    connect(tb_refresh, &QToolButton::clicked, this, &TFrmgoods::tb_refreshClick);
    connect(tb_print, &QToolButton::clicked, this, &TFrmgoods::tb_printClick);
    connect(tb_price, &QToolButton::clicked, this, &TFrmgoods::tb_priceClick);
    connect(tb_end, &QToolButton::clicked, this, &TFrmgoods::tb_endClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmgoods::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmgoods::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFrmgoods::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFrmgoods::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFrmgoods::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFrmgoods::BitBtn6Click);
}

// Asks again on each call, so the answer follows data_.curuser if the operator changes while the
// window exists.
bool TFrmgoods::administrator() const {
    return isAdministrator(data_.curuser);
}

// The guard decides whether this show is a new opening. Only then is the window reset; otherwise
// entries in an open panel stay as they were.
void TFrmgoods::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (opening_.opens())
        FormShow();
}

// The guard has to hear of each hide to judge the next show. Its answer is not needed, since this
// window has nothing to tidy up on closing.
void TFrmgoods::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    opening_.closes(e);
}

void TFrmgoods::FormShow() {
    clearform(this);
    Panel9->hide();
    Panel3->hide();
    Panel5->hide();
    loadList();
    fillLists();
}

// Puts the plain goods list into the shared data set, which also ends a search made by
// BitBtn5Click. A database error is shown and not passed on, so callers carry on after it.
void TFrmgoods::loadList() {
    try {
        data_.goods_ado->reopen(goodsListSql());
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

// Refills the three combo boxes. Units and brands come from the database, while the kinds are two
// fixed entries. A failed query shows its error and leaves that one list short or empty; the
// others are still filled.
void TFrmgoods::fillLists() {
    auto names = [this](const QString& sql) {
        QStringList out;
        try {
            for (const QVariantMap& r : data_.ADOConnection1().select(sql)) {
                // Takes the first value of the row map, so the query must select a single column.
                // Names that differ only in outer blanks become equal after trimming and are
                // listed once.
                const QString n = r.first().toString().trimmed();
                if (!out.contains(n))
                    out << n;
            }
        } catch (const db::DbError& e) {
            ui::showDbError(e, this);
        }
        return out;
    };
    fillCombo(l_unit,
              names(QStringLiteral("SELECT DISTINCT unitname FROM tbl_unit ORDER BY unitname")));
    fillCombo(l_kind, {QStringLiteral("美容"), QStringLiteral("美发")});
    fillCombo(l_brand, names(goodsBrandListSql()));
}

// Enter walks through the fields and saves from the last one, l_down. It is not handed on to
// QDialog, which would press its default button.
void TFrmgoods::keyPressEvent(QKeyEvent* e) {
    if (mw::isEnter(e)) {
        if (focusWidget() == l_down)
            BitBtn1Click();
        else
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Switches the edit panel to adding. The cost price is unlocked because an earlier tb_modifyClick
// may have made it read-only. The fields are not cleared and keep what they last held.
void TFrmgoods::tb_addClick() {
    modify_ = false;
    originalId_.clear();
    l_price->setReadOnly(false);
    Panel3->show();
    l_id->setFocus();
}

// Fills the edit panel from the current row and switches it to modifying; with no current row
// nothing happens.
void TFrmgoods::tb_modifyClick() {
    db::DataSet* ds = data_.goods_ado;
    if (ds->isEmpty() || ds->currentRow() < 0)
        return;
    l_id->setText(ds->text("goods_id"));
    l_code->setText(ds->text("goods_code"));
    l_name->setText(ds->text("goods_name"));
    l_kind->setEditText(ds->text("goods_kind"));
    l_brand->setEditText(ds->text("goods_brand"));
    l_unit->setEditText(ds->value("goods_unit").toString()); // as stored, blanks and all
    l_stand->setText(ds->text("goods_stand"));
    l_price->setText(numberText(ds->value("goods_price")));
    l_sale->setText(numberText(ds->value("goods_sale")));
    l_place->setText(ds->text("goods_place"));
    l_up->setText(numberText(ds->value("goods_limup")));
    l_down->setText(numberText(ds->value("goods_limdown")));
    // The key is kept apart from l_id, which the operator can edit, and is passed to modifyGoods
    // beside the new values. It also stays the same if another grid row is chosen while the panel
    // is open.
    originalId_ = ds->value("goods_id").toString();
    modify_ = true;
    // Only the administrator changes a cost price.
    l_price->setReadOnly(!administrator());
    Panel3->show();
}

// Saves the edit panel as a new or a changed goods item, depending on modify_. Each refusal or
// error returns early with the panel still open, so the entries can be corrected and saved again.
void TFrmgoods::BitBtn1Click() {
    GoodsEntry e;
    e.id = l_id->text();
    e.code = l_code->text();
    e.name = l_name->text();
    e.kind = l_kind->currentText();
    e.brand = l_brand->currentText();
    e.unit = l_unit->currentText();
    e.stand = l_stand->text();
    e.price = l_price->text();
    e.sale = l_sale->text();
    e.place = l_place->text();
    e.up = l_up->text();
    e.down = l_down->text();
    const QString problem = goodsNumberProblem(e);
    if (!problem.isEmpty()) {
        showmsg(2, problem);
        return;
    }
    // A number of blanks only counts as missing. The text itself goes on untrimmed in e.id.
    if (e.id.trimmed().isEmpty()) {
        showmsg(5, QStringLiteral("货品编号"));
        l_id->setFocus();
        return;
    }
    db::Db& db = data_.ADOConnection1();
    GoodsSave r = GoodsSave::Saved;
    try {
        // Both calls share one try block, so a failure in addGoodsLists means that the goods item
        // is not written.
        addGoodsLists(db, e);
        r = modify_ ? modifyGoods(db, originalId_, e, administrator()) : addGoods(db, e);
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
        return;
    }
    if (r == GoodsSave::Duplicate) {
        showmsg(1, QStringLiteral("编号 ") + e.id + QStringLiteral(" 已经存在!"));
        return;
    }
    if (r == GoodsSave::NoRight) {
        showmsg(1, QStringLiteral("无此权限"));
        return;
    }
    // Reloading can move the current row, so its index is noted first. It serves as fallback when
    // the saved number is not found in the new list, for instance after a failed reload.
    const int row = data_.goods_ado->currentRow();
    loadList();
    fillLists();
    if (!data_.goods_ado->locate("goods_id", e.id.trimmed()))
        data_.goods_ado->setCurrentRow(row);
    if (modify_) {
        originalId_.clear();
        Panel3->hide();
    } else {
        // The panel keeps its values for the next goods item.
        l_id->setFocus();
    }
}

// Only hides the panel. modify_ and originalId_ may stay set, because tb_addClick and
// tb_modifyClick both set them anew.
void TFrmgoods::BitBtn2Click() {
    Panel3->hide();
}

// Deletes the current goods once the question is answered with 1. The row index is restored after
// the refresh, so with row 3 deleted the former row 4 becomes current.
void TFrmgoods::tb_deleteClick() {
    db::DataSet* ds = data_.goods_ado;
    if (ds->isEmpty() || ds->currentRow() < 0)
        return;
    if (showmsg(4, ds->text("goods_name")) != 1)
        return;
    try {
        const int row = ds->currentRow();
        deleteGoods(data_.ADOConnection1(), ds->value("goods_id").toString());
        ds->refresh();
        ds->setCurrentRow(row);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

void TFrmgoods::tb_queryClick() {
    Panel9->show();
}

// The values placed in params belong to the returned SQL and must go into the same reopen call.
// The panel stays open for another search.
void TFrmgoods::BitBtn5Click() {
    db::Params params;
    const QString sql = goodsSearchSql(LabeledEdit5->text(), LabeledEdit6->text(), &params);
    try {
        data_.goods_ado->reopen(sql, params);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

// Hides the panel but leaves the search result in the grid; tb_refreshClick brings back the whole
// list.
void TFrmgoods::BitBtn6Click() {
    Panel9->hide();
}

void TFrmgoods::tb_refreshClick() {
    loadList();
}

// Prints the rows now in the data set, so after a search only the matches appear. An empty list
// still opens the preview, with headers alone.
void TFrmgoods::tb_printClick() {
    db::DataSet* ds = data_.goods_ado;
    ListReport r;
    r.title = QStringLiteral("货  品  信  息");
    r.headers = {QStringLiteral("货品编号"), QStringLiteral("货品名称"), QStringLiteral("种类"),
                 QStringLiteral("品牌"),     QStringLiteral("规格"),     QStringLiteral("代码"),
                 QStringLiteral("产地")};
    r.rowNumbers = true;
    for (int i = 0; i < ds->rowCount(); ++i) {
        QStringList cells;
        // The order must match r.headers, since cells and captions are paired by position. Rows
        // are read by index, which leaves the current row where it is.
        for (const char* c : {"goods_id", "goods_name", "goods_kind", "goods_brand", "goods_stand",
                              "goods_code", "goods_place"})
            cells << ds->value(i, QString::fromLatin1(c)).toString().trimmed();
        r.rows << cells;
    }
    previewListReport(r, this);
}

// Opens the cost price panel for the current row, or closes it if it is already open. Other
// operators than the administrator are turned away first.
void TFrmgoods::tb_priceClick() {
    if (!administrator()) {
        showmsg(1, QStringLiteral("无此权限"));
        return;
    }
    if (Panel5->isVisible()) {
        Panel5->hide();
        return;
    }
    db::DataSet* ds = data_.goods_ado;
    // Remembers the goods the panel was opened for. An empty number makes BitBtn3Click return
    // without saving.
    priceId_ = ds->currentRow() >= 0 ? ds->value("goods_id").toString() : QString();
    LabeledEdit1->setText(ds->text("goods_name"));
    LabeledEdit2->setText(numberText(ds->value("goods_price")));
    Panel5->show();
}

// Writes the price to the goods in priceId_, even if another row has been chosen since. The panel
// stays open afterwards.
void TFrmgoods::BitBtn3Click() {
    db::DataSet* ds = data_.goods_ado;
    if (ds->isEmpty() || priceId_.isEmpty() || LabeledEdit1->text().trimmed().isEmpty())
        return;
    bool ok = false;
    // The conversion serves only as a check; setCostPrice receives the text as typed and is told
    // the operator's right as well.
    Money::fromString(LabeledEdit2->text(), &ok);
    if (!ok) {
        showmsg(2, QStringLiteral("进价非法"));
        return;
    }
    try {
        if (setCostPrice(data_.ADOConnection1(), priceId_, LabeledEdit2->text(), administrator()) ==
            GoodsSave::NoRight) {
            showmsg(1, QStringLiteral("无此权限"));
            return;
        }
        // Returns to the goods just priced, or to the former row index if it is not in the
        // refreshed list.
        const int row = ds->currentRow();
        ds->refresh();
        if (!ds->locate("goods_id", priceId_.trimmed()))
            ds->setCurrentRow(row);
    } catch (const db::DbError&) {
        // A refused price is dropped without a message.
    }
}

void TFrmgoods::BitBtn4Click() {
    Panel5->hide();
}

void TFrmgoods::tb_endClick() {
    close();
}
