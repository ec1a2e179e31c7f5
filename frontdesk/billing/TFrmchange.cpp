// Window "疗程计次": counts one visit of a member's course, with the goods used, and prints its
// receipts.
#include "frontdesk/billing/TFrmchange.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/print/printer_ui.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/focus_selected.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/number_keys.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/billing_money.h"
#include "frontdesk/billing/visit_receipt.h"

using namespace billing;

namespace {
const QString kAll = QStringLiteral("全部");

QString saveTitle() {
    return QStringLiteral("Velatra美容美发综合管理信息系统");
}
QLineEdit* changeEdit(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}
// The list refuses keyboard focus, so neither Tab nor a click pulls the keyboard out of the entry
// fields. Rows are still picked and double-clicked with the mouse.
QTableView* goodsList(QWidget* parent, const char* name) {
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setFocusPolicy(Qt::NoFocus);
    return g;
}
bool isEnterKey(int k) {
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}
// Up and Down move the current row of a shown list.
bool moveIn(QTableView* g, db::DataSet* ds, int key) {
    // A hidden list makes this false, and eventFilter() then lets the key go on to the field
    // itself.
    return g->isVisible() && ui::moveCurrentRow(ds, key);
}

// The measurement fields of the slimming panel, in their Enter order.
const QList<std::pair<const char*, const char*>>& measureFields() {
    // Each pair is a key and its caption. The key becomes the field's object name, its key in
    // measures and its key in the save request. The order has to live in this list because
    // measures is a QHash and keeps none.
    static const QList<std::pair<const char*, const char*>> f = {
        {"sg", "身高"},        {"tz", "体重"},      {"xxw", "下胸围"},   {"sxw", "上胸围"},
        {"xcd", "胸部下垂度"}, {"rjj", "乳间距"},   {"yw", "腰围"},      {"fw", "腹围"},
        {"dtwr", "大腿围R"},   {"dtwl", "大腿围L"}, {"xtwr", "小腿围R"}, {"xtwl", "小腿围L"},
        {"dw", "臀围"},        {"dg", "臀高"},      {"bwr", "臂围R"},    {"bwl", "臂围L"},
        {"bk", "背宽"}};
    return f;
}
// The order of these twelve columns is relied on by position in two places: goodscodeEnter() fills
// the cells from a list in the same order, and request() reads them back by number. A column moved
// or added here must be changed in both, or values land under the wrong field.
const QStringList kGoodsColumns = {
    QStringLiteral("货品编号"), QStringLiteral("货品名称"), QStringLiteral("种类"),
    QStringLiteral("品牌"),     QStringLiteral("数量"),     QStringLiteral("单位"),
    QStringLiteral("规格"),     QStringLiteral("生产日期"), QStringLiteral("有效期至"),
    QStringLiteral("产地"),     QStringLiteral("仓库"),     QStringLiteral("货品代码")};
} // namespace

// Builds the widgets, datasets and connections once, for all later showings. Nothing of a
// particular visit is set here: prepare() brings the course's values, and FormShow() then loads
// the lists and makes the numbers each time the window is shown.
TFrmchange::TFrmchange(frontdesk::Session& session, QWidget* parent)
    : ui::RuledDialog(parent), session_(session) {
    setObjectName("Frmchange");
    setWindowTitle(QStringLiteral("疗程计次"));
    db::Db& con = session_.dm->ADOCon();
    presold_ = new db::DataSet(con, "presold", this);
    used_ = new db::DataSet(con, "usedgoods", this);
    // This is the one dataset of the window that is given a table and a key column. usedDblClick()
    // removes its current row through them.
    used_->setTable(QStringLiteral("tbl_usegoods"), {QStringLiteral("id")});
    emp_ = new db::DataSet(con, "visitemp", this);
    server_ = new db::DataSet(con, "visitserver", this);
    store_ = new db::DataSet(con, "visitstore", this);

    auto* lay = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    lay->addLayout(top);
    Label_lsid = new QLabel(this);
    Label_lsid->setObjectName("Label_lsid");
    Label_lsid->setToolTip(QStringLiteral("档案编号"));
    Label_zs = new QLabel(QStringLiteral("该疗程为赠送"), this);
    Label_zs->setObjectName("Label_zs");
    top->addWidget(Label_lsid, 0, 0);
    top->addWidget(Label_zs, 0, 1);
    auto caption = [&](const QString& t, int r, int c) {
        top->addWidget(new QLabel(t, this), r, c);
    };
    caption(QStringLiteral("次    数"), 1, 0);
    edt_lctime = changeEdit(this, "edt_lctime");
    top->addWidget(edt_lctime, 1, 1);
    caption(QStringLiteral("计次日期"), 1, 2);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker1->setReadOnly(true); // the visit is dated today
    top->addWidget(DateTimePicker1, 1, 3);
    caption(QStringLiteral("照片位置"), 2, 0);
    edt_photoplace = changeEdit(this, "edt_photoplace");
    top->addWidget(edt_photoplace, 2, 1, 1, 3);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setFixedSize(120, 120);
    Image1->setFrameShape(QFrame::Box);
    // A QLabel has no clicked signal, so the mouse press is caught in eventFilter(), which opens
    // the photo choice.
    Image1->installEventFilter(this);
    top->addWidget(Image1, 0, 4, 4, 1);
    caption(QStringLiteral("项目名称"), 3, 0);
    edt_item = changeEdit(this, "edt_item");
    top->addWidget(edt_item, 3, 1);
    caption(QStringLiteral("备注"), 3, 2);
    edt_remark = changeEdit(this, "edt_remark");
    top->addWidget(edt_remark, 3, 3);
    grid_server = ui::pickList(this, "grid_server");
    ui::bindGrid(grid_server, server_,
                 ui::columns({{"serverid", "服务编号"},
                              {"servername", "服务名称"},
                              {"servercode", "服务代号"},
                              {"servershow", "服务说明"},
                              {"servermoney", "金额"}}));
    lay->addWidget(grid_server);

    auto* staff = new QHBoxLayout;
    lay->addLayout(staff);
    edt_mrsname = changeEdit(this, "edt_mrsname");
    edt_mrstc = changeEdit(this, "edt_mrstc");
    edt_zlname = changeEdit(this, "edt_zlname");
    edt_zltc = changeEdit(this, "edt_zltc");
    staff->addWidget(new QLabel(QStringLiteral("美容师"), this));
    staff->addWidget(edt_mrsname);
    staff->addWidget(new QLabel(QStringLiteral("提成金额"), this));
    staff->addWidget(edt_mrstc);
    staff->addWidget(new QLabel(QStringLiteral("助理"), this));
    staff->addWidget(edt_zlname);
    staff->addWidget(new QLabel(QStringLiteral("提成金额"), this));
    staff->addWidget(edt_zltc);
    grid_emp = ui::pickList(this, "grid_emp");
    ui::bindGrid(
        grid_emp, emp_,
        ui::columns({{"empid", "员工编号"}, {"empname", "员工姓名"}, {"jobpower", "职权"}}));
    lay->addWidget(grid_emp);

    p_reduceweight = new QWidget(this);
    p_reduceweight->setObjectName("p_reduceweight");
    auto* mg = new QGridLayout(p_reduceweight);
    mg->addWidget(new QLabel(QStringLiteral("身体尺寸:"), p_reduceweight), 0, 0);
    int i = 0;
    // Six caption and field pairs stand in each grid row, below the heading in row 0. For example,
    // i = 7 gives row 1 + 7 / 6 = 2 and columns 2 and 3. The seventeen fields thus fill rows 1 to
    // 3, the last with five pairs.
    for (const auto& [col, label] : measureFields()) {
        QLineEdit* e = changeEdit(p_reduceweight, QString::fromLatin1(col));
        measures.insert(QString::fromLatin1(col), e);
        mg->addWidget(new QLabel(QString::fromUtf8(label), p_reduceweight), 1 + i / 6, (i % 6) * 2);
        mg->addWidget(e, 1 + i / 6, (i % 6) * 2 + 1);
        ++i;
    }
    lay->addWidget(p_reduceweight);

    auto* goods = new QGridLayout;
    lay->addLayout(goods);
    cb_brand = new QComboBox(this);
    cb_brand->setObjectName("cb_brand");
    cb_kind = new QComboBox(this);
    cb_kind->setObjectName("cb_kind");
    goods->addWidget(new QLabel(QStringLiteral("品    牌"), this), 0, 0);
    goods->addWidget(cb_brand, 0, 1);
    goods->addWidget(new QLabel(QStringLiteral("种    类"), this), 0, 2);
    goods->addWidget(cb_kind, 0, 3);
    // The goods lists stand in the window's layout at every showing: they are
    // no pick lists, which close with their window.
    grid_presold = goodsList(this, "grid_presold");
    ui::bindGrid(grid_presold, presold_,
                 ui::columns({{"goodsid", "编号"},
                              {"goodsname", "货品名称"},
                              {"goods_kind", "种类"},
                              {"goods_brand", "品牌"},
                              {"goods_stand", "规格"},
                              {"goods_unit", "单位"},
                              {"serverid", "疗程编号"},
                              {"servername", "疗程名称"}}));
    sb_all = ui::namedButton(this, "sb_all", QStringLiteral(">>"));
    sb_all->setToolTip(QStringLiteral("整体导入"));
    sb_one = ui::namedButton(this, "sb_one", QStringLiteral(">"));
    sb_one->setToolTip(QStringLiteral("单条导入"));
    grid_used = goodsList(this, "grid_used");
    ui::bindGrid(
        grid_used, used_,
        ui::columns(
            {{"goodsid", "货品编号"}, {"goodsname", "货品名称"}, {"goodscode", "货品代码"}}));
    auto* mid = new QVBoxLayout;
    mid->addWidget(sb_all);
    mid->addWidget(sb_one);
    goods->addWidget(grid_presold, 1, 0, 1, 4);
    goods->addLayout(mid, 1, 4);
    goods->addWidget(grid_used, 1, 5);

    // The beauty mode's goods entry, hidden as laid out.
    edt_goodscode = changeEdit(this, "edt_goodscode");
    grid_store = ui::pickList(this, "grid_store");
    ui::bindGrid(grid_store, store_, stockListColumns());
    grid_goods = new QTableWidget(0, int(kGoodsColumns.size()), this);
    grid_goods->setObjectName("grid_goods");
    grid_goods->setHorizontalHeaderLabels(kGoodsColumns);
    lay->addWidget(edt_goodscode);
    lay->addWidget(grid_store);
    lay->addWidget(grid_goods);
    edt_goodscode->hide();
    grid_store->hide();
    grid_goods->hide();

    auto* buttons = new QHBoxLayout;
    bt_save = ui::namedButton(this, "bt_save", QStringLiteral("保存"));
    bt_print = ui::namedButton(this, "bt_print", QStringLiteral("打印"));
    bt_close = ui::namedButton(this, "bt_close", QStringLiteral("关闭"));
    buttons->addStretch();
    buttons->addWidget(bt_save);
    buttons->addWidget(bt_print);
    buttons->addWidget(bt_close);
    lay->addLayout(buttons);

    connect(cb_brand, &QComboBox::currentTextChanged, this, &TFrmchange::brandChange);
    connect(cb_kind, &QComboBox::currentTextChanged, this, &TFrmchange::kindChange);
    connect(sb_all, &QPushButton::clicked, this, &TFrmchange::takeAllClick);
    connect(sb_one, &QPushButton::clicked, this, &TFrmchange::takeOneClick);
    connect(grid_presold, &QTableView::doubleClicked, this, &TFrmchange::takeOneClick);
    connect(grid_used, &QTableView::doubleClicked, this, &TFrmchange::usedDblClick);
    // textEdited comes only from typing, not from setText(). With textChanged instead, staffTake()
    // writing the picked name would run staffChange() again, which reloads and reopens the list.
    connect(edt_mrsname, &QLineEdit::textEdited, this, [this] { staffChange(edt_mrsname); });
    connect(edt_zlname, &QLineEdit::textEdited, this, [this] { staffChange(edt_zlname); });
    // Both staff fields share this one list, so a double click must go to the field that last
    // opened it. Until a name has been typed, staffFor_ is null and the click does nothing.
    connect(grid_emp, &QTableView::doubleClicked, this, [this] {
        if (staffFor_)
            staffTake(staffFor_);
    });
    connect(edt_item, &QLineEdit::textEdited, this, &TFrmchange::itemChange);
    connect(grid_server, &QTableView::doubleClicked, this, &TFrmchange::itemDblClick);
    connect(edt_goodscode, &QLineEdit::textEdited, this, &TFrmchange::goodscodeChange);
    connect(bt_save, &QPushButton::clicked, this, &TFrmchange::saveClick);
    connect(bt_print, &QPushButton::clicked, this, &TFrmchange::printClick);
    connect(bt_close, &QPushButton::clicked, this, &TFrmchange::reject);
    QList<QLineEdit*> watched = {edt_photoplace, edt_item,   edt_remark,
                                 edt_mrsname,    edt_zlname, edt_goodscode};
    for (auto it = measures.begin(); it != measures.end(); ++it)
        watched << it.value();
    // The filter gives these fields their Enter order and, where a list belongs to them, the Up
    // and Down keys. A new field that should take part has to be added to the watched list and get
    // its branch in eventFilter().
    for (QLineEdit* e : watched)
        e->installEventFilter(this);
    auto* numberKeys = new ui::NumberKeys(this, saveTitle());
    numberKeys->watch(edt_mrstc);
    numberKeys->watch(edt_zltc);
    grid_server->hide();
    grid_emp->hide();
}

// Must run before the window is shown, because showing it runs FormShow(), which loads the goods
// by the service number kept in h_. The hand-over is stored first, so that a slot set off by the
// resets below already works with the new course.
void TFrmchange::prepare(const VisitHandover& h) {
    h_ = h;
    // The search goes through all levels, so it also finds the measurement fields and the editor
    // inside the date field. For that reason the clearing stands before the date and the course
    // values are set; after them it would wipe them.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    // A box that still had a choice changes its text here and so sets off brandChange() or
    // kindChange(). The list they load does not last, since FormShow() loads it again without a
    // filter.
    for (QComboBox* c : findChildren<QComboBox*>())
        c->setCurrentIndex(-1);
    DateTimePicker1->setDate(session_.now().date());
    grid_goods->setRowCount(0);
    // Clearing the name fields from code does not set off staffChange(), so the picked employee
    // numbers have to be emptied by hand. Otherwise the last visit's numbers would stay behind
    // empty names.
    mrsno_.clear();
    zlno_.clear();
    Label_lsid->setText(h.course);
    // Shows the number of the visit about to be counted: with 3 visits done at the hand-over, the
    // field reads 4. The unchanged count goes into the save request as well, as handedExectime.
    edt_lctime->setText(QString::number(h.exectime + 1));
    edt_mrstc->setText(h.mrstc);
    edt_zltc->setText(h.zltc);
    p_reduceweight->setVisible(h.mode == CourseMode::Slimming);
    edt_goodscode->hide();
    grid_store->hide();
    grid_goods->hide();
}

void TFrmchange::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// Starts a new showing. saved_ goes back to false first, since the window is reused and mayClose()
// would otherwise take this visit for the one saved before. The gift label reads the session's
// hand-over, not h_.
void TFrmchange::FormShow() {
    saved_ = false;
    Label_zs->setVisible(session_.handover.giftcourse == 1);
    db::Db& con = session_.dm->ADOCon();
    try {
        // Clearing and filling a box changes its current text, as the first item added to an empty
        // box becomes current. Without the blockers, each such change would run a query with a
        // half-set filter. They last to the end of the try block, past the resets to -1.
        const QSignalBlocker b1(cb_kind), b2(cb_brand);
        cb_kind->clear();
        cb_kind->addItems(presoldKinds(con, h_.serverid));
        cb_brand->clear();
        cb_brand->addItems(presoldBrands(con, h_.serverid));
        cb_kind->setCurrentIndex(-1);
        cb_brand->setCurrentIndex(-1);
        loadPresold(presold_, h_.serverid, {}, {});
        makeNumbers();
        // With no line number, the used goods list is closed, so that it does not go on showing
        // rows loaded for an earlier visit.
        if (lsid_.isEmpty())
            used_->close();
        else
            loadUsedGoods(used_, lsid_);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
    edt_item->clear();
    grid_emp->hide();
    grid_server->hide();
}

// Sets both numbers or neither. An empty lsid_ is the mark for "no numbers" that numbersMade(),
// FormShow(), saveClick() and mayClose() test. Database errors are not caught here: both callers
// run it inside their own try block.
void TFrmchange::makeNumbers() {
    const VisitNumbers n =
        makeVisitNumbers(session_.dm->ADOCon(), session_.shop.shopcode, session_.now());
    if (n.verdict != NumberVerdict::Made) {
        // No numbers this showing: another visit's goods are not this one's.
        saleid_.clear();
        lsid_.clear();
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                            numberMessage(n.verdict), this);
        return;
    }
    saleid_ = n.saleid;
    lsid_ = n.lsid;
}

void TFrmchange::message(const QString& text) {
    ui::Messages::error(saveTitle(), text, this);
}

// ---------------------------------------------------------------- goods

void TFrmchange::brandChange() {
    try {
        loadPresold(presold_, h_.serverid, cb_brand->currentText(), {});
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

// Filters by both boxes at once, while brandChange() passes the brand alone. A box with nothing
// chosen gives an empty text.
void TFrmchange::kindChange() {
    try {
        loadPresold(presold_, h_.serverid, cb_brand->currentText(), cb_kind->currentText());
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

// Goods are stored under lsid_ as soon as they are taken, before the visit is saved, so both take
// slots ask here first. Without a number the rows would belong to no visit.
bool TFrmchange::numbersMade() {
    if (!lsid_.isEmpty())
        return true;
    message(visitMessage(VisitVerdict::NoNumbers));
    return false;
}

void TFrmchange::takeAllClick() {
    if (!numbersMade())
        return;
    try {
        // The result is a row of presold_ when it is 0 or more, and that row's goods are named in
        // the warning. A negative result means there is none to report. The used list is reloaded
        // in either case, before the warning appears.
        const int stop = takeAllPresold(session_.dm->ADOCon(), lsid_, *presold_);
        loadUsedGoods(used_, lsid_);
        if (stop >= 0)
            ui::Messages::info(QStringLiteral("警告"),
                               QStringLiteral("[") +
                                   presold_->value(stop, "goodsid").toString().trimmed() +
                                   QStringLiteral("]、[") +
                                   presold_->value(stop, "goodsname").toString().trimmed() +
                                   QStringLiteral("] 没有预售"),
                               this);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

void TFrmchange::takeOneClick() {
    // The row is tested first, so the message about missing numbers comes only when there is
    // something to take.
    if (presold_->atEnd() || !numbersMade())
        return;
    // The row is copied, so the take and the warning below speak of the same goods even if the
    // current row of presold_ moves in between.
    const QVariantMap row = presold_->currentMap();
    try {
        const bool taken = takePresold(session_.dm->ADOCon(), lsid_, row);
        loadUsedGoods(used_, lsid_);
        if (!taken)
            ui::Messages::info(QStringLiteral("警告"),
                               QStringLiteral("[") + row.value("goodsid").toString().trimmed() +
                                   QStringLiteral("]、[") +
                                   row.value("goodsname").toString().trimmed() +
                                   QStringLiteral("] 没有预售"),
                               this);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

void TFrmchange::usedDblClick() {
    if (used_->atEnd())
        return;
    try {
        used_->remove();
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

// ---------------------------------------------------------------- picks

void TFrmchange::staffChange(QLineEdit* field) {
    // A typed name is no pick: the number comes only with a pick.
    (field == edt_mrsname ? mrsno_ : zlno_).clear();
    // An emptied field only closes the list. The employee number was already dropped above, so the
    // field then stands for nobody.
    if (field->text().trimmed().isEmpty()) {
        grid_emp->hide();
        return;
    }
    staffFor_ = field;
    try {
        loadWorkingEmployees(emp_, field->text());
        emp_->first();
        // The list is shown even when no employee matches. staffTake() copes with that: it finds
        // no current row, closes the list and leaves the typed name without a number.
        grid_emp->show();
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

void TFrmchange::staffTake(QLineEdit* field) {
    grid_emp->hide();
    if (emp_->atEnd())
        return;
    // Name and number are set together from the same row. setText() does not set off
    // staffChange(), so the number holds until the user types in the field again.
    field->setText(emp_->text("empname"));
    (field == edt_mrsname ? mrsno_ : zlno_) = emp_->text("empid");
}

void TFrmchange::itemChange() {
    if (edt_item->text().trimmed().isEmpty()) {
        grid_server->hide();
        return;
    }
    try {
        loadServiceList(server_, edt_item->text());
        server_->first();
        // With no match the list stays hidden, and itemEnter() reads a hidden list as "nothing to
        // pick" and keeps the typed text.
        grid_server->setVisible(!server_->isEmpty());
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

void TFrmchange::itemEnter() {
    // Without a list there is no service to take: Enter only moves on.
    if (grid_server->isVisible() && !server_->atEnd()) {
        try {
            // The commissions are fetched before any field changes. If the query fails, the typed
            // text, the open list and the focus stay as they were, and Enter can be pressed again.
            // If none is found, the amounts already in the fields remain.
            const Commissions c = priceCommissions(session_.dm->ADOCon(), h_.cardname,
                                                   server_->text("serverid"), false);
            edt_item->setText(server_->text("servername"));
            if (c.found) {
                edt_mrstc->setText(c.mrstc);
                // An assistant's commission that comes back empty is written as 0, while the
                // beautician's is taken as it comes.
                edt_zltc->setText(c.zltc.isEmpty() ? QStringLiteral("0") : c.zltc);
            }
        } catch (const db::DbError& ex) {
            ui::showDbError(ex, this);
            return;
        }
        grid_server->hide();
    }
    ui::focusSelected(edt_remark);
}

// A double click takes the service's name only and leaves the commission fields as they stand,
// unlike Enter in itemEnter(). The focus goes straight to the beautician, past the remark.
void TFrmchange::itemDblClick() {
    if (server_->atEnd())
        return;
    edt_item->setText(server_->text("servername"));
    grid_server->hide();
    ui::focusSelected(edt_mrsname);
}

void TFrmchange::photoClick() {
    const QString path =
        ui::getOpenFileName(this, QStringLiteral("照片"), {}, QStringLiteral("图片文件 (*.jpg)"));
    if (path.isEmpty())
        return;
    // A file that is no readable picture is never stored: every viewer would
    // later fail on it.
    QPixmap picture;
    if (!picture.load(path)) {
        ui::Messages::error(QString::fromUtf8(frontdesk::kTitleInfoSystem),
                            QStringLiteral("照片无法加载,请核对!"), this);
        return;
    }
    // Only the preview is scaled, and its proportions are kept: a picture of 400 by 300 becomes
    // 120 by 90 in the 120 by 120 box. What the visit stores is the path in edt_photoplace, not
    // the picture.
    Image1->setPixmap(picture.scaled(Image1->size(), Qt::KeepAspectRatio));
    edt_photoplace->setText(path);
}

void TFrmchange::goodscodeChange() {
    try {
        loadStockList(store_, edt_goodscode->text(), session_.shop.salewarehouse,
                      session_.shop.salewarehouse1);
        store_->first();
        grid_store->setVisible(!store_->isEmpty());
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

void TFrmchange::goodscodeEnter() {
    if (store_->atEnd())
        return;
    const int r = grid_goods->rowCount();
    grid_goods->insertRow(r);
    // These names follow kGoodsColumns one by one. The empty entry at index 4 is the quantity,
    // which has no stock column here and starts at 1. Taking the same goods twice adds a second
    // row; quantities are not added up.
    const QStringList from = {
        "store_id",        "store_name",  "store_kind", "store_brand",  "",
        "store_unit",      "store_stand", "store_date", "store_yxdate", "store_place",
        "store_warehouse", "store_code"};
    for (int c = 0; c < from.size(); ++c)
        grid_goods->setItem(
            r, c,
            new QTableWidgetItem(from[c].isEmpty() ? QStringLiteral("1") : store_->text(from[c])));
    grid_store->hide();
    // clear() does not count as typing, so goodscodeChange() does not run and the stock list just
    // hidden stays hidden.
    edt_goodscode->clear();
}

// ---------------------------------------------------------------- save, print, close

VisitRequest TFrmchange::request() const {
    // Gathers the hand-over, the fields and the session into one value and checks nothing itself.
    // saveClick() tests the beautician and the commissions beforehand, and saveVisit() answers for
    // the rest with its verdict.
    VisitRequest r;
    r.mode = h_.mode;
    r.saleid = saleid_;
    r.lsid = lsid_;
    r.course = h_.course;
    r.handedExectime = h_.exectime;
    r.memno = h_.memno;
    r.memname = h_.memname;
    r.memcode = h_.memcode;
    r.serverid = h_.serverid;
    r.servername = h_.servername;
    r.servercode = h_.servercode;
    r.price = Money::fromString(h_.price);
    r.cardname = h_.cardname;
    r.cardid = h_.cardid;
    r.lctime = edt_lctime->text();
    r.photoplace = edt_photoplace->text();
    r.item = edt_item->text();
    r.remark = edt_remark->text();
    r.mrsno = mrsno_;
    r.mrsname = edt_mrsname->text();
    r.zlno = zlno_;
    r.zlname = edt_zlname->text();
    r.mrstc = edt_mrstc->text();
    r.zltc = edt_zltc->text();
    // The measurements go along in both modes; where the panel was hidden, they are the empty
    // texts left by prepare().
    for (auto it = measures.begin(); it != measures.end(); ++it)
        r.measures.insert(it.key(), it.value()->text());
    // item() returns null for a cell that was never filled, so such a cell is read as an empty
    // text.
    auto cell = [this](int row, int col) {
        QTableWidgetItem* i = grid_goods->item(row, col);
        return i ? i->text().trimmed() : QString();
    };
    for (int row = 0; row < grid_goods->rowCount(); ++row) {
        VisitGoods g;
        g.id = cell(row, 0);
        g.name = cell(row, 1);
        g.kind = cell(row, 2);
        g.brand = cell(row, 3);
        bool ok = false;
        // Only a whole number is read: "2" gives 2, while "1.5" or an empty cell gives 0. The row
        // is still sent with the quantity 0.
        g.num = cell(row, 4).toInt(&ok);
        if (!ok)
            g.num = 0;
        g.unit = cell(row, 5);
        g.stand = cell(row, 6);
        g.date = cell(row, 7);
        g.yxdate = cell(row, 8);
        g.place = cell(row, 9);
        g.warehouse = cell(row, 10);
        g.code = cell(row, 11);
        r.goods.append(g);
    }
    r.operno = session_.op.no;
    r.opername = session_.op.name;
    r.today = session_.now().date();
    return r;
}

// Checks what can be told without the database first, then saves. On any failure the window stays
// open with its entries and saved_ stays false, so the user can correct and save again.
void TFrmchange::saveClick() {
    if (edt_mrsname->text().trimmed().isEmpty()) {
        ui::Messages::info(saveTitle(), visitMessage(VisitVerdict::NoBeautician), this);
        return;
    }
    // A commission that does not read goes back to the user, selected.
    for (QLineEdit* e : {edt_mrstc, edt_zltc})
        if (!typedCommission(e->text())) {
            message(visitMessage(VisitVerdict::BadAmount));
            ui::focusSelected(e);
            return;
        }
    db::Db& con = session_.dm->ADOCon();
    VisitVerdict v;
    try {
        v = saveVisit(con, request());
        if (v == VisitVerdict::NumberUsed) {
            // Fresh numbers past the used ones; the goods taken follow the
            // line to its new number.
            const QString old = lsid_;
            skipVisitNumbers(con);
            makeNumbers();
            // Goods are moved only when there is a new number and it differs from the old one.
            // With no number there is nowhere to move them, and with the same number they are
            // already in place.
            if (!lsid_.isEmpty() && lsid_ != old)
                moveUsedGoods(con, old, lsid_);
            if (!lsid_.isEmpty())
                loadUsedGoods(used_, lsid_);
        }
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    // This also covers the case of a used number: the new numbers are ready by now, but the save
    // is not repeated by itself. The user sees the message and presses save again.
    if (v != VisitVerdict::Saved) {
        message(visitMessage(v));
        return;
    }
    // Must stand before accept(), because mayClose() deletes the goods taken whenever saved_ is
    // still false.
    saved_ = true;
    ui::Messages::info(QStringLiteral("Velatra美容院综合管理系统"), QStringLiteral("操作成功！"),
                       this);
    accept();
}

// Prints the visit's receipt and then, if goods were taken, a second one listing them. It works
// from the fields and numbers as they stand and does not ask whether the visit was saved.
void TFrmchange::printClick() {
    frontdesk::VisitReceipt r;
    r.shopname = session_.shop.company;
    r.saleid = saleid_;
    r.memname = h_.memname;
    r.course = h_.course;
    r.servername = h_.servername;
    r.servertime = h_.servertime;
    r.lctime = edt_lctime->text().trimmed();
    r.mrsname = edt_mrsname->text().trimmed();
    r.operatorName = session_.op.name;
    r.slimming = h_.mode == CourseMode::Slimming;
    r.hairCourse = h_.prokind.trimmed() == QStringLiteral("美发");
    r.date = session_.now().date();
    r.foot = {session_.shop.shopphone, session_.shop.shopaddress, session_.shop.shopremark};
    // A failed print only warns. The goods receipt below is still tried, and it gives its own
    // warning.
    if (!print::printOnDefault(QStringLiteral("会员开单票据"),
                               [&r](QPaintDevice& d) { frontdesk::drawVisitReceipt(d, r); }))
        ui::Messages::warning(saveTitle(), QStringLiteral("票据未能打印,请检查打印机!"), this);
    if (used_->isEmpty())
        return;
    frontdesk::MaterialsReceipt m;
    m.shopname = r.shopname;
    m.saleid = saleid_;
    m.memname = h_.memname;
    m.operatorName = r.operatorName;
    m.servername = h_.servername;
    m.date = r.date;
    m.foot = r.foot;
    for (int i = 0; i < used_->rowCount(); ++i)
        m.goods.append({used_->value(i, "goodsid").toString().trimmed(),
                        used_->value(i, "goodsname").toString().trimmed()});
    if (!print::printOnDefault(QStringLiteral("服务领料票据"),
                               [&m](QPaintDevice& d) { frontdesk::drawMaterialsReceipt(d, m); }))
        ui::Messages::warning(saveTitle(), QStringLiteral("票据未能打印,请检查打印机!"), this);
}

// Taken goods are already in the database, so a visit given up has to delete them by its line
// number. An empty lsid_ means none could be taken. The answer is true even when the deletion
// fails: the error is shown, but it does not hold the window open.
bool TFrmchange::mayClose() {
    if (!saved_ && !lsid_.isEmpty()) {
        try {
            dropUsedGoods(session_.dm->ADOCon(), lsid_);
            used_->close();
        } catch (const db::DbError& ex) {
            ui::showDbError(ex, this);
        }
    }
    return true;
}

// ---------------------------------------------------------------- keys

bool TFrmchange::eventFilter(QObject* o, QEvent* e) {
    if (o == Image1 && e->type() == QEvent::MouseButtonPress) {
        photoClick();
        return true;
    }
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    // The arrow keys are used up only while the field's list is shown, so the focus stays in the
    // field and typing can go on while the row moves.
    if ((o == edt_mrsname || o == edt_zlname) && moveIn(grid_emp, emp_, key))
        return true;
    if (o == edt_item && moveIn(grid_server, server_, key))
        return true;
    if (o == edt_goodscode && moveIn(grid_store, store_, key))
        return true;
    if (!isEnterKey(key))
        return QDialog::eventFilter(o, e);
    if (o == edt_photoplace) {
        ui::focusSelected(edt_item);
    } else if (o == edt_item) {
        itemEnter();
    } else if (o == edt_remark) {
        ui::focusSelected(edt_mrsname);
    } else if (o == edt_mrsname || o == edt_zlname) {
        auto* f = static_cast<QLineEdit*>(o);
        // A name is taken from the list only if something was typed and the list is open;
        // otherwise Enter leaves the field as it is. Afterwards Enter moves from the beautician to
        // the assistant, but from the assistant it moves nowhere.
        if (!f->text().trimmed().isEmpty() && grid_emp->isVisible())
            staffTake(f);
        if (o == edt_mrsname)
            ui::focusSelected(edt_zlname);
    } else if (o == edt_goodscode) {
        goodscodeEnter();
    } else {
        // The measurement panel, in its order.
        const auto& f = measureFields();
        // Enter goes from each measurement to the next, such as from sg to tz. The loop ends one
        // short of the list's size because it reads entry i + 1, so in the last field, bk, Enter
        // stays where it is.
        for (int i = 0; i + 1 < f.size(); ++i)
            if (o == measures.value(QString::fromLatin1(f[i].first)))
                ui::focusSelected(measures.value(QString::fromLatin1(f[i + 1].first)));
    }
    // Enter is used up for every watched field, even when the focus does not move. If it went on
    // to the dialog, it could press the default button.
    return true;
}
