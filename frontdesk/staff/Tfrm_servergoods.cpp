// Window "服务所需货品设置": the goods each service uses.
#include "frontdesk/staff/Tfrm_servergoods.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/drop_down.h"
#include "common/ui/grid.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/staff/Tfrm_fwsxhpcx.h"
#include "frontdesk/staff/service_rules.h"
#include "frontdesk/staff/staff_widgets.h"

using namespace staff;

namespace {
// Pairs services with the goods they use: the user picks one of each, and the pair is added as a
// row of the grid. Typing in a name box reloads that box's pick list, the arrow keys move the
// list's current row while the focus stays in the box, and Enter or a double click copies the
// row's number and name into the panel. SpeedButton4Click then stores the panel's four fields. The
// data sets belong to the session's data module and not to the window, so their rows and current
// row are shared with other windows, such as Tfrm_servername.
void stepRow(db::DataSet* ds, int step) {
    if (ds->isEmpty())
        return;
    // With 3 rows and row 2 current, a step of 1 gives 3, which fails the range test, so the
    // current row stays at the end of the list and does not wrap.
    int r = ds->currentRow() + step;
    if (r >= 0 && r < ds->rowCount())
        ds->setCurrentRow(r);
}
} // namespace

// Builds the widgets and binds the three grids, but loads nothing itself: FormShow opens the data
// sets at the first showing.
Tfrm_servergoods::Tfrm_servergoods(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_servergoods");
    setWindowTitle(QStringLiteral("服务所需货品设置"));
    auto* bar = new QHBoxLayout;
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("删除"));
    SpeedButton3 = ui::namedButton(this, "SpeedButton3", QStringLiteral("查询"));
    SpeedButton4 = ui::namedButton(this, "SpeedButton4", QStringLiteral("新增"));
    SpeedButton6 = ui::namedButton(this, "SpeedButton6", QStringLiteral("刷新"));
    SpeedButton5 = ui::namedButton(this, "SpeedButton5", QStringLiteral("关闭"));
    for (QPushButton* b : {SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton6, SpeedButton5})
        bar->addWidget(b);
    bar->addStretch();

    db_servergoods = new QTableView(this);
    db_servergoods->setObjectName("db_servergoods");
    ui::bindGrid(db_servergoods, session_.dm->ADOQ_servergoods,
                 {{"serverid", QStringLiteral("服务编号")},
                  {"servername", QStringLiteral("服务名称")},
                  {"goodsid", QStringLiteral("货品编号")},
                  {"goodsname", QStringLiteral("货品名称")}});

    p_servergoods = new QWidget(this);
    p_servergoods->setObjectName("p_servergoods");
    auto* g = new QGridLayout(p_servergoods);
    serverid = makeEdit(p_servergoods, "serverid");
    // The number cannot be typed. takeService fills it from the picked row, as takeGoods does for
    // goodsid.
    serverid->setReadOnly(true);
    // The edits are named like the data set's columns, and SpeedButton4Click hands over the whole
    // panel instead of single values, so a renamed column needs its edit renamed too.
    servername = makeEdit(p_servergoods, "servername");
    goodsid = makeEdit(p_servergoods, "goodsid");
    goodsid->setReadOnly(true);
    goodsname = makeEdit(p_servergoods, "goodsname");
    g->addWidget(makeLabel(p_servergoods, QStringLiteral("服务编号：")), 0, 0);
    g->addWidget(serverid, 0, 1);
    g->addWidget(makeLabel(p_servergoods, QStringLiteral("服务名称：")), 0, 2);
    g->addWidget(servername, 0, 3);
    g->addWidget(makeLabel(p_servergoods, QStringLiteral("货品编号：")), 1, 0);
    g->addWidget(goodsid, 1, 1);
    g->addWidget(makeLabel(p_servergoods, QStringLiteral("货品名称：")), 1, 2);
    g->addWidget(goodsname, 1, 3);

    db_servername = new QTableView(this);
    db_servername->setObjectName("db_servername");
    ui::bindGrid(db_servername, session_.dm->ADOQ_servername,
                 {{"serverid", QStringLiteral("服务编号")},
                  {"servername", QStringLiteral("服务名称")},
                  {"servercode", QStringLiteral("服务代号")},
                  {"servermoney", QStringLiteral("金 额")},
                  {"servershow", QStringLiteral("服务说明")},
                  {"ynvolid", QStringLiteral("是否有效")}});
    // The pick lists sit in the window's own layout and take room only while shown. The two change
    // handlers show and hide them.
    db_servername->hide();
    ui::closeWithWindow(db_servername); // a pick list
    db_goods = new QTableView(this);
    db_goods->setObjectName("db_goods");
    ui::bindGrid(db_goods, session_.dm->ADOQ_goods,
                 {{"goods_id", QStringLiteral("货品编号")},
                  {"goods_name", QStringLiteral("货品名称")},
                  {"goods_code", QStringLiteral("货品代号")},
                  {"goods_brand", QStringLiteral("品    牌")},
                  {"goods_unit", QStringLiteral("单 位")},
                  {"goods_stand", QStringLiteral("规    格")},
                  {"goods_place", QStringLiteral("产    地")}});
    db_goods->hide();
    ui::closeWithWindow(db_goods); // a pick list

    auto* v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addWidget(db_servergoods, 1);
    v->addWidget(p_servergoods);
    v->addWidget(db_servername);
    v->addWidget(db_goods);

    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_servergoods::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &Tfrm_servergoods::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &Tfrm_servergoods::SpeedButton4Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &Tfrm_servergoods::SpeedButton6Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &Tfrm_servergoods::SpeedButton5Click);
    // textChanged also fires on setText, not just on typing, which is why takeService and
    // takeGoods block signals while they fill a name.
    connect(servername, &QLineEdit::textChanged, this, &Tfrm_servergoods::servernameChange);
    connect(goodsname, &QLineEdit::textChanged, this, &Tfrm_servergoods::goodsnameChange);
    connect(db_servername, &QTableView::doubleClicked, this,
            &Tfrm_servergoods::db_servernameDblClick);
    connect(db_goods, &QTableView::doubleClicked, this, &Tfrm_servergoods::db_goodsDblClick);
    // The filter sees the keys before the edit and the dialog do, so Up, Down and Enter can work
    // on the pick list while the focus stays in the name box.
    servername->installEventFilter(this);
    goodsname->installEventFilter(this);
}

// A dialog gets a show event each time it is shown again; shownOnce_ limits FormShow to the first.
void Tfrm_servergoods::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

// Opens whichever of the three sets is still closed. A set that another window has already opened
// is left as it is, with its present rows.
void Tfrm_servergoods::FormShow() {
    for (db::DataSet* ds :
         {session_.dm->ADOQ_servergoods, session_.dm->ADOQ_servername, session_.dm->ADOQ_goods})
        if (!ds->isOpen())
            ds->tryOpen();
    servername->setFocus();
}

bool Tfrm_servergoods::eventFilter(QObject* o, QEvent* e) {
    // Key presses in the two name boxes are handled here; every other event goes to QDialog
    // unchanged.
    if (e->type() != QEvent::KeyPress || (o != servername && o != goodsname))
        return QDialog::eventFilter(o, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    const bool isService = o == servername;
    db::DataSet* ds = isService ? session_.dm->ADOQ_servername : session_.dm->ADOQ_goods;
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        stepRow(ds, key == Qt::Key_Up ? -1 : 1);
        // The arrow key is used up here, so the edit does not act on it as well.
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(o, e);
    if (isService) {
        // The current service is taken whether or not its list still shows.
        if (!servername->text().isEmpty())
            takeService();
    } else if (!goodsname->text().isEmpty()) {
        // Enter takes goods only while their list shows. With the list hidden, because nothing
        // matched or the goods were already taken, it empties the number and the name together so
        // that a new search can start.
        if (!db_goods->isHidden()) {
            takeGoods();
        } else {
            goodsid->clear();
            goodsname->clear();
            goodsname->setFocus();
        }
    }
    // Enter is swallowed even when the box is empty; passed on, it could press one of the dialog's
    // default buttons.
    return true;
}

void Tfrm_servergoods::servernameChange() {
    const QString t = servername->text().trimmed();
    // The test is on the untrimmed text: an empty box hides the list, while a box holding just
    // blanks still runs a search, with t empty.
    if (servername->text().isEmpty()) {
        db_servername->hide();
        return;
    }
    try {
        loadServicePicks(session_.dm->ADOQ_servername, t);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        // After a failed search the list is hidden, so rows that may not fit the typed text are
        // not offered.
        db_servername->hide();
        return;
    }
    // The first match becomes the current row, so Enter takes it at once unless the arrow keys
    // have moved on. A search without matches hides the list.
    session_.dm->ADOQ_servername->first();
    db_servername->setVisible(!session_.dm->ADOQ_servername->isEmpty());
}

// Works as servernameChange does, on the goods list.
void Tfrm_servergoods::goodsnameChange() {
    const QString t = goodsname->text().trimmed();
    if (goodsname->text().isEmpty()) {
        db_goods->hide();
        return;
    }
    try {
        loadGoodsPicks(session_.dm->ADOQ_goods, t);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        db_goods->hide();
        return;
    }
    session_.dm->ADOQ_goods->first();
    db_goods->setVisible(!session_.dm->ADOQ_goods->isEmpty());
}

// Copies the current row of the service list into the panel and moves on to the goods. It is
// shared by Enter and the double click, and does nothing when no row is current.
void Tfrm_servergoods::takeService() {
    db::DataSet* ds = session_.dm->ADOQ_servername;
    if (ds->isEmpty() || ds->currentRow() < 0)
        return;
    const QString id = ds->text("serverid");
    const QString name = ds->text("servername");
    serverid->setText(id);
    // Filling the name would search again: the pick list is done.
    servername->blockSignals(true);
    servername->setText(name);
    servername->blockSignals(false);
    // Hiding the list leaves its current row alone, so a further Enter in the name box takes the
    // same service again.
    db_servername->hide();
    goodsname->setFocus();
}

// The goods half of takeService, except that the focus stays where it is.
void Tfrm_servergoods::takeGoods() {
    db::DataSet* ds = session_.dm->ADOQ_goods;
    if (ds->isEmpty() || ds->currentRow() < 0)
        return;
    goodsid->setText(ds->text("goods_id"));
    // Without the block, setting the name would run goodsnameChange, which would load the list and
    // show it again.
    goodsname->blockSignals(true);
    goodsname->setText(ds->text("goods_name"));
    goodsname->blockSignals(false);
    db_goods->hide();
}

void Tfrm_servergoods::db_servernameDblClick() {
    takeService();
}

void Tfrm_servergoods::db_goodsDblClick() {
    takeGoods();
}

void Tfrm_servergoods::SpeedButton4Click() {
    // All four fields are needed. On a fresh panel a name that was typed but not picked has no
    // number beside it, and the entry is refused.
    if (serverid->text().trimmed().isEmpty() || servername->text().trimmed().isEmpty() ||
        goodsid->text().trimmed().isEmpty() || goodsname->text().trimmed().isEmpty()) {
        frontdesk::emptyinfo(this);
        return;
    }
    // The opening in FormShow may have failed, so it is tried again before a row is added.
    if (!session_.dm->ADOQ_servergoods->isOpen() && !session_.dm->ADOQ_servergoods->tryOpen())
        return;
    frontdesk::appendfromcontrols(session_.dm->ADOQ_servergoods, p_servergoods, db_servergoods,
                                  this);
    // With signals blocked the change handlers do not run while the panel is emptied, so both pick
    // lists are hidden by hand below.
    for (QLineEdit* e : {servername, goodsname})
        e->blockSignals(true);
    frontdesk::clearinputs(p_servergoods);
    for (QLineEdit* e : {servername, goodsname})
        e->blockSignals(false);
    db_servername->hide();
    db_goods->hide();
}

void Tfrm_servergoods::SpeedButton2Click() {
    frontdesk::confirmdelete(session_.dm->ADOQ_servergoods, this);
}

void Tfrm_servergoods::SpeedButton3Click() {
    // The query dialog lives on the stack, which works because execModal runs it to its end before
    // dlg goes out of scope.
    Tfrm_fwsxhpcx dlg(session_, this);
    ui::execModal(dlg);
}

void Tfrm_servergoods::SpeedButton6Click() {
    try {
        // Loads the pairs again from the database; a database error is shown in a message and goes
        // no further.
        loadServiceGoods(session_.dm->ADOQ_servergoods);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

void Tfrm_servergoods::SpeedButton5Click() {
    close();
}
