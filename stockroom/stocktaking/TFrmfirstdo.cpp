// Window of the opening stock: the goods a new shop holds, entered, corrected, priced and formed
// into the stock base.
#include "stockroom/stocktaking/TFrmfirstdo.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/platform/clock.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/share_class_ui.h"
#include "stockroom/master/goods_master.h"
#include "stockroom/master/master_widgets.h"
#include "stockroom/stocktaking/stocktaking_widgets.h"

using namespace stockroom;

namespace {

// Keeps the opening stock in one grid and works on it through panels for adding, modifying,
// pricing and searching, shown on demand. Adding, modifying and pricing take the same path: the
// handler gathers the fields, calls a function that writes to the database, lets showOutcome judge
// the result and, on success, reads csh_ again and finds the line by its number. Deleting,
// modifying and pricing repeat the SQL csh_ last ran, so a search stays in force, while adding and
// 刷新 start from the list's own SQL. modifyId_ carries the line's number from ToolButton14Click to
// SpeedButton7Click.
QDateEdit* dateEdit(QWidget* parent, const char* name) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

// An expiry left blank is held at the edit's lowest date: its calendar
// would open in that month of 1900. It opens at today's month instead, and
// the field stays blank until a day is chosen.
class BlankOpensAtToday : public QObject {
public:
    // The edit is the parent and so deletes the filter with itself; callers need not keep the
    // pointer. The edit must already have its calendar popup switched on, as dateEdit does,
    // because Qt gives no calendar widget without it.
    explicit BlankOpensAtToday(QDateEdit* edit) : QObject(edit), edit_(edit) {
        edit->calendarWidget()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Blank means both that a special text is set and that the date is the lowest one. An edit
        // without special text shows its lowest date as a real date, and its calendar is left
        // alone.
        if (e->type() == QEvent::Show && !edit_->specialValueText().isEmpty() &&
            edit_->date() == edit_->minimumDate()) {
            const QDate today = platform::clock().today();
            // Only the page shown is turned, the date is not touched. The field therefore still
            // counts as blank in SpeedButton2Click if the user closes the calendar without
            // choosing.
            edit_->calendarWidget()->setCurrentPage(today.year(), today.month());
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QDateEdit* edit_;
};

void fillCombo(QComboBox* c, const QStringList& items) {
    c->clear();
    c->addItems(items);
    // Adding items to an empty box selects the first of them. Index -1 and an empty text undo
    // that, so that no value is entered which the user did not choose.
    c->setCurrentIndex(-1);
    c->setEditText(QString());
}

// Label and control pairs into a grid, three pairs a row.
void layOut(QGridLayout* g, QWidget* parent, const QList<QPair<QWidget*, QString>>& fields) {
    // Each pair takes two grid columns, the label in the even one and its control to the right.
    // Field 7, for example, goes to row 7 / 3 = 2 with its label in column (7 % 3) * 2 = 2 and its
    // control in column 3.
    for (int i = 0; i < fields.size(); ++i) {
        g->addWidget(mw::label(parent, fields[i].second, fields[i].first), i / 3, (i % 3) * 2);
        g->addWidget(fields[i].first, i / 3, (i % 3) * 2 + 1);
    }
}

const QStringList kKinds = {QStringLiteral("美容"), QStringLiteral("美发")};

} // namespace

// Builds the controls only and reads nothing from the database; the list and the boxes are filled
// by FormShow at each opening. The four panels start hidden and are shown by their tool buttons.
TFrmfirstdo::TFrmfirstdo(TDataFrm& data, QWidget* parent) : QDialog(parent), data_(data) {
    setObjectName("Frmfirstdo");
    setWindowTitle(QStringLiteral("期初数据"));
    resize(980, 640);

    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    ToolButton1 = ui::namedToolButton(bar, "ToolButton1", QStringLiteral("添加"));
    ToolButton5 = ui::namedToolButton(bar, "ToolButton5", QStringLiteral("删除"));
    ToolButton14 = ui::namedToolButton(bar, "ToolButton14", QStringLiteral("修改"));
    ToolButton9 = ui::namedToolButton(bar, "ToolButton9", QStringLiteral("查询"));
    ToolButton16 = ui::namedToolButton(bar, "ToolButton16", QStringLiteral("刷新"));
    ToolButton8 = ui::namedToolButton(bar, "ToolButton8", QStringLiteral("录入进价"));
    ToolButton3 = ui::namedToolButton(bar, "ToolButton3", QStringLiteral("形成数据"));
    ToolButton11 = ui::namedToolButton(bar, "ToolButton11", QStringLiteral(" 退出 "));

    csh_ = new db::DataSet(data_.ADOConnection1(), QStringLiteral("csh_ado"), this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    // The names on the left are the columns the list's SQL must deliver. The warehouse is not
    // among the titled columns, yet ToolButton14Click reads it from the same row, so the SQL has
    // to select it as well.
    ui::bindGrid(DBGrid1, csh_,
                 {{"goods_kind", "种类"},
                  {"goods_id", "货品编号"},
                  {"goods_name", "货品名称"},
                  {"goods_brand", "品牌"},
                  {"goods_stand", "规格"},
                  {"goods_unit", "单位"},
                  {"goods_num", "库存数量"},
                  {"goods_code", "货品代码"},
                  {"goods_price", "进价"},
                  {"goods_sale", "售价"},
                  {"goods_place", "产地"},
                  {"goods_limup", "库存上限"},
                  {"goods_limdown", "库存下限"},
                  {"goods_date", "生产日期"},
                  {"goods_yxdate", "有效期至"}});
    // Keeps the price panel on the selected line, which matters because SpeedButton3Click saves to
    // the current row. Panel5 is created further down; this works because the list is not opened
    // before FormShow, so no row changes until then.
    connect(csh_, &db::DataSet::currentRowChanged, this, [this](int) {
        if (Panel5->isVisible())
            fillPrices();
    });

    // Add panel.
    Panel3 = new QGroupBox(this);
    Panel3->setObjectName("Panel3");
    auto* g3 = new QGridLayout(Panel3);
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
    l_down = mw::edit(Panel3, "l_down");
    l_up = mw::edit(Panel3, "l_up");
    l_num = mw::edit(Panel3, "l_num");
    l_date = dateEdit(Panel3, "l_date");
    l_yxdate = dateEdit(Panel3, "l_yxdate");
    new BlankOpensAtToday(l_yxdate);
    l_warehouse = mw::combo(Panel3, "l_warehouse");
    layOut(g3, Panel3,
           {{l_id, "货品编号"},
            {l_code, "货品代码"},
            {l_name, "货品名称"},
            {l_kind, "种类"},
            {l_brand, "品牌"},
            {l_unit, "单位"},
            {l_stand, "规格"},
            {l_price, "进价"},
            {l_sale, "售价"},
            {l_place, "产地"},
            {l_down, "库存下限"},
            {l_up, "库存上限"},
            {l_num, "库存数量"},
            {l_date, "生产日期"},
            {l_yxdate, "有效期至"},
            {l_warehouse, "仓库"}});
    SpeedButton2 = mw::button(Panel3, "SpeedButton2", QStringLiteral("确定"));
    SpeedButton1 = mw::button(Panel3, "SpeedButton1", QStringLiteral("取消"));
    // The sixteen pairs fill rows 0 to 5 (the last has index 15, and 15 / 3 = 5), so the buttons
    // take row 6. Another three fields would need this row.
    g3->addWidget(SpeedButton2, 6, 4);
    g3->addWidget(SpeedButton1, 6, 5);
    Panel3->hide();

    // Modify panel.
    Panel7 = new QGroupBox(this);
    Panel7->setObjectName("Panel7");
    auto* g7 = new QGridLayout(Panel7);
    k_id = mw::edit(Panel7, "k_id");
    k_code = mw::edit(Panel7, "k_code");
    k_name = mw::edit(Panel7, "k_name");
    k_kind = mw::combo(Panel7, "k_kind");
    k_kind->addItems(kKinds);
    k_brand = mw::combo(Panel7, "k_brand");
    k_unit = mw::combo(Panel7, "k_unit");
    k_stand = mw::edit(Panel7, "k_stand");
    k_place = mw::edit(Panel7, "k_place");
    k_num = mw::edit(Panel7, "k_num");
    k_date = dateEdit(Panel7, "k_date");
    k_yxdate = dateEdit(Panel7, "k_yxdate");
    k_warehouse = mw::combo(Panel7, "k_warehouse");
    layOut(g7, Panel7,
           {{k_id, "货品编号"},
            {k_code, "货品代码"},
            {k_name, "货品名称"},
            {k_kind, "种类"},
            {k_brand, "品牌"},
            {k_unit, "单位"},
            {k_stand, "规格"},
            {k_place, "产地"},
            {k_num, "库存数量"},
            {k_date, "生产日期"},
            {k_yxdate, "有效期至"},
            {k_warehouse, "仓库"}});
    SpeedButton7 = mw::button(Panel7, "SpeedButton7", QStringLiteral("确定"));
    SpeedButton6 = mw::button(Panel7, "SpeedButton6", QStringLiteral("取消"));
    // Twelve pairs fill rows 0 to 3, which leaves row 4 for the buttons.
    g7->addWidget(SpeedButton7, 4, 4);
    g7->addWidget(SpeedButton6, 4, 5);
    Panel7->hide();

    // Price panel.
    Panel5 = new QGroupBox(this);
    Panel5->setObjectName("Panel5");
    auto* g5 = new QHBoxLayout(Panel5);
    LabeledEdit1 = mw::edit(Panel5, "LabeledEdit1");
    LabeledEdit1->setReadOnly(true);
    LabeledEdit2 = mw::edit(Panel5, "LabeledEdit2");
    LabeledEdit3 = mw::edit(Panel5, "LabeledEdit3");
    LabeledEdit4 = mw::edit(Panel5, "LabeledEdit4");
    SpeedButton3 = mw::button(Panel5, "SpeedButton3", QStringLiteral("确定"));
    SpeedButton4 = mw::button(Panel5, "SpeedButton4", QStringLiteral("取消"));
    // Has no caption and is flat and tiny, so it hardly shows in the panel's corner; it starts
    // SpeedButton5Click.
    SpeedButton5 = mw::button(Panel5, "SpeedButton5", QString());
    SpeedButton5->setFlat(true);
    SpeedButton5->setFixedSize(12, 12);
    for (const auto& [e, t] : QList<QPair<QLineEdit*, QString>>{{LabeledEdit1, "货品名称"},
                                                                {LabeledEdit2, "货品进价"},
                                                                {LabeledEdit3, "期初数量"},
                                                                {LabeledEdit4, "货品售价"}}) {
        g5->addWidget(mw::label(Panel5, t, e));
        g5->addWidget(e);
    }
    g5->addWidget(SpeedButton3);
    g5->addWidget(SpeedButton4);
    g5->addWidget(SpeedButton5, 0, Qt::AlignTop | Qt::AlignRight);
    Panel5->hide();

    // Search panel.
    Panel9 = new QGroupBox(this);
    Panel9->setObjectName("Panel9");
    auto* g9 = new QHBoxLayout(Panel9);
    LabeledEdit5 = mw::edit(Panel9, "LabeledEdit5");
    LabeledEdit6 = mw::edit(Panel9, "LabeledEdit6");
    SpeedButton8 = mw::button(Panel9, "SpeedButton8", QStringLiteral("确定"));
    SpeedButton9 = mw::button(Panel9, "SpeedButton9", QStringLiteral("取消"));
    g9->addWidget(mw::label(Panel9, QStringLiteral("货品编号"), LabeledEdit5));
    g9->addWidget(LabeledEdit5);
    g9->addWidget(mw::label(Panel9, QStringLiteral("货品代码"), LabeledEdit6));
    g9->addWidget(LabeledEdit6);
    g9->addWidget(SpeedButton8);
    g9->addWidget(SpeedButton9);
    Panel9->hide();

    auto* v = new QVBoxLayout(this);
    v->addWidget(bar);
    v->addWidget(Panel3);
    v->addWidget(Panel7);
    v->addWidget(Panel5);
    v->addWidget(Panel9);
    v->addWidget(DBGrid1, 1);

    // The form sees every key first: Enter moves on as Tab does.
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QDateEdit*>(w))
            w->installEventFilter(this);

    connect(ToolButton1, &QToolButton::clicked, this, &TFrmfirstdo::ToolButton1Click);
    connect(ToolButton5, &QToolButton::clicked, this, &TFrmfirstdo::ToolButton5Click);
    connect(ToolButton14, &QToolButton::clicked, this, &TFrmfirstdo::ToolButton14Click);
    connect(ToolButton9, &QToolButton::clicked, this, &TFrmfirstdo::ToolButton9Click);
    connect(ToolButton16, &QToolButton::clicked, this, &TFrmfirstdo::ToolButton16Click);
    connect(ToolButton8, &QToolButton::clicked, this, &TFrmfirstdo::ToolButton8Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TFrmfirstdo::ToolButton3Click);
    connect(ToolButton11, &QToolButton::clicked, this, &QDialog::close);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmfirstdo::SpeedButton2Click);
    connect(SpeedButton1, &QPushButton::clicked, Panel3, &QWidget::hide);
    connect(SpeedButton7, &QPushButton::clicked, this, &TFrmfirstdo::SpeedButton7Click);
    connect(SpeedButton6, &QPushButton::clicked, Panel7, &QWidget::hide);
    connect(SpeedButton3, &QPushButton::clicked, this, &TFrmfirstdo::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, Panel5, &QWidget::hide);
    connect(SpeedButton5, &QPushButton::clicked, this, &TFrmfirstdo::SpeedButton5Click);
    connect(SpeedButton8, &QPushButton::clicked, this, &TFrmfirstdo::SpeedButton8Click);
    connect(SpeedButton9, &QPushButton::clicked, Panel9, &QWidget::hide);
}

void TFrmfirstdo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The list, the boxes and the entries start afresh only on a new opening; otherwise what the
    // user has typed stays.
    if (opening_.opens())
        FormShow();
}

void TFrmfirstdo::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    opening_.closes(e);
}

bool TFrmfirstdo::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && mw::isEnter(static_cast<QKeyEvent*>(e))) {
        // Enter in the warehouse, the last field of the add panel, confirms the entry, and the
        // same holds for the modify panel below. Both the box and its inner line edit are
        // compared, because either can be the object the key is sent to.
        if (o == l_warehouse || o == l_warehouse->lineEdit())
            SpeedButton2Click();
        else if (o == k_warehouse || o == k_warehouse->lineEdit())
            SpeedButton7Click();
        else
            focusNextChild();
        // Consumes the key. Passed on, Enter would reach QDialog, which presses its default
        // button, and one keystroke could act twice.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TFrmfirstdo::FormShow() {
    // Emptied before fillBoxes runs, because that puts back whatever text it finds in these boxes
    // and would carry entries over from the last opening.
    for (QComboBox* c : {l_unit, l_brand, l_kind, l_warehouse})
        c->clear();
    clearform(this);
    loadList(openingListSql(false));
    Panel3->hide();
    fillBoxes();
}

void TFrmfirstdo::fillBoxes() {
    db::Db& db = data_.ADOConnection1();
    try {
        // All three lists are read before the first box is touched, so a failing query leaves the
        // four boxes as they were and not partly filled.
        QStringList units;
        for (const QVariantMap& r :
             db.select(QStringLiteral("SELECT DISTINCT unitname FROM tbl_unit WHERE unitname IS "
                                      "NOT NULL ORDER BY unitname"))) {
            const QString u = r.value("unitname").toString().trimmed();
            // DISTINCT compares the untrimmed names, so two units that differ only in blanks
            // around them come back as two rows. Trimming makes them equal, and the second is
            // dropped here; a name of blanks only is dropped too.
            if (!u.isEmpty() && !units.contains(u))
                units << u;
        }
        QStringList houses;
        for (const QVariantMap& r :
             db.select(QStringLiteral("SELECT name FROM tbl_houseware ORDER BY houseid")))
            houses << r.value("name").toString();
        const QStringList brands = openingBrands(db);
        // Entries typed into the add panel stay while the lists are filled again.
        auto refill = [](QComboBox* c, const QStringList& items) {
            // Must be taken before fillCombo, which empties the text along with the items.
            const QString text = c->currentText();
            fillCombo(c, items);
            c->setEditText(text);
        };
        refill(l_unit, units);
        refill(l_kind, kKinds);
        refill(l_brand, brands);
        refill(l_warehouse, houses);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

// Reports a failed read itself and returns normally, so callers carry on with their next step,
// such as locating a line or hiding a panel, whether or not the list was read.
void TFrmfirstdo::loadList(const QString& sql, const db::Params& p) {
    try {
        csh_->reopen(sql, p);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

// Returns true when the caller should go on as after a save, and false when the user's entries
// must stay for correction. Incomplete gives false without any message.
bool TFrmfirstdo::showOutcome(const OpeningOutcome& o) {
    switch (o.result) {
    case OpeningResult::Invalid:
        showmsg(2, o.message);
        return false;
    case OpeningResult::Incomplete:
        return false;
    case OpeningResult::Duplicate:
        showmsg(1, o.message);
        return false;
    // Tells the user something and still counts as saved, unlike Duplicate, so the caller reloads
    // the list.
    case OpeningResult::CatalogueHad:
        showmsg(1, o.message);
        return true;
    case OpeningResult::Saved:
        return true;
    }
    return false;
}

void TFrmfirstdo::ToolButton1Click() {
    Panel3->show();
    l_id->setFocus();
    // A new line is produced today; its expiry is the user's to give, so it
    // starts empty (shown blank at the edit's lowest date).
    l_date->setDate(platform::clock().today());
    // The lowest date is set before the date is moved to it. The special text is a single blank
    // because an empty one would switch the feature off and show 1900-01-01 instead.
    l_yxdate->setMinimumDate(QDate(1900, 1, 1));
    l_yxdate->setSpecialValueText(QStringLiteral(" "));
    l_yxdate->setDate(l_yxdate->minimumDate());
}

void TFrmfirstdo::SpeedButton2Click() {
    // The same test as in BlankOpensAtToday: 1900-01-01 stands for no expiry given. It is caught
    // before the entry is built, as it would otherwise go to addOpening as a real date.
    if (l_yxdate->date() == l_yxdate->minimumDate() && !l_yxdate->specialValueText().isEmpty()) {
        showmsg(5, QStringLiteral("有效期至"));
        l_yxdate->setFocus();
        return;
    }
    // The values are matched by position and nearly all are strings, so two swapped ones would
    // still compile. Note that the lower limit comes before the upper one.
    OpeningEntry e{l_id->text(),           l_code->text(),
                   l_name->text(),         l_kind->currentText(),
                   l_brand->currentText(), l_unit->currentText(),
                   l_stand->text(),        l_price->text(),
                   l_sale->text(),         l_place->text(),
                   l_down->text(),         l_up->text(),
                   l_num->text(),          l_date->date(),
                   l_yxdate->date(),       l_warehouse->currentText()};
    OpeningOutcome o;
    try {
        o = addOpening(data_.ADOConnection1(), e);
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
        return;
    }
    // The reload uses the list's own SQL and not that of a search, which might leave out the new
    // line. The panel stays open with its entries, and the focus returns to the number for the
    // next line.
    if (showOutcome(o)) {
        loadList(openingListSql(false));
        csh_->locate(QStringLiteral("goods_id"), e.id.trimmed());
        fillBoxes();
    }
    l_id->setFocus();
}

void TFrmfirstdo::ToolButton5Click() {
    if (csh_->isEmpty() || csh_->currentRow() < 0)
        return;
    // Only the answer 1 deletes; any other leaves the line alone.
    if (showmsg(4, csh_->text("goods_name")) != 1)
        return;
    try {
        deleteOpening(data_.ADOConnection1(), csh_->text("goods_id"));
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
    // Also reached after a failed delete, so the grid is read again from the database in either
    // case.
    loadList(csh_->sql(), csh_->params());
}

void TFrmfirstdo::ToolButton14Click() {
    if (csh_->isEmpty() || csh_->currentRow() < 0)
        return;
    Panel7->show();
    modifyId_ = csh_->text("goods_id");
    k_id->setText(modifyId_);
    k_code->setText(csh_->text("goods_code"));
    k_name->setText(csh_->text("goods_name"));
    // setEditText is used for the boxes because a stored value need not be among their items.
    k_kind->setEditText(csh_->text("goods_kind"));
    k_brand->setEditText(csh_->text("goods_brand"));
    k_unit->setEditText(csh_->text("goods_unit"));
    k_stand->setText(csh_->text("goods_stand"));
    k_place->setText(csh_->text("goods_place"));
    k_num->setText(numberText(csh_->value("goods_num")));
    k_date->setDate(parseDate(csh_->text("goods_date")));
    k_yxdate->setDate(parseDate(csh_->text("goods_yxdate")));
    k_warehouse->setEditText(csh_->text("warehouse"));
    k_id->setFocus();
}

void TFrmfirstdo::SpeedButton7Click() {
    // Nothing is being modified: modifyId_ is emptied after a successful save, so a second
    // confirmation does not write again.
    if (modifyId_.isEmpty())
        return;
    // Filled by name, since this panel has no prices and no stock limits; those members keep the
    // defaults of OpeningEntry.
    OpeningEntry e;
    e.id = k_id->text();
    e.code = k_code->text();
    e.name = k_name->text();
    e.kind = k_kind->currentText();
    e.brand = k_brand->currentText();
    e.unit = k_unit->currentText();
    e.stand = k_stand->text();
    e.place = k_place->text();
    e.num = k_num->text();
    e.date = k_date->date();
    e.yxdate = k_yxdate->date();
    e.warehouse = k_warehouse->currentText();
    OpeningOutcome o;
    try {
        o = modifyOpening(data_.ADOConnection1(), modifyId_, e);
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
        return;
    }
    // A refused change keeps the panel and modifyId_, so the user can correct the entry and
    // confirm again.
    if (!showOutcome(o))
        return;
    Panel7->hide();
    modifyId_.clear();
    loadList(csh_->sql(), csh_->params());
    // Looks for the number as entered now, because the old one no longer exists if it was changed.
    csh_->locate(QStringLiteral("goods_id"), e.id.trimmed());
}

// Runs when the price panel opens and on each row change while it is visible. With no current row
// it returns early and leaves the fields as they are.
void TFrmfirstdo::fillPrices() {
    if (csh_->isEmpty() || csh_->currentRow() < 0)
        return;
    LabeledEdit1->setText(csh_->text("goods_name"));
    LabeledEdit2->setText(numberText(csh_->value("goods_price")));
    LabeledEdit3->setText(numberText(csh_->value("goods_num")));
    LabeledEdit4->setText(numberText(csh_->value("goods_sale")));
}

void TFrmfirstdo::ToolButton8Click() {
    // The button toggles: a second click closes the panel without saving.
    if (Panel5->isVisible()) {
        Panel5->hide();
        return;
    }
    Panel5->show();
    fillPrices();
}

void TFrmfirstdo::SpeedButton3Click() {
    // The name field is read-only and filled from the row, so when it is blank either no line was
    // loaded or the goods have no name; nothing is saved then.
    if (csh_->isEmpty() || csh_->currentRow() < 0 || LabeledEdit1->text().trimmed().isEmpty())
        return;
    const QString id = csh_->text("goods_id");
    OpeningOutcome o;
    try {
        // The order is purchase price, sale price, quantity, which is not the order of the boxes:
        // the quantity stands in LabeledEdit3, between the two prices.
        o = setOpeningPrices(data_.ADOConnection1(), id, LabeledEdit2->text(), LabeledEdit4->text(),
                             LabeledEdit3->text());
    } catch (const db::DbError& err) {
        ui::showDbError(err, this);
        return;
    }
    if (!showOutcome(o))
        return;
    loadList(csh_->sql(), csh_->params());
    // Returns to the line just priced, using the number copied before the reload.
    csh_->locate(QStringLiteral("goods_id"), id);
}

// Forms the stock under today's date from the platform clock. The outcome is told by a fixed
// message either way, so the text of a database error is not shown here.
void TFrmfirstdo::ToolButton3Click() {
    try {
        formOpeningStock(data_.ADOConnection1(), platform::clock().today());
    } catch (const db::DbError&) {
        showmsg(1, QStringLiteral("为知错误！"));
        return;
    }
    showmsg(1, QStringLiteral("操作成功！"));
}

// Asks no confirmation before it rebuilds, and the grid is not read again afterwards.
void TFrmfirstdo::SpeedButton5Click() {
    try {
        rebuildOpeningLines(data_.ADOConnection1());
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        return;
    }
    ui::Messages::info(QString(), QStringLiteral("ok"), this);
}

void TFrmfirstdo::ToolButton9Click() {
    Panel9->show();
    LabeledEdit5->setFocus();
}

void TFrmfirstdo::SpeedButton8Click() {
    db::Params p;
    const QString sql = openingSearchSql(LabeledEdit5->text(), LabeledEdit6->text(), &p);
    // Empty SQL means there is nothing to search for; the list stays and the panel remains open
    // for input.
    if (sql.isEmpty())
        return;
    // From here on csh_ holds the search with its parameters, and the reloads after deleting,
    // modifying and pricing repeat it until an addition or 刷新 replaces it.
    loadList(sql, p);
    Panel9->hide();
}

void TFrmfirstdo::ToolButton16Click() {
    // Ends a search in force, because it passes fresh SQL without parameters and does not reuse
    // that of csh_.
    loadList(openingListSql(true));
}
