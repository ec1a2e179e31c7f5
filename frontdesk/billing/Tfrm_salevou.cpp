// Window "会员开单": the billing window, where lines are committed, a bill is saved and paid, and a
// card is sold. This file holds the window itself: its pages' layout, its opening, the page
// switch, the keys, closing, and the goods and member-detail commands. The bill page's entry is in
// Tfrm_salevou_entry.cpp, the save and payment in Tfrm_salevou_payment.cpp, the card-sale page in
// Tfrm_salevou_cardsale.cpp.
#include "frontdesk/billing/Tfrm_salevou.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "common/base/flag_words.h"
#include "common/base/numbers.h"
#include "common/db/dataset.h"
#include "common/db/like.h"
#include "common/platform/clock.h"
#include "common/print/printer_ui.h"
#include "common/ui/after_save.h"
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/drop_down.h"
#include "common/ui/fit_columns.h"
#include "common/ui/focus_selected.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/number_keys.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/dm_definitions.h"
#include "frontdesk/app/rights.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/billing/TFrmgz.h"
#include "frontdesk/billing/Tdj_frm.h"
#include "frontdesk/billing/billing_cardsale.h"
#include "frontdesk/billing/billing_save.h"
#include "frontdesk/billing/course_page_ui.h"
#include "frontdesk/billing/course_visits.h"
#include "frontdesk/billing/receipt.h"
#include "frontdesk/billing/salevou_widgets.h"
#include "frontdesk/cards/card_rules.h"

using namespace frontdesk;
using namespace frontdesk::salevou;

// Holds the frame of the billing window: its four pages, of which one is enabled at a time, its
// keys, and the rules for changing page and closing. Field changes go to handlers, and eventFilter
// turns Enter into the next step of the entry, ending in a committed line or a card sale. Code
// that fills a field raises filling_ meanwhile, to tell its own change from typing. Unsaved lines
// in lines_ keep the cashier on the first page and the window open; goods taken for a line that is
// given up are put back.
Tfrm_salevou::Tfrm_salevou(frontdesk::Session& session, QWidget* parent)
    : ui::RuledDialog(parent), session_(session) {
    setObjectName("frm_salevou");
    setWindowTitle(QStringLiteral("会员开单"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // Each employee field searches in a set of its own, so looking for the second employee leaves
    // the first one's list and highlight alone.
    emp1_ = new db::DataSet(session_.dm->ADOCon(), "emp1", this);
    emp2_ = new db::DataSet(session_.dm->ADOCon(), "emp2", this);
    // The member search's own list: the member window's list stays its own.
    members_ = new db::DataSet(session_.dm->ADOCon(), "billmembers", this);
    lookup_ = new db::DataSet(session_.dm->ADOCon(), "lookup", this);
    sold_ = new db::DataSet(session_.dm->ADOCon(), "cardsold", this);
    // The bill's unsaved lines in a set of this window's own: a second
    // billing window reloads its own set and never touches this bill's rows.
    for (const frontdesk::DataSetDefinition& d : frontdesk::dataSetDefinitions()) {
        // The set is made only when this name is found among the definitions; linesSet() and the
        // bill's grid depend on it. SQL, fields, table and keys are copied from the definition, so
        // a change there reaches this window too.
        if (d.name != QLatin1String("ADOQ_salevoumx"))
            continue;
        lines_ = new db::DataSet(session_.dm->ADOCon(), d.name, this);
        lines_->setSql(d.sql);
        lines_->setFields(d.fields);
        lines_->setTable(d.table, d.keys);
    }

    auto* lay = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    lay->addWidget(PageControl1);
    auto* p0 = new QWidget;
    p0->setObjectName("TabSheet1");
    auto* p1 = new QWidget;
    p1->setObjectName("TabSheet2");
    auto* p2 = new QWidget;
    p2->setObjectName("TabSheet3");
    auto* p3 = new QWidget;
    p3->setObjectName("TabSheet4");
    // The order of the tabs carries meaning: PageControl1Change treats index 0 as the bill page
    // and index 3 as the card sale.
    PageControl1->addTab(p0, QStringLiteral("服务||货品开单"));
    PageControl1->addTab(p1, QStringLiteral("美容疗程记次开单"));
    PageControl1->addTab(p2, QStringLiteral("纤体疗程记次开单"));
    PageControl1->addTab(p3, QStringLiteral("售卡开单"));
    buildPage0(p0);
    buildCardSalePage(p3);
    coursePage1 = new CourseVisitPage(session_, billing::CourseMode::Beauty, p1);
    (new QVBoxLayout(p1))->addWidget(coursePage1);
    coursePage2 = new CourseVisitPage(session_, billing::CourseMode::Slimming, p2);
    (new QVBoxLayout(p2))->addWidget(coursePage2);
    enablePage(0);
    // Connected only now because QTabWidget already emits currentChanged when its first page is
    // added. PageControl1Change would then run while the number fields and grids it uses did not
    // exist.
    connect(PageControl1, &QTabWidget::currentChanged, this, &Tfrm_salevou::PageControl1Change);
}

Tfrm_salevou::~Tfrm_salevou() {
    // The grids' own column models hang on the shared data sets: they go with
    // the window.
    for (QTableView* g : {DBGrid1, grid_member, grid_server, grid_store, grid_course}) {
        // The view lets go of its model before the model is deleted, so it is not left with a
        // pointer to freed memory. A grid without a model yields null, which delete accepts.
        QAbstractItemModel* m = g->model();
        g->setModel(nullptr);
        delete m;
    }
}

db::DataSet* Tfrm_salevou::linesSet() const {
    return lines_;
}

void Tfrm_salevou::buildPage0(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    auto* form = new QGridLayout;
    v->addLayout(form);
    int r = 0;
    // Each caption and field pair takes two grid columns: col 2 puts the label in column 4 and the
    // field in column 5. The last pair of a row is added with r++, which starts the next row.
    auto add = [&](int row, int col, const QString& caption, QWidget* w) {
        form->addWidget(new QLabel(caption, page), row, col * 2);
        form->addWidget(w, row, col * 2 + 1);
    };
    saleid = edit(page, "saleid", true);
    lsid = edit(page, "lsid", true);
    // Wide enough for a whole number: shop code, date and time, and a
    // sequence of several digits.
    for (QLineEdit* e : {saleid, lsid})
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(26, QLatin1Char('0'))) + 12);
    add(r, 0, QStringLiteral("开 单 号："), saleid);
    add(r++, 1, QStringLiteral("流 水 号："), lsid);
    cardid = edit(page, "cardid");
    cardid->setPlaceholderText(QStringLiteral("无卡请直接回车"));
    password = edit(page, "password");
    password->setEchoMode(QLineEdit::Password);
    cardname = edit(page, "cardname", true);
    memcode = edit(page, "memcode", true);
    add(r, 0, QStringLiteral("请 刷 卡："), cardid);
    add(r, 1, QStringLiteral("密    码："), password);
    add(r, 2, QStringLiteral("卡 名 称："), cardname);
    add(r++, 3, QStringLiteral("会员姓名："), memcode);
    mrsname = edit(page, "mrsname");
    mrstc = edit(page, "mrstc");
    zlname = edit(page, "zlname");
    zltc = edit(page, "zltc");
    mrstc->setText("0");
    zltc->setText("0");
    add(r, 0, QStringLiteral("员 工 一："), mrsname);
    add(r, 1, QStringLiteral("提 成 一："), mrstc);
    add(r, 2, QStringLiteral("员 工 二："), zlname);
    add(r++, 3, QStringLiteral("提 成 二："), zltc);
    prokind = combo(page, "prokind",
                    {QStringLiteral("服务"), QStringLiteral("货品"), QStringLiteral("疗程")});
    procode = edit(page, "procode");
    salemoney = edit(page, "salemoney", true);
    salenum = edit(page, "salenum");
    add(r, 0, QStringLiteral("项目类别："), prokind);
    add(r, 1, QStringLiteral("项目名称："), procode);
    add(r, 2, QStringLiteral("单    价："), salemoney);
    add(r++, 3, QStringLiteral("数    量："), salenum);
    ynsub = combo(page, "ynsub", {kYes, kNo});
    ynpoint = combo(page, "ynpoint", {kYes, kNo});
    ynpoint->setCurrentText(kNo);
    edt_kwje = edit(page, "edt_kwje");
    edt_kwzk = edit(page, "edt_kwzk", true);
    add(r, 0, QStringLiteral("是否减卡："), ynsub);
    add(r, 1, QStringLiteral("是否点客："), ynpoint);
    add(r, 2, QStringLiteral("实收金额："), edt_kwje);
    add(r++, 3, QStringLiteral("卡外折扣："), edt_kwzk);

    // The pick lists drop down under their fields, over what lies below:
    // showing one never squeezes the bill's lines.
    grid_member = grid(page, "grid_member");
    grid_server = grid(page, "grid_server");
    grid_store = grid(page, "grid_store");
    grid_course = grid(page, "grid_course");
    grid_emp1 = grid(page, "grid_emp1");
    grid_emp2 = grid(page, "grid_emp2");
    // Ties each pick list to the field it drops down under. The three item lists share procode,
    // since services, goods and courses are all looked up from that one field.
    pickListField_ = {{grid_member, memcode}, {grid_server, procode}, {grid_store, procode},
                      {grid_course, procode}, {grid_emp1, mrsname},   {grid_emp2, zlname}};
    for (auto it = pickListField_.cbegin(); it != pickListField_.cend(); ++it) {
        it.key()->hide();
        ui::dropDownUnder(it.key(), it.value());
    }
    ui::bindGrid(grid_member, members_,
                 fields({{"memno", "会员编号"}, {"memname", "会员姓名"}, {"memcode", "会员代号"}}));
    // The three item lists show data sets of the session, which outlive this window, whereas the
    // member and employee lists show sets of the window's own.
    ui::bindGrid(grid_server, session_.dm->ADOQ_servername,
                 fields({{"serverid", "服务编号"},
                         {"servername", "服务名称"},
                         {"servercode", "服务代号"},
                         {"servershow", "服务说明"},
                         {"servermoney", "金额"}}));
    ui::bindGrid(grid_store, session_.dm->ADOQ_hpls, billing::stockListColumns());
    ui::bindGrid(grid_course, session_.dm->ADOQ_empdraw,
                 fields({{"lsid", "疗程编号"},
                         {"prokind", "项目种类"},
                         {"memno", "会员编号"},
                         {"memname", "会员姓名"},
                         {"memcode", "会员代号"},
                         {"serverid", "服务编号"},
                         {"servername", "服务名称"},
                         {"servercode", "服务代号"},
                         {"drawdate", "购买日期"},
                         {"servertime", "疗程次数"},
                         {"exectime", "已做次数"},
                         {"ynvolid", "是否有效"}}));
    const QList<db::Field> empCols =
        fields({{"empid", "员工编号"}, {"empname", "员工姓名"}, {"jobpower", "员工职权"}});
    ui::bindGrid(grid_emp1, emp1_, empCols);
    ui::bindGrid(grid_emp2, emp2_, empCols);

    DBGrid1 = grid(page, "DBGrid1");
    // The stretch of 1 gives the bill's lines the spare height when the window grows; the rows of
    // fields and buttons keep theirs.
    v->addWidget(DBGrid1, 1);
    ui::bindGrid(
        DBGrid1, linesSet(),
        fields({{"saleid", "开单号"},      {"prokind", "项目种类"},   {"lcid", "疗程编号"},
                {"proid", "项目编号"},     {"proname", "项目名称"},   {"procode", "项目代号"},
                {"salemoney", "金  额"},   {"salenum", "数  量"},     {"cardid", "卡编号"},
                {"cardname", "卡名称"},    {"ynsub", "是否从卡减额"}, {"kw", "卡外折扣"},
                {"ynsave", "是否保存"},    {"mrsno", "员工一编号"},   {"mrsname", "员工一姓名"},
                {"zlno", "员工二编号"},    {"zlname", "员工二姓名"},  {"zgno", "美容师3编号"},
                {"zgname", "美容师3姓名"}, {"xgno", "美容师4编号"},   {"xgname", "美容师4姓名"}}));
    ui::fitColumns(DBGrid1); // bill and line numbers whole

    auto* tot = new QHBoxLayout;
    v->addLayout(tot);
    knje = edit(page, "knje", true);
    ysxj = edit(page, "ysxj", true);
    edt_ssje = edit(page, "edt_ssje");
    gzje = edit(page, "gzje", true);
    tot->addWidget(new QLabel(QStringLiteral("减卡总额："), page));
    tot->addWidget(knje);
    tot->addWidget(new QLabel(QStringLiteral("现金总额："), page));
    tot->addWidget(ysxj);
    tot->addWidget(new QLabel(QStringLiteral("实收金额："), page));
    tot->addWidget(edt_ssje);
    tot->addWidget(new QLabel(QStringLiteral("挂帐金额："), page));
    tot->addWidget(gzje);

    auto* bar = new QHBoxLayout;
    v->addLayout(bar);
    SpeedButton10 = ui::namedButton(page, "SpeedButton10", QStringLiteral("货品选取"));
    SpeedButton12 = ui::namedButton(page, "SpeedButton12", QStringLiteral("消费明细"));
    SpeedButton6 = ui::namedButton(page, "SpeedButton6", QStringLiteral("信息清空"));
    SpeedButton5 = ui::namedButton(page, "SpeedButton5", QStringLiteral("单据撤消"));
    SpeedButton8 = ui::namedButton(page, "SpeedButton8", QStringLiteral("代金卷"));
    SpeedButton7 = ui::namedButton(page, "SpeedButton7", QStringLiteral("开单打印"));
    SpeedButton13 = ui::namedButton(page, "SpeedButton13", QStringLiteral("挂    帐"));
    SpeedButton9 = ui::namedButton(page, "SpeedButton9", QStringLiteral("关   闭"));
    for (QPushButton* b : {SpeedButton10, SpeedButton12, SpeedButton6, SpeedButton5, SpeedButton8,
                           SpeedButton7, SpeedButton13, SpeedButton9})
        bar->addWidget(b);
    connect(SpeedButton10, &QPushButton::clicked, this, &Tfrm_salevou::SpeedButton10Click);
    connect(SpeedButton12, &QPushButton::clicked, this, &Tfrm_salevou::SpeedButton12Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &Tfrm_salevou::SpeedButton6Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &Tfrm_salevou::SpeedButton5Click);
    connect(SpeedButton8, &QPushButton::clicked, this, &Tfrm_salevou::SpeedButton8Click);
    connect(SpeedButton7, &QPushButton::clicked, this, &Tfrm_salevou::SpeedButton7Click);
    connect(SpeedButton13, &QPushButton::clicked, this, &Tfrm_salevou::SpeedButton13Click);
    connect(SpeedButton9, &QPushButton::clicked, this, &Tfrm_salevou::SpeedButton9Click);

    connect(memcode, &QLineEdit::textChanged, this, &Tfrm_salevou::memcodeChange);
    // A card number typed over the accepted one is no accepted card.
    connect(cardid, &QLineEdit::textChanged, this, [this](const QString& t) {
        // The comparison ignores blanks at the ends: with 1001 accepted, "1001 " keeps the
        // acceptance and "10012" drops it. With no accepted card there is nothing to drop, so
        // typing a first number has no effect here.
        if (!acceptedCard.isEmpty() && t.trimmed() != acceptedCard)
            dropCardAcceptance();
    });
    // Another kind of item: the pick of the former kind is no pick of this one.
    connect(prokind, &QComboBox::currentTextChanged, this, [this] { clearPick(); });
    connect(mrsname, &QLineEdit::textChanged, this, &Tfrm_salevou::mrsnameChange);
    connect(zlname, &QLineEdit::textChanged, this, &Tfrm_salevou::zlnameChange);
    connect(procode, &QLineEdit::textChanged, this, &Tfrm_salevou::procodeChange);
    // textEdited fires for typing only. The amounts the program itself writes into edt_ssje
    // therefore do not count as typed by the cashier.
    connect(edt_ssje, &QLineEdit::textEdited, this, [this](const QString& t) {
        receivedTyped_ = true;
        typedOff_.reset();
        // Keeps how far the typed amount lies below what is due: 100 due and 80 typed gives 20,
        // 120 typed gives -20. Text that is no amount leaves typedOff_ empty, although
        // receivedTyped_ is already set.
        if (const std::optional<Money> typed = typedAmount(t))
            typedOff_ = receivedDue() - *typed;
    });
    connect(ynsub, &QComboBox::currentTextChanged, this, &Tfrm_salevou::refreshOnAccount);
    connect(grid_member, &QTableView::doubleClicked, this, &Tfrm_salevou::grid_memberDblClick);
    connect(grid_emp1, &QTableView::doubleClicked, this, [this] { employeeEnter(1); });
    connect(grid_emp2, &QTableView::doubleClicked, this, [this] { employeeEnter(2); });
    for (QTableView* g : {grid_server, grid_store, grid_course})
        connect(g, &QTableView::doubleClicked, this, [this] { itempick(false); });
    // A commission typed by hand is the one the quantity multiplies.
    connect(mrstc, &QLineEdit::textEdited, this, [this](const QString& t) {
        // The field shows the commission for the whole quantity, so the typed figure is divided
        // back to one unit: 30 typed at quantity 3 is kept as 10. Text that cannot be read counts
        // as zero. appliedQty_ is a divisor here and must not be zero.
        unitMrstc_ = billing::typedCommission(t).value_or(Money()).times(1.0 / appliedQty_);
    });
    connect(zltc, &QLineEdit::textEdited, this, [this](const QString& t) {
        // The second employee's commission is brought back to one unit in the same way, with the
        // same quantity.
        unitZltc_ = billing::typedCommission(t).value_or(Money()).times(1.0 / appliedQty_);
    });
    for (QWidget* w :
         std::initializer_list<QWidget*>{cardid, password, memcode, mrsname, zlname, prokind,
                                         procode, ynsub, ynpoint, salenum, edt_kwje, edt_ssje})
        w->installEventFilter(this);
}

// ---------------------------------------------------------------- opening

void Tfrm_salevou::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A window gets a show event each time it is shown again. Running FormShow more than once
    // would set the totals and the received amount of a bill in progress back to zero.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void Tfrm_salevou::FormShow() {
    totals = {};
    knje->setText("0");
    ysxj->setText("0");
    edt_ssje->setText("0");
    // Setting the text does not emit textEdited, so the marks of a typed amount have to be cleared
    // by hand beside the zero put in above.
    receivedTyped_ = false;
    typedOff_.reset();
    try {
        // Loads the lines kept as unsaved under the number in saleid. A database error is shown
        // but does not stop the opening: the card-sale button below is still set by the operator's
        // right.
        billing::loadUnsavedLines(linesSet(), saleid->text());
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
    sb_xz->setEnabled(cardSaleAllowed());
}

// The card sale needs right 55 (the administrator has every right).
bool Tfrm_salevou::cardSaleAllowed() const {
    // Only a value of exactly 1 grants the right. The administrator is recognised by name and
    // passes without a look at the rights.
    return isAdministrator(session_.op.name) || session_.op.rights[kRightCardSale] == 1;
}

bool Tfrm_salevou::cardAccepted() const {
    // The number must have been accepted and still stand in the field. The first test matters when
    // both are empty: without it a blank card field would equal a blank acceptedCard and count as
    // accepted.
    return !acceptedCard.isEmpty() && cardid->text().trimmed() == acceptedCard;
}

void Tfrm_salevou::dropCardAcceptance() {
    keepLinesAcceptance(); // the bill's card, should another one be swiped now
    acceptedCard.clear();
    cardname->clear();
    password->clear();
    billmemno.clear();
    // filling_ marks this clearing as the program's own, so that it is not taken for a cashier
    // changing the member.
    filling_ = true;
    memcode->clear();
    filling_ = false;
    // The member comes with the next card (or by name on a cash bill).
    memcode->setReadOnly(true);
    // Comes last because it compares the noted voucher uses with billmemno, which has to be empty
    // by now.
    memberPickChanged();
}

// Drops the voucher uses that belong to another member than the present one. If nothing was
// dropped it stays silent; if uses worth 50 go, the totals and the amount on account are refreshed
// first, so the figures are already right when the message appears.
void Tfrm_salevou::memberPickChanged() {
    const Money gone = cover.dropUsesNotOf(billmemno);
    if (gone.isZero())
        return;
    showTotals();
    refreshOnAccount();
    error(QStringLiteral("卡编号或会员已改,原代金券金额%1已取消,如需使用代金券请重新使用代金卷!")
              .arg(gone.toString(2)),
          this);
}

// Forgets the picked item and all that came with it: its codes, course, stock, price and
// commissions. The goods go first, found by the line number in lsid, which itself is kept for the
// next item.
void Tfrm_salevou::clearPick() {
    dropEnteredGoods(); // taken for the item of the former kind
    itemid.clear();
    itemcode.clear();
    courselsid = kNone;
    pickedstock.reset();
    filling_ = true;
    procode->clear();
    filling_ = false;
    salemoney->clear();
    mrstc->setText("0");
    zltc->setText("0");
    unitMrstc_ = unitZltc_ = Money();
    // Back to one, not zero: the commission handlers divide by this quantity, and a commission may
    // be typed before an item is picked.
    appliedQty_ = 1;
    hideItemLists();
}

// The fields of the pages not in use are disabled, and the index is kept in currentPage_. Both
// change here together, so callers switch pages through this method.
void Tfrm_salevou::enablePage(int index) {
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->widget(i)->setEnabled(i == index);
    currentPage_ = index;
}

bool Tfrm_salevou::unsavedLinesExist() const {
    // A set not yet opened counts as having no lines; isOpen() is asked first so that isEmpty()
    // speaks only of loaded rows.
    return linesSet()->isOpen() && !linesSet()->isEmpty();
}

void Tfrm_salevou::PageControl1Change(int index) {
    // Going back to page 0 below emits the same signal again. Without this guard that second call
    // would run the code for a new bill: it would clear the committed lines and the vouchers and
    // ask for new numbers while unsaved lines are still there.
    if (changingPage_)
        return;
    // By the time the signal arrives the tab has already changed, so a refusal has to turn it
    // back. Index 0 is let through, as the lines belong to that page.
    if (index != 0 && unsavedLinesExist()) {
        error(QStringLiteral("你已经进行开单操作了，如果你不想开单请先删除记录！"), this);
        changingPage_ = true;
        PageControl1->setCurrentIndex(0);
        changingPage_ = false;
        enablePage(0);
        return;
    }
    enablePage(index);
    // The line being entered is given up with its number.
    dropEnteredGoods();
    // A new bill: lines committed under the old number are not its lines.
    committedLsids.clear();
    // The vouchers noted so far were for the former bill, and the amount on account is worked out
    // again without them.
    cover.clear();
    refreshOnAccount();
    // A number the database cannot give now is taken at the next line.
    frontdesk::openingNumber(session_, QStringLiteral("kd"), saleid, this);
    // The line number is replaced only after dropEnteredGoods has used the old one to put the
    // goods back; the other way round those goods would stay taken under a number no longer on
    // screen.
    frontdesk::openingNumber(session_, QStringLiteral("ls"), lsid, this);
    if (index == 3) {
        DBGrid_lookup->hide();
        ui::focusSelected(Edit6);
    }
}

// ---------------------------------------------------------------- keyboard

bool Tfrm_salevou::eventFilter(QObject* o, QEvent* e) {
    // The cashier moved on from the member field: its list goes with it (a
    // click in the list takes no focus).
    if (o == memcode && e->type() == QEvent::FocusOut) {
        // Switching to another program or opening a popup also takes the focus, but then the
        // cashier has not left the field, so the list stays open.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            grid_member->hide();
    }
    // Entering Edit3 opens its lookup list, unless the program is filling fields. The event is not
    // swallowed, so the field still gets its focus as usual.
    if (o == Edit3 && e->type() == QEvent::FocusIn && !filling_)
        openLookup(2);
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Number fields take digits and '.'; editing and moving keys pass.
    if (o == salenum || o == edt_kwje || o == edt_ssje || o == surmoney || o == cardyj ||
        o == sellmoney) {
        // Returning true keeps the refused key from the field, so its text stays as it was when
        // the message is closed.
        if (ui::refusedNumberKey(*k)) {
            error(QStringLiteral("键入信息非法,请核对！"), this);
            return true;
        }
    }
    // Up and Down move in the list that belongs to the field.
    if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
        // The focus stays in the field while the highlight moves in its list. The list is found by
        // the field, and setOf then gives the data set whose current row is moved.
        QTableView* list = nullptr;
        if (o == memcode)
            list = grid_member;
        else if (o == mrsname)
            list = grid_emp1;
        else if (o == zlname)
            list = grid_emp2;
        else if (o == procode)
            list = visibleItemList();
        else if (o == Edit6 || o == Edit3 || o == sellname)
            list = DBGrid_lookup;
        if (list && list->isVisible()) {
            db::DataSet* ds = setOf(list);
            if (ds && !ds->isEmpty()) {
                const int step = k->key() == Qt::Key_Down ? 1 : -1;
                // The step is held within the rows: with 5 rows, Down on row 4 stays at 4 and Up
                // on row 0 stays at 0. The isEmpty() test before it keeps the upper bound from
                // falling below zero.
                ds->setCurrentRow(qBound(0, ds->currentRow() + step, ds->rowCount() - 1));
            }
            return true;
        }
        // With no open list the arrows go on to the widget, so they still change the choice in
        // combo boxes such as prokind and ynsub.
        return QDialog::eventFilter(o, e);
    }
    // Shown again by the next change; Escape is the list's own, which closes
    // it and leaves the window.
    if (o == sellname && k->key() != Qt::Key_Escape)
        DBGrid_lookup->hide();
    if (!isEnter(e))
        return QDialog::eventFilter(o, e);

    // Enter leads through the entry in working order. Simple fields just pass the focus on; the
    // others call a handler that checks or takes the input first. A handled Enter ends in return
    // true, so it does not reach the dialog and press a button there.
    if (o == cardid)
        cardidEnter();
    else if (o == password)
        cardentry();
    else if (o == memcode)
        memcodeEnter();
    else if (o == mrsname)
        employeeEnter(1);
    else if (o == zlname)
        employeeEnter(2);
    else if (o == prokind)
        ui::focusSelected(procode);
    else if (o == procode)
        itempick(true);
    else if (o == ynsub)
        ui::focusSelected(ynpoint);
    else if (o == ynpoint)
        ui::focusSelected(salenum);
    else if (o == salenum)
        salenumEnter();
    else if (o == edt_kwje)
        linecommit();
    else if (o == Edit6) {
        // Edit6, Edit3 and sellname share one lookup list, and lookupmode says whose rows it
        // holds: 1, 2 or 3. The test keeps a field from taking a row that was looked up for
        // another one.
        if (!Edit6->text().trimmed().isEmpty() && lookupmode == 1)
            lookupTake();
    } else if (o == Edit3) {
        if (lookupmode == 2)
            lookupTake();
    } else if (o == Edit4)
        ui::focusSelected(sellmoney);
    else if (o == sellmoney)
        ui::focusSelected(Edit5);
    else if (o == Edit5)
        ui::focusSelected(mmqr);
    else if (o == mmqr)
        ui::focusSelected(surmoney);
    else if (o == surmoney)
        ui::focusSelected(cardyj);
    else if (o == cardyj)
        ui::focusSelected(sellname);
    else if (o == sellname) {
        // The list was hidden a few lines above by this very key, so its visibility says nothing
        // here. Whether there is something to take is judged by the mode and by the rows still in
        // lookup_; otherwise Enter moves on.
        if (!sellname->text().trimmed().isEmpty() && lookupmode == 3 && !lookup_->isEmpty())
            lookupTake();
        else
            ui::focusSelected(suiComboBox1);
    } else if (o == suiComboBox1 || o == sellnameno)
        sb_xzClick();
    else
        return QDialog::eventFilter(o, e);
    return true;
}

void Tfrm_salevou::SpeedButton9Click() {
    close();
}

// Says whether the window may close. Unsaved lines refuse it before anything is touched; goods of
// a line still being entered are put back only once closing is certain.
bool Tfrm_salevou::mayClose() {
    if (unsavedLinesExist()) {
        error(QStringLiteral("请先清除收银记录在关闭窗体！"), this);
        return false;
    }
    dropEnteredGoods();
    return true;
}

void Tfrm_salevou::dropEnteredGoods() {
    // Goods taken for the line being entered: its item was never sold. A
    // number a line carries (one left in the field when no new number could
    // be drawn) keeps its goods.
    if (lsid->text().trimmed().isEmpty())
        return;
    // A failure here is reported but not passed on, so the page change, the new pick or the
    // closing that called this goes ahead.
    try {
        if (!billing::lineNumberUsed(session_.dm->ADOCon(), lsid->text()))
            billing::dropUsedGoods(session_.dm->ADOCon(), lsid->text());
    } catch (const db::DbError& ex) {
        // While afterSave_ is set, the error is handed to it under the name of this step instead
        // of opening a message of its own.
        if (afterSave_)
            afterSave_->failed(QStringLiteral("放回未开单的货品"), ex);
        else
            ui::showDbError(ex, this);
    }
}

namespace {
// Opens a registered window modally and frees it afterwards; a class that is
// not registered (yet) does nothing.
void runRegisteredDialog(const QString& className, QWidget* parent) {
    QWidget* w = frontdesk::windows().create(className, parent);
    // An unknown class gives null, which both the cast and delete accept. A window that is no
    // QDialog is freed without being shown.
    if (auto* d = qobject_cast<QDialog*>(w))
        ui::execModal(*d);
    delete w;
}
} // namespace

// The item is checked before the number, so a press with no item entered does not draw a line
// number.
void Tfrm_salevou::SpeedButton10Click() {
    if (procode->text().trimmed().isEmpty()) {
        error(QStringLiteral("信息为空,无需进行货品选取!"), this);
        return;
    }
    // The goods are taken under the line's number: one the window could not take before is
    // taken now.
    if (!frontdesk::numberAtUse(session_, QStringLiteral("ls"), lsid, this))
        return;
    runRegisteredDialog(QStringLiteral("Tfrm_usegoods"), this);
}

void Tfrm_salevou::SpeedButton12Click() {
    if (memcode->text().trimmed().isEmpty()) {
        error(QStringLiteral("请先选择会员,再查看明细!"), this);
        return;
    }
    try {
        // The rows are loaded into the session's shared set before the window opens, and by the
        // member number, not by the name shown in memcode. If loading fails, the window is not
        // opened over old rows.
        billing::loadMemberLines(session_.dm->ADOQ_salemx, billmemno);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    runRegisteredDialog(QStringLiteral("Tfrm_xfmx"), this); // it reads the bill's card
}
