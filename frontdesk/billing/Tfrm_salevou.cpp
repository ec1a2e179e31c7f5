// Window "会员开单": the billing window, where lines are committed, a bill is saved and paid, and a
// card is sold.
#include "frontdesk/billing/Tfrm_salevou.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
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
#include "common/ui/db_error.h"
#include "common/ui/dialogs.h"
#include "common/ui/drop_down.h"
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
#include "frontdesk/cards/card_rules.h"

using namespace frontdesk;

namespace {

// The platform's plain message box: the application's title.
void showMessage(const QString& text, QWidget* parent) {
    ui::Messages::info(QApplication::applicationDisplayName(), text, parent);
}
void error(const QString& text, QWidget* parent) {
    ui::Messages::error(frontdesk::infoSystemTitle(), text, parent);
}
// A commission field holds an amount or nothing. Anything else is refused with
// the number fields' message, and the field takes the focus.
bool commissionsReadable(std::initializer_list<QLineEdit*> fields, QWidget* parent) {
    for (QLineEdit* e : fields) {
        bool ok = false;
        Money::fromString(e->text(), &ok);
        if (!ok && !e->text().trimmed().isEmpty()) {
            error(QStringLiteral("键入信息非法,请核对！"), parent);
            e->setFocus();
            return false;
        }
    }
    return true;
}

QLineEdit* edit(QWidget* parent, const char* name, bool readOnly = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}
QTableView* grid(QWidget* parent, const char* name) {
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setFocusPolicy(Qt::NoFocus);
    return g;
}
db::DataSet* setOf(QTableView* g) {
    auto* m = g ? qobject_cast<db::DataSetModel*>(g->model()) : nullptr;
    return m ? m->dataSet() : nullptr;
}
bool isEnter(QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<QKeyEvent*>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}
QString amountText(const QVariant& v) {
    return text::floatToStr(Money::fromVariant(v).toDouble());
}
QList<db::Field> fields(std::initializer_list<std::pair<const char*, const char*>> f) {
    QList<db::Field> out;
    for (const auto& [n, l] : f)
        out.append({QString::fromLatin1(n), QString::fromUtf8(l)});
    return out;
}
} // namespace

Tfrm_salevou::Tfrm_salevou(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_salevou");
    setWindowTitle(QStringLiteral("会员开单"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    emp1_ = new db::DataSet(session_.dm->ADOCon(), "emp1", this);
    emp2_ = new db::DataSet(session_.dm->ADOCon(), "emp2", this);
    // The member search's own list: the member window's list stays its own.
    members_ = new db::DataSet(session_.dm->ADOCon(), "billmembers", this);
    lookup_ = new db::DataSet(session_.dm->ADOCon(), "lookup", this);
    sold_ = new db::DataSet(session_.dm->ADOCon(), "cardsold", this);
    // The bill's unsaved lines in a set of this window's own: a second
    // billing window reloads its own set and never touches this bill's rows.
    for (const frontdesk::DataSetDefinition& d : frontdesk::dataSetDefinitions()) {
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
    connect(PageControl1, &QTabWidget::currentChanged, this, &Tfrm_salevou::PageControl1Change);
}

Tfrm_salevou::~Tfrm_salevou() {
    // The grids' own column models hang on the shared data sets: they go with
    // the window.
    for (QTableView* g : {DBGrid1, grid_member, grid_server, grid_store, grid_course}) {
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
    pickListField_ = {{grid_member, memcode}, {grid_server, procode}, {grid_store, procode},
                      {grid_course, procode}, {grid_emp1, mrsname},   {grid_emp2, zlname}};
    for (auto it = pickListField_.cbegin(); it != pickListField_.cend(); ++it) {
        it.key()->hide();
        ui::dropDownUnder(it.key(), it.value());
    }
    ui::bindGrid(grid_member, members_,
                 fields({{"memno", "会员编号"}, {"memname", "会员姓名"}, {"memcode", "会员代号"}}));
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
        if (!acceptedCard.isEmpty() && t.trimmed() != acceptedCard)
            dropCardAcceptance();
    });
    // Another kind of item: the pick of the former kind is no pick of this one.
    connect(prokind, &QComboBox::currentTextChanged, this, [this] { clearPick(); });
    connect(mrsname, &QLineEdit::textChanged, this, &Tfrm_salevou::mrsnameChange);
    connect(zlname, &QLineEdit::textChanged, this, &Tfrm_salevou::zlnameChange);
    connect(procode, &QLineEdit::textChanged, this, &Tfrm_salevou::procodeChange);
    connect(edt_ssje, &QLineEdit::textEdited, this, [this] { receivedTyped_ = true; });
    connect(ynsub, &QComboBox::currentTextChanged, this, &Tfrm_salevou::refreshOnAccount);
    connect(grid_member, &QTableView::doubleClicked, this, &Tfrm_salevou::grid_memberDblClick);
    connect(grid_emp1, &QTableView::doubleClicked, this, [this] { employeeEnter(1); });
    connect(grid_emp2, &QTableView::doubleClicked, this, [this] { employeeEnter(2); });
    for (QTableView* g : {grid_server, grid_store, grid_course})
        connect(g, &QTableView::doubleClicked, this, [this] { itempick(false); });
    // A commission typed by hand is the one the quantity multiplies.
    connect(mrstc, &QLineEdit::textEdited, this, [this](const QString& t) {
        unitMrstc_ = Money::fromString(t).times(1.0 / appliedQty_);
    });
    connect(zltc, &QLineEdit::textEdited, this, [this](const QString& t) {
        unitZltc_ = Money::fromString(t).times(1.0 / appliedQty_);
    });
    for (QWidget* w :
         std::initializer_list<QWidget*>{cardid, password, memcode, mrsname, zlname, prokind,
                                         procode, ynsub, ynpoint, salenum, edt_kwje, edt_ssje})
        w->installEventFilter(this);
}

void Tfrm_salevou::buildCardSalePage(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    auto* form = new QGridLayout;
    v->addLayout(form);
    auto add = [&](int row, int col, const QString& caption, QWidget* w) {
        form->addWidget(new QLabel(caption, page), row, col * 2);
        form->addWidget(w, row, col * 2 + 1);
    };
    Edit6 = edit(page, "Edit6");
    Edit3 = edit(page, "Edit3");
    Edit4 = edit(page, "Edit4");
    Edit5 = edit(page, "Edit5");
    Edit5->setEchoMode(QLineEdit::Password);
    mmqr = edit(page, "mmqr");
    mmqr->setEchoMode(QLineEdit::Password);
    DateTimePicker2 = new QDateEdit(page);
    DateTimePicker2->setObjectName("DateTimePicker2");
    DateTimePicker2->setDisplayFormat("yyyy-MM-dd");
    DateTimePicker2->setCalendarPopup(true);
    DateTimePicker2->setDate(platform::clock().today().addYears(1));
    surmoney = edit(page, "surmoney");
    cardyj = edit(page, "cardyj");
    sellmoney = edit(page, "sellmoney");
    sellname = edit(page, "sellname");
    sellnameno = edit(page, "sellnameno", true);
    suiComboBox1 = combo(page, "suiComboBox1", {QStringLiteral("美容"), QStringLiteral("美发")});
    Edit7 = edit(page, "Edit7");
    Edit7->hide();
    add(0, 0, QStringLiteral("会员姓名："), Edit6);
    add(0, 1, QStringLiteral("卡 名 称："), Edit3);
    add(0, 2, QStringLiteral("卡 编 号："), Edit4);
    add(1, 0, QStringLiteral("密    码："), Edit5);
    add(1, 1, QStringLiteral("密码确认："), mmqr);
    add(1, 2, QStringLiteral("有效期至："), DateTimePicker2);
    add(2, 0, QStringLiteral("剩余金额："), surmoney);
    add(2, 1, QStringLiteral("卡 押 金："), cardyj);
    add(2, 2, QStringLiteral("售卡金额："), sellmoney);
    add(3, 0, QStringLiteral("员工姓名："), sellname);
    add(3, 1, QStringLiteral("员工编号："), sellnameno);
    add(3, 2, QStringLiteral("开单项目："), suiComboBox1);
    DBGrid_lookup = grid(page, "DBGrid_lookup");
    DBGrid_lookup->hide();
    ui::bindGrid(DBGrid_lookup, lookup_);
    v->addWidget(DBGrid_lookup);
    DBGrid2 = grid(page, "DBGrid2");
    ui::bindGrid(DBGrid2, sold_,
                 fields({{"memno", "会员编号"},
                         {"memname", "会员姓名"},
                         {"cardid", "卡编号"},
                         {"cardname", "卡名称"},
                         {"surmoney", "剩余金额"},
                         {"grantdate", "发卡日期"},
                         {"voldate", "有效期至"},
                         {"cardyj", "押金"},
                         {"sellmoney", "售卡金额"},
                         {"sellnameno", "员工编号"},
                         {"sellname", "员工姓名"},
                         {"ynvolid", "是否有效"}}));
    v->addWidget(DBGrid2, 1);
    auto* bar = new QHBoxLayout;
    v->addLayout(bar);
    SpeedButton18 = ui::namedButton(page, "SpeedButton18", QStringLiteral("打印"));
    sb_xg = ui::namedButton(page, "sb_xg", QStringLiteral("挂帐"));
    sb_xz = ui::namedButton(page, "sb_xz", QStringLiteral("新增"));
    sb_gb = ui::namedButton(page, "sb_gb", QStringLiteral("关闭"));
    for (QPushButton* b : {SpeedButton18, sb_xg, sb_xz, sb_gb})
        bar->addWidget(b);
    connect(SpeedButton18, &QPushButton::clicked, this, &Tfrm_salevou::SpeedButton18Click);
    connect(sb_xg, &QPushButton::clicked, this, &Tfrm_salevou::sb_xgClick);
    connect(sb_xz, &QPushButton::clicked, this, &Tfrm_salevou::sb_xzClick);
    connect(sb_gb, &QPushButton::clicked, this, &Tfrm_salevou::sb_gbClick);
    connect(Edit6, &QLineEdit::textChanged, this, &Tfrm_salevou::Edit6Change);
    // The held on-account part belongs to the card number, the sale amount
    // and the member it was raised on.
    for (QLineEdit* e : {Edit4, sellmoney, Edit6})
        connect(e, &QLineEdit::textChanged, this, &Tfrm_salevou::dropHeldCardSaleItem);
    connect(Edit3, &QLineEdit::textChanged, this, [this] {
        if (!filling_)
            openLookup(2);
    });
    connect(sellname, &QLineEdit::textChanged, this, &Tfrm_salevou::sellnameChange);
    connect(DBGrid_lookup, &QTableView::doubleClicked, this, [this] {
        lookupTake();
        DBGrid_lookup->hide();
    });
    for (QWidget* w :
         std::initializer_list<QWidget*>{Edit6, Edit3, Edit4, Edit5, mmqr, surmoney, cardyj,
                                         sellmoney, sellname, sellnameno, suiComboBox1})
        w->installEventFilter(this);
}

// ---------------------------------------------------------------- opening

void Tfrm_salevou::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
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
    receivedTyped_ = false;
    try {
        billing::loadUnsavedLines(linesSet(), saleid->text());
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
    sb_xz->setEnabled(cardSaleAllowed());
}

// The card sale needs right 55 (the administrator has every right).
bool Tfrm_salevou::cardSaleAllowed() const {
    return isAdministrator(session_.op.name) || session_.op.rights[kRightCardSale] == 1;
}

bool Tfrm_salevou::cardAccepted() const {
    return !acceptedCard.isEmpty() && cardid->text().trimmed() == acceptedCard;
}

void Tfrm_salevou::dropCardAcceptance() {
    acceptedCard.clear();
    cardname->clear();
    password->clear();
    billmemno.clear();
    filling_ = true;
    memcode->clear();
    filling_ = false;
    // The member comes with the next card (or by name on a cash bill).
    memcode->setReadOnly(true);
}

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
    appliedQty_ = 1;
    hideItemLists();
}

void Tfrm_salevou::enablePage(int index) {
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->widget(i)->setEnabled(i == index);
    currentPage_ = index;
}

bool Tfrm_salevou::unsavedLinesExist() const {
    return linesSet()->isOpen() && !linesSet()->isEmpty();
}

void Tfrm_salevou::PageControl1Change(int index) {
    if (changingPage_)
        return;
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
    cover.clear();
    refreshOnAccount();
    frontdesk::newserialno(session_, QStringLiteral("kd"), saleid, this);
    frontdesk::newserialno(session_, QStringLiteral("ls"), lsid, this);
    if (index == 3) {
        DBGrid_lookup->hide();
        Edit6->setFocus();
    }
}

// ---------------------------------------------------------------- keyboard

bool Tfrm_salevou::eventFilter(QObject* o, QEvent* e) {
    // The cashier moved on from the member field: its list goes with it (a
    // click in the list takes no focus).
    if (o == memcode && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            grid_member->hide();
    }
    if (o == Edit3 && e->type() == QEvent::FocusIn && !filling_)
        openLookup(2);
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Number fields take digits and '.'; editing and moving keys pass.
    if (o == salenum || o == edt_kwje || o == edt_ssje || o == surmoney || o == cardyj ||
        o == sellmoney) {
        if (ui::refusedNumberKey(*k)) {
            error(QStringLiteral("键入信息非法,请核对！"), this);
            return true;
        }
    }
    // Up and Down move in the list that belongs to the field.
    if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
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
                ds->setCurrentRow(qBound(0, ds->currentRow() + step, ds->rowCount() - 1));
            }
            return true;
        }
        return QDialog::eventFilter(o, e);
    }
    if (o == sellname)
        DBGrid_lookup->hide(); // shown again by the next change
    if (!isEnter(e))
        return QDialog::eventFilter(o, e);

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
        procode->setFocus();
    else if (o == procode)
        itempick(true);
    else if (o == ynsub)
        ynpoint->setFocus();
    else if (o == ynpoint)
        salenum->setFocus();
    else if (o == salenum)
        salenumEnter();
    else if (o == edt_kwje)
        linecommit();
    else if (o == Edit6) {
        if (!Edit6->text().trimmed().isEmpty() && lookupmode == 1)
            lookupTake();
    } else if (o == Edit3) {
        if (lookupmode == 2)
            lookupTake();
    } else if (o == Edit4)
        sellmoney->setFocus();
    else if (o == sellmoney)
        Edit5->setFocus();
    else if (o == Edit5)
        mmqr->setFocus();
    else if (o == mmqr)
        surmoney->setFocus();
    else if (o == surmoney)
        cardyj->setFocus();
    else if (o == cardyj)
        sellname->setFocus();
    else if (o == sellname) {
        if (!sellname->text().trimmed().isEmpty() && lookupmode == 3 && !lookup_->isEmpty())
            lookupTake();
        else
            suiComboBox1->setFocus();
    } else if (o == suiComboBox1 || o == sellnameno)
        sb_xzClick();
    else
        return QDialog::eventFilter(o, e);
    return true;
}

// ---------------------------------------------------------------- card entry

void Tfrm_salevou::cardidEnter() {
    password->setFocus();
}

void Tfrm_salevou::setYnsub(const QString& v) {
    if (ynsub->findText(v) < 0) {
        ynsub->clear();
        ynsub->addItems({kYes, kNo});
    }
    ynsub->setCurrentText(v);
}

void Tfrm_salevou::cardentry() {
    const QString card = cardid->text().trimmed();
    if (card.isEmpty() || card == kNone) {
        cardid->setText(kNone);
        cardname->setText(kNone);
        acceptedCard = kNone;
        setYnsub(kNo);
        memcode->setReadOnly(false);
        memcode->setFocus();
        return;
    }
    if (password->text().trimmed().isEmpty()) {
        error(QStringLiteral("请先输入密码再确认!"), this);
        return;
    }
    setYnsub(kYes);
    refreshOnAccount();
    cards::CardCheck check;
    try {
        check = cards::checkCard(session_.dm->ADOCon(), cards::CardUse::Billing,
                                 {card, password->text(), QString(), session_.now()});
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    if (!check.accepted()) {
        error(cards::verdictMessage(cards::CardUse::Billing, check.verdict), this);
        return;
    }
    acceptedCard = card;
    cardname->setText(check.card.value("cardname").toString().trimmed());
    filling_ = true;
    memcode->setText(check.card.value("memname").toString().trimmed());
    filling_ = false;
    billmemno = check.card.value("memno").toString().trimmed();
    grid_member->hide();
    memcode->setReadOnly(true);
    mrsname->setFocus();
}

// ---------------------------------------------------------------- members, employees

void Tfrm_salevou::memcodeChange() {
    if (filling_ || memcode->isReadOnly())
        return;
    const QString t = memcode->text().trimmed();
    if (t.isEmpty()) {
        grid_member->hide();
        return;
    }
    try {
        billing::loadMemberList(members_, t);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    grid_member->show();
}

void Tfrm_salevou::memcodeEnter() {
    if (!grid_member->isVisible() || members_->isEmpty() || members_->atEnd()) {
        // No member of that code: the customer is billed by the name typed.
        if (memcode->text().trimmed().isEmpty())
            return;
        grid_member->hide();
        mrsname->setFocus();
        return;
    }
    filling_ = true;
    memcode->setText(members_->text("memname"));
    filling_ = false;
    billmemno = members_->text("memno");
    grid_member->hide();
    mrsname->setFocus();
}

void Tfrm_salevou::grid_memberDblClick() {
    if (members_->isEmpty() || members_->atEnd())
        return;
    filling_ = true;
    memcode->setText(members_->text("memname"));
    filling_ = false;
    billmemno = members_->text("memno");
    grid_member->hide();
    prokind->setFocus();
}

void Tfrm_salevou::mrsnameChange() {
    employeeTyped(mrsname, emp1_, grid_emp1);
}

void Tfrm_salevou::zlnameChange() {
    employeeTyped(zlname, emp2_, grid_emp2);
}

// The employees whose code begins with the typed text, shown under the field.
void Tfrm_salevou::employeeTyped(QLineEdit* field, db::DataSet* ds, QTableView* list) {
    if (filling_)
        return;
    // A name typed is no employee until one is picked from the list.
    (field == mrsname ? emp1no : emp2no).clear();
    const QString t = field->text().trimmed();
    if (t.isEmpty()) {
        list->hide();
        return;
    }
    try {
        billing::loadEmployeeList(ds, t);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    list->show();
}

void Tfrm_salevou::employeeEnter(int which) {
    QLineEdit* field = which == 1 ? mrsname : zlname;
    QTableView* list = which == 1 ? grid_emp1 : grid_emp2;
    db::DataSet* ds = which == 1 ? emp1_ : emp2_;
    if (which == 2 && zlname->text().trimmed().isEmpty()) {
        prokind->setFocus();
        return;
    }
    if (list->isVisible() && !ds->isEmpty() && !ds->atEnd()) {
        filling_ = true;
        field->setText(ds->text("empname"));
        filling_ = false;
        (which == 1 ? emp1no : emp2no) = ds->text("empid");
        list->hide();
    }
    if (which == 1)
        zlname->setFocus();
    else
        prokind->setFocus();
}

// ---------------------------------------------------------------- items

void Tfrm_salevou::hideItemLists() {
    grid_server->hide();
    grid_store->hide();
    grid_course->hide();
}

// A pick list drops down under its field, as wide as its columns need
// within the page and some eight rows high, over the controls below it.
QTableView* Tfrm_salevou::visibleItemList() const {
    for (QTableView* g : {grid_server, grid_store, grid_course})
        if (g->isVisible())
            return g;
    return nullptr;
}

void Tfrm_salevou::procodeChange() {
    if (filling_)
        return;
    const QString kind = prokind->currentText().trimmed();
    if (kind.isEmpty()) {
        showMessage(QStringLiteral("项目类别不能为空！请选择项目类别！"), this);
        return;
    }
    if (cardname->text().trimmed().isEmpty() || memcode->text().trimmed().isEmpty())
        return;
    const QString code = procode->text().trimmed();
    hideItemLists();
    if (code.isEmpty())
        return;
    try {
        QTableView* list = nullptr;
        if (kind == QStringLiteral("服务")) {
            billing::loadServiceList(session_.dm->ADOQ_servername, code);
            list = grid_server;
        } else if (kind == QStringLiteral("货品")) {
            billing::loadStockList(session_.dm->ADOQ_hpls, code, session_.shop.salewarehouse,
                                   session_.shop.salewarehouse1);
            list = grid_store;
        } else if (kind == QStringLiteral("疗程")) {
            billing::loadCourseList(session_.dm->ADOQ_empdraw, code, memcode->text());
            list = grid_course;
        }
        if (list && !setOf(list)->isEmpty())
            list->show();
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

void Tfrm_salevou::itempick(bool byEnter) {
    if (byEnter && procode->text().trimmed().isEmpty())
        return;
    QTableView* list = visibleItemList();
    if (!list) {
        filling_ = true;
        procode->clear();
        filling_ = false;
        procode->setFocus();
        return;
    }
    db::DataSet* ds = setOf(list);
    if (ds->isEmpty() || ds->atEnd())
        return;
    const QVariantMap item = ds->currentMap();
    if (list == grid_course &&
        billing::courseFull(item.value("servertime"), item.value("exectime"))) {
        error(QStringLiteral("疗程已满,请核对!"), this);
        return;
    }
    const QString id =
        (list == grid_store ? item.value("store_id") : item.value("serverid")).toString().trimmed();
    billing::PriceRow price;
    try {
        price = billing::lookupPrice(session_.dm->ADOCon(), id, cardname->text());
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    if (price.verdict != billing::PriceVerdict::Found) {
        error(billing::priceMessage(price.verdict), this);
        grid_server->hide();
        grid_store->hide();
        return;
    }
    if (!itemid.isEmpty() && itemid != id)
        dropEnteredGoods(); // taken for the item picked before
    itemid = id;
    QString name;
    if (list == grid_server) {
        kindword = item.value("servershow").toString().trimmed();
        courselsid = kNone;
        itemcode = item.value("servercode").toString().trimmed();
        name = item.value("servername").toString().trimmed();
        salemoney->setText(amountText(price.row.value("price")));
    } else if (list == grid_course) {
        kindword = item.value("mrormf").toString().trimmed();
        courselsid = item.value("lsid").toString().trimmed();
        itemcode = item.value("servercode").toString().trimmed();
        name = item.value("servername").toString().trimmed();
        salemoney->setText(amountText(price.row.value("price")));
    } else {
        kindword = item.value("store_kind").toString().trimmed();
        courselsid = kNone;
        itemcode = item.value("store_code").toString().trimmed();
        name = item.value("store_name").toString().trimmed();
        salemoney->setText(
            amountText(byEnter ? price.row.value("price") : item.value("store_sale")));
        pickedstock = billing::stockPickOf(item);
    }
    filling_ = true;
    procode->setText(name);
    filling_ = false;
    mrstc->setText(amountText(price.row.value("mrstc")));
    const QVariant z = price.row.value("zltc");
    const bool zEmpty = z.isNull() || z.toString().trimmed().isEmpty();
    if (byEnter)
        zltc->setText(!zlname->text().trimmed().isEmpty() && !zEmpty ? amountText(z)
                                                                     : QStringLiteral("0"));
    else
        zltc->setText(zEmpty ? QStringLiteral("0") : amountText(z));
    unitMrstc_ = Money::fromString(mrstc->text());
    unitZltc_ = Money::fromString(zltc->text());
    appliedQty_ = 1;
    hideItemLists();
    ynsub->setFocus();
}

void Tfrm_salevou::salenumEnter() {
    if (salenum->text().trimmed().isEmpty()) {
        showMessage(QStringLiteral("请填入数量"), this);
        return;
    }
    const int q = billing::parseQuantity(salenum->text());
    if (q <= 0) {
        showMessage(QStringLiteral("请填入数量"), this);
        return;
    }
    if (!commissionsReadable({mrstc, zltc}, this))
        return;
    // The unit commissions of the pick times the quantity, however often
    // Enter is pressed.
    mrstc->setText(text::floatToStr(unitMrstc_.times(q).toDouble()));
    zltc->setText(text::floatToStr(unitZltc_.times(q).toDouble()));
    appliedQty_ = q;
    edt_kwje->setText(billing::timesQuantity(salemoney->text(), q));
    linetotal = edt_kwje->text();
    edt_kwje->setFocus();
}

// ---------------------------------------------------------------- line commit

void Tfrm_salevou::showTotals() {
    knje->setText(billing::moneyText(totals.card));
    ysxj->setText(billing::moneyText(totals.cash));
    if (committedLsids.isEmpty())
        receivedTyped_ = false; // no line left: nothing the typed total stood for
    if (!receivedTyped_)
        edt_ssje->setText(billing::moneyText(receivedDue()));
}

void Tfrm_salevou::linecommit() {
    for (QString t : {saleid->text(), prokind->currentText(), procode->text(), mrsname->text(),
                      salemoney->text(), salenum->text(), ynsub->currentText(), cardid->text(),
                      cardname->text()}) {
        if (t.trimmed().isEmpty()) {
            frontdesk::emptyinfo(this);
            return;
        }
    }
    // An employee named without a picked number would be credited to nobody.
    if (itemid.isEmpty() || emp1no.isEmpty() ||
        (!zlname->text().trimmed().isEmpty() && emp2no.isEmpty())) {
        frontdesk::emptyinfo(this);
        return;
    }
    if (!cardAccepted()) {
        error(QStringLiteral("请先输入密码再确认!"), this);
        password->setFocus();
        return;
    }
    const int q = billing::parseQuantity(salenum->text());
    if (q <= 0) {
        showMessage(QStringLiteral("请填入数量"), this);
        return;
    }
    if (!commissionsReadable({mrstc, zltc}, this))
        return;
    if (cardid->text().trimmed() == kNone)
        setYnsub(kNo);
    edt_kwzk->clear();
    lastitemname = procode->text().trimmed();
    const billing::LineFactor f = billing::lineFactor(salemoney->text(), edt_kwje->text(), q);
    edt_kwzk->setText(f.kw);

    billing::BillLine l;
    l.saleid = saleid->text().trimmed();
    l.lsid = lsid->text().trimmed();
    l.lcid = courselsid.isEmpty() ? kNone : courselsid;
    l.prokind = prokind->currentText().trimmed();
    l.proid = itemid;
    l.proname = procode->text().trimmed();
    l.procode = itemcode;
    l.salemoney = Money::fromString(salemoney->text());
    l.salenum = q;
    l.cardname = cardname->text().trimmed();
    l.cardid = acceptedCard;
    l.kwdiscount = f.kwdiscount;
    l.kw = f.kw;
    l.ynsub = ynsub->currentText().trimmed();
    l.ynpoint = ynpoint->currentText().trimmed();
    l.mrsno = emp1no;
    l.mrsname = mrsname->text().trimmed();
    l.zlno = emp2no;
    l.zlname = zlname->text().trimmed();
    l.mrstc = mrstc->text();
    l.zltc = zltc->text();
    if (l.prokind == QStringLiteral("货品"))
        l.stock = pickedstock;
    billing::CommitVerdict v;
    try {
        v = billing::commitLine(session_.dm->ADOCon(), l);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    if (v != billing::CommitVerdict::Committed) {
        error(billing::commitMessage(v), this);
        return;
    }
    committedLsids << l.lsid;
    const Money worth = billing::lineWorth(q, l.salemoney, f.kwdiscount);
    totals.addLine(worth, l.ynsub == kYes);
    cover.addLine(l.lsid, worth, l.ynsub == kYes);
    showTotals();
    grid_member->hide();
    reloadLines(l.lsid); // the line just committed is the one highlighted
    edt_kwje->clear();
    filling_ = true;
    procode->clear();
    filling_ = false;
    salemoney->clear();
    salenum->clear();
    mrstc->setText("0");
    zltc->setText("0");
    unitMrstc_ = unitZltc_ = Money();
    appliedQty_ = 1;
    // The employees stay with their numbers for the next line (the save and
    // the receipt name employee one); typing another name drops the number.
    itemid.clear();
    pickedstock.reset();
    frontdesk::newserialno(session_, QStringLiteral("ls"), lsid, this);
    mrsname->setFocus();
    refreshOnAccount();
}

// ---------------------------------------------------------------- withdraw, clear

void Tfrm_salevou::SpeedButton5Click() {
    db::DataSet* ds = linesSet();
    if (!ds->isOpen() || ds->isEmpty() || ds->atEnd()) {
        error(QStringLiteral("记录为空,无需删除!"), this);
        return;
    }
    if (!ui::Messages::askYes(frontdesk::infoSystemTitle(), QStringLiteral("您确实想删除此记录吗?"),
                              this))
        return;
    billing::Withdrawn w;
    const QString line = ds->text("lsid").trimmed();
    try {
        w = billing::withdrawLine(session_.dm->ADOCon(), line);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    if (w.found) {
        committedLsids.removeAll(line);
        lineWithdrawn(line);
        totals.removeLine(w.worth, w.cardPaid);
        showTotals();
    }
    reloadLines({});
    refreshOnAccount();
}

void Tfrm_salevou::reloadLines(const QString& current) {
    try {
        billing::loadUnsavedLines(linesSet(), saleid->text());
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    const QString line =
        current.isEmpty() && !committedLsids.isEmpty() ? committedLsids.last() : current;
    if (!line.isEmpty())
        linesSet()->locate(QStringLiteral("lsid"), line);
}

void Tfrm_salevou::clearEntry() {
    for (QTableView* list : pickListField_.keys())
        list->hide();
    edt_kwzk->clear();
    prokind->setCurrentIndex(-1);
    cardid->clear();
    password->clear();
    cardname->clear();
    acceptedCard.clear();
    filling_ = true;
    memcode->clear();
    filling_ = false;
    memcode->setReadOnly(true);
    billmemno.clear();
}

void Tfrm_salevou::SpeedButton6Click() {
    dropEnteredGoods();
    clearEntry();
    edt_kwje->clear();
    filling_ = true;
    mrsname->clear();
    zlname->clear();
    filling_ = false;
    emp1no.clear();
    emp2no.clear();
    salenum->clear();
    ynsub->clear();
}

// ---------------------------------------------------------------- save

bool Tfrm_salevou::saveCommon(bool printLater) {
    bool printYes = false;
    if (printLater) {
        try {
            if (billing::lineNumberUsed(session_.dm->ADOCon(), lsid->text()))
                lsid->setText(lsid->text() + QStringLiteral("11"));
        } catch (const db::DbError& ex) {
            ui::showDbError(ex, this);
            return false;
        }
        if (!ui::Messages::askYes(frontdesk::infoSystemTitle(),
                                  QStringLiteral("您确实想先保存以后再打印单据吗?"), this))
            return false;
        if (saleid->text().trimmed().isEmpty()) {
            frontdesk::emptyinfo(this);
            return false;
        }
    } else {
        printYes = ui::Messages::askYes(frontdesk::infoSystemTitle(),
                                        QStringLiteral("您确实想打印此单据吗?"), this);
        for (QString t : {saleid->text(), memcode->text(), mrsname->text(), ynpoint->currentText(),
                          knje->text(), ysxj->text()}) {
            if (t.trimmed().isEmpty()) {
                frontdesk::emptyinfo(this);
                return false;
            }
        }
    }
    // Lines to pay: only with the card accepted (or as a cash bill).
    if (!committedLsids.isEmpty() && !cardAccepted()) {
        error(QStringLiteral("请先输入密码再确认!"), this);
        password->setFocus();
        return false;
    }
    bool ok = false;
    const Money received = Money::fromString(edt_ssje->text().trimmed(), &ok);
    if (!ok) {
        error(QStringLiteral("键入信息非法,请核对！"), this);
        edt_ssje->setFocus();
        return false;
    }

    billing::SaveRequest req;
    req.saleid = saleid->text();
    req.lsids = committedLsids;
    req.memname = memcode->text();
    req.billmemno = billmemno;
    req.cardid = acceptedCard;
    req.kindword = kindword;
    req.received = received;
    req.operno = session_.op.no;
    req.opername = session_.op.name;
    req.today = session_.now().date();
    req.vouchers = cover.uses();
    billing::SaveResult res;
    try {
        res = billing::saveBill(session_.dm->ADOCon(), req);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return false;
    }
    if (res.verdict == billing::SaveVerdict::NoLines) {
        error(printLater ? QStringLiteral("空信息,无需保存!")
                         : QStringLiteral("空信息,无需保存打印!"),
              this);
        return false;
    }
    if (res.verdict != billing::SaveVerdict::Saved) {
        if (res.verdict == billing::SaveVerdict::VoucherSpent)
            cover.dropUses(); // the uses are void: 实收金额 back
        showTotals();
        refreshOnAccount();
        error(billing::saveMessage(res.verdict), this);
        return false;
    }
    committedLsids.clear();
    clearBillExtras();
    refreshOnAccount();

    // The receipt, drawn from the bill as it was saved.
    BillReceipt r;
    r.shopname = session_.shop.company;
    r.saleid = saleid->text().trimmed();
    r.memname = memcode->text().trimmed();
    r.cashTotal = ysxj->text().trimmed();
    r.cardTotal = knje->text().trimmed();
    r.received = edt_ssje->text().trimmed();
    r.showBalance = res.balance.has_value();
    if (res.balance)
        r.balance = res.balance->toString(2);
    r.kindword = kindword;
    r.emp1 = mrsname->text().trimmed();
    r.emp2 = zlname->text().trimmed();
    r.operatorName = session_.op.name;
    r.factor = edt_kwzk->text().trimmed();
    r.cardname = cardname->text().trimmed();
    r.cardid = acceptedCard;
    r.when = session_.now();
    for (const QVariantMap& l : res.lines)
        r.lines.append(
            {l.value("prokind").toString().trimmed(), l.value("proname").toString().trimmed(),
             QString::number(l.value("salenum").toInt()),
             shortestText(Money::fromVariant(l.value("salemoney"))),
             l.value("mrsname").toString().trimmed(), l.value("zlname").toString().trimmed()});
    r.phone = session_.shop.shopphone;
    r.address = session_.shop.shopaddress;
    r.remark = session_.shop.shopremark;

    try {
        billing::loadUnsavedLines(linesSet(), saleid->text());
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
    // The next bill is mostly of the same kind of item: 项目类别 stays.
    const QString itemKind = prokind->currentText();
    clearEntry();
    prokind->setCurrentText(itemKind);
    if (!printLater) {
        edt_kwje->clear();
        filling_ = true;
        mrsname->clear();
        zlname->clear();
        filling_ = false;
    }
    totals = {};
    knje->setText("0");
    ysxj->setText("0");
    edt_ssje->setText("0");
    receivedTyped_ = false;
    frontdesk::newserialno(session_, QStringLiteral("kd"), saleid, this);
    cardid->setFocus();

    if (printYes) {
        QString why;
        if (!print::printOnDefault(
                QStringLiteral("会员开单票据"),
                [&r](QPaintDevice& dev) { drawBillReceipt(dev, r); }, &why))
            ui::Messages::warning(frontdesk::infoSystemTitle(),
                                  QStringLiteral("单据已保存,但票据未能打印,请用单据补发重新打印!"),
                                  this);
    }
    return true;
}

void Tfrm_salevou::SpeedButton7Click() {
    saveCommon(false);
}

void Tfrm_salevou::savenowprintlater() {
    saveCommon(true);
}

// ---------------------------------------------------------------- other commands

QString Tfrm_salevou::coverTarget() const {
    db::DataSet* ds = linesSet();
    const QString highlighted = ds->isOpen() && !ds->atEnd() ? ds->text("lsid") : QString();
    return cover.targetLine(highlighted);
}

void Tfrm_salevou::refreshOnAccount() {
    // Before the first line, 是否减卡 tells whether a cash line is coming.
    SpeedButton13->setEnabled(committedLsids.isEmpty() ? ynsub->currentText() != kYes
                                                       : cover.anyDue());
}

void Tfrm_salevou::SpeedButton8Click() {
    // The uses pay towards one committed cash line, at most its cash still to pay.
    if (committedLsids.isEmpty()) {
        showMessage(QStringLiteral("信息为空,无法继续"), this);
        return;
    }
    // Card-paid lines leave nothing for a voucher to pay.
    const QString line = coverTarget();
    const Money due = line.isEmpty() ? Money() : cover.due(line);
    if (due <= Money()) {
        showMessage(billing::useMessage(billing::UseVerdict::NothingDue), this);
        return;
    }
    auto* d = qobject_cast<Tdj_frm*>(startWindow(QStringLiteral("Tdj_frm")));
    if (!d)
        return;
    QString itemname = lastitemname;
    db::DataSet* ds = linesSet();
    for (int i = 0; ds->isOpen() && i < ds->rowCount(); ++i)
        if (ds->value(i, "lsid").toString().trimmed() == line)
            itemname = ds->value(i, "proname").toString().trimmed();
    d->Edit1->setText(memcode->text().trimmed());
    d->Edit2->setText(billing::moneyText(due));
    d->memno = billmemno;
    d->itemname = itemname;
    d->lsid = line;
    d->pending = cover.uses();
    d->used = [this](const billing::VoucherDraw& use, const Money&) {
        cover.addUse(use);
        showTotals();
        refreshOnAccount();
    };
    ui::execModal(*d);
}

void Tfrm_salevou::lineWithdrawn(const QString& line) {
    cover.removeLine(line);
    gzje->setText(cover.onAccount().isZero() ? QString() : billing::moneyText(cover.onAccount()));
}

void Tfrm_salevou::clearBillExtras() {
    cover.clear();
    gzje->clear();
}

void Tfrm_salevou::SpeedButton9Click() {
    close();
}

void Tfrm_salevou::closeEvent(QCloseEvent* e) {
    if (unsavedLinesExist()) {
        error(QStringLiteral("请先清除收银记录在关闭窗体！"), this);
        e->ignore();
        return;
    }
    dropEnteredGoods();
    QDialog::closeEvent(e);
}

void Tfrm_salevou::dropEnteredGoods() {
    // Goods taken for the line being entered: its item was never sold. A
    // number a line carries (one left in the field when no new number could
    // be drawn) keeps its goods.
    if (lsid->text().trimmed().isEmpty())
        return;
    try {
        if (!billing::lineNumberUsed(session_.dm->ADOCon(), lsid->text()))
            billing::dropUsedGoods(session_.dm->ADOCon(), lsid->text());
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

namespace {
// Opens a registered window modally and frees it afterwards; a class that is
// not registered (yet) does nothing.
void runRegisteredDialog(const QString& className, QWidget* parent) {
    QWidget* w = frontdesk::windows().create(className, parent);
    if (auto* d = qobject_cast<QDialog*>(w))
        ui::execModal(*d);
    delete w;
}
} // namespace

void Tfrm_salevou::SpeedButton10Click() {
    if (lsid->text().trimmed().isEmpty() || procode->text().trimmed().isEmpty()) {
        error(QStringLiteral("信息为空,无需进行货品选取!"), this);
        return;
    }
    runRegisteredDialog(QStringLiteral("Tfrm_usegoods"), this);
}

void Tfrm_salevou::SpeedButton12Click() {
    if (memcode->text().trimmed().isEmpty()) {
        error(QStringLiteral("请先选择会员,再查看明细!"), this);
        return;
    }
    try {
        billing::loadMemberLines(session_.dm->ADOQ_salemx, billmemno);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    runRegisteredDialog(QStringLiteral("Tfrm_xfmx"), this); // it reads the bill's card
}

void Tfrm_salevou::SpeedButton13Click() {
    if (!SpeedButton13->isEnabled()) // no account for a card-paid line
        return;
    // The item is raised for one committed cash line, at most its cash still to pay.
    const QString line = unsavedLinesExist() ? coverTarget() : QString();
    if (line.isEmpty()) {
        ui::Messages::error(QStringLiteral("Velatra美容美发管理系统"),
                            QStringLiteral("没有要挂帐的项目"), this);
        return;
    }
    onaccountbase = ysxj->text();
    auto* d = qobject_cast<TFrmgz*>(startWindow(QStringLiteral("TFrmgz")));
    if (!d)
        return;
    QVariantMap row;
    db::DataSet* ds = linesSet();
    for (int i = 0; ds->isOpen() && i < ds->rowCount(); ++i)
        if (ds->value(i, "lsid").toString().trimmed() == line)
            row = ds->rowMap(i);
    d->setProperty("flag", QStringLiteral("1"));
    d->setProperty("sx", QStringLiteral("开单"));
    d->setWindowTitle(QStringLiteral("挂帐"));
    d->Label5->setText(QStringLiteral("挂    帐"));
    d->Edit1->setText(line);
    d->lineNumber = line; // further entries of the showing carry it too
    d->LabeledEdit3->setText(row.isEmpty() ? lastitemname
                                           : row.value("proname").toString().trimmed());
    d->LabeledEdit5->setText(memcode->text().trimmed());
    d->ComboBox1->setCurrentText(kindword);
    d->ComboBox2->setCurrentText(row.isEmpty() ? prokind->currentText()
                                               : row.value("prokind").toString().trimmed());
    const Money limit = cover.due(line);
    d->limit = limit;
    d->limitMessage = QStringLiteral("挂帐金额不能大于开单金额");
    d->LabeledEdit2->setText(billing::moneyText(limit));
    d->saved = [this, line](const Money& amount) {
        cover.addItem(line, amount);
        gzje->setText(billing::moneyText(cover.onAccount()));
        showTotals();
        refreshOnAccount();
    };
    ui::execModal(*d);
}

// ---------------------------------------------------------------- card sale

void Tfrm_salevou::openLookup(int mode) {
    lookupmode = mode;
    try {
        if (mode == 1) {
            const QString t = Edit6->text().trimmed();
            if (t.isEmpty()) {
                lookup_->close();
                DBGrid_lookup->hide();
                return;
            }
            lookup_->reopen(
                QStringLiteral(
                    "SELECT memname AS 会员姓名, memno AS 会员编号, memcode AS 会员代码 "
                    "FROM tbl_member WHERE memcode LIKE :c ESCAPE '\\' ORDER BY memcode, memno"),
                {{"c", db::likePrefix(t)}});
        } else if (mode == 2) {
            lookup_->reopen(QStringLiteral("select tbl_card.cardname as 卡名称,tbl_card.limup as "
                                           "上限,tbl_card.limdown as 下限,cardmoney as "
                                           "售卡金额,tnum as 提成 FROM tbl_card LEFT OUTER JOIN "
                                           "tbl_selldraw ON tbl_card.cardname = "
                                           "tbl_selldraw.cardname where ynvolid='是' "));
        } else {
            const QString t = sellname->text().trimmed();
            if (t.isEmpty()) {
                DBGrid_lookup->hide();
                return;
            }
            lookup_->reopen(
                QStringLiteral(
                    "SELECT empid AS 员工编号, empname AS 员工姓名 FROM tbl_employee "
                    "WHERE email LIKE :c ESCAPE '\\' AND empname <> :a ORDER BY email, empid"),
                {{"c", db::likePrefix(t)}, {"a", QStringLiteral("管理员")}});
        }
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    DBGrid_lookup->show();
}

void Tfrm_salevou::Edit6Change() {
    if (filling_)
        return;
    openLookup(1);
}

void Tfrm_salevou::Edit3Enter() {
    openLookup(2);
}

void Tfrm_salevou::sellnameChange() {
    if (filling_)
        return;
    openLookup(3);
}

void Tfrm_salevou::lookupTake() {
    if (!lookup_->isOpen() || lookup_->isEmpty() || lookup_->atEnd())
        return;
    const QVariantMap row = lookup_->currentMap();
    if (lookupmode == 1) {
        salememcode = row.value(QStringLiteral("会员代码")).toString().trimmed();
        salememno = row.value(QStringLiteral("会员编号")).toString().trimmed();
        filling_ = true;
        Edit6->setText(row.value(QStringLiteral("会员姓名")).toString().trimmed());
        filling_ = false;
        Edit3->setFocus();
        openLookup(2);
    } else if (lookupmode == 2) {
        Edit7->setText(amountText(row.value(QStringLiteral("下限"))));
        filling_ = true;
        Edit3->setText(row.value(QStringLiteral("卡名称")).toString().trimmed());
        filling_ = false;
        sellmoney->setText(amountText(row.value(QStringLiteral("售卡金额"))));
        try {
            DateTimePicker2->setDate(billing::proposedExpiry(session_.dm->ADOCon(), Edit3->text(),
                                                             session_.now().date()));
        } catch (const db::DbError& ex) {
            ui::showDbError(ex, this);
        }
        bool ok = false;
        row.value(QStringLiteral("提成")).toString().trimmed().toDouble(&ok);
        if (!ok) {
            ui::Messages::info(QString(), QStringLiteral("提成未设置"), this);
            return;
        }
        cardfacevalue = amountText(row.value(QStringLiteral("售卡金额")));
        lookup_->close();
        DBGrid_lookup->hide();
        Edit4->setFocus();
    } else if (lookupmode == 3) {
        sellnameno->setText(row.value(QStringLiteral("员工编号")).toString().trimmed());
        filling_ = true;
        sellname->setText(row.value(QStringLiteral("员工姓名")).toString().trimmed());
        filling_ = false;
        lookup_->close();
        DBGrid_lookup->hide();
        suiComboBox1->setFocus();
    }
}

void Tfrm_salevou::sb_xzClick() {
    // Enter in the last fields runs this too: the right is asked here.
    if (!cardSaleAllowed())
        return;
    bool ok1 = false, ok2 = false, ok3 = false;
    const Money sell = Money::fromString(sellmoney->text().trimmed(), &ok1);
    const Money start = Money::fromString(surmoney->text().trimmed(), &ok2);
    const Money deposit = Money::fromString(cardyj->text().trimmed(), &ok3);
    if (!ok1 || !ok2 || !ok3)
        return;
    for (QLineEdit* e : {Edit6, Edit3, Edit4, Edit5, mmqr, surmoney, sellmoney, cardyj, sellname}) {
        if (e->text().trimmed().isEmpty()) {
            frontdesk::emptyinfo(this);
            return;
        }
    }
    if (Edit5->text().trimmed() != mmqr->text().trimmed()) {
        ui::Messages::error(QString::fromUtf8(kTitleMgmtInfo),
                            QStringLiteral("两次输入密码不相等,请重新输入!"), this);
        Edit5->clear();
        mmqr->clear();
        Edit5->setFocus();
        DBGrid_lookup->hide();
        return;
    }
    billing::CardSaleRequest q;
    q.memno = salememno;
    q.memname = Edit6->text();
    q.memcode = salememcode;
    q.cardname = Edit3->text();
    q.cardid = Edit4->text();
    q.password = Edit5->text().trimmed();
    q.voldate = DateTimePicker2->date();
    q.surmoney = start;
    q.cardmoney = Money::fromString(cardfacevalue);
    q.sellmoney = sell;
    q.cardyj = deposit;
    q.limdown = Money::fromString(Edit7->text());
    q.sellnameno = sellnameno->text();
    q.sellname = sellname->text();
    q.operno = session_.op.no;
    q.opername = session_.op.name;
    q.mrormf = suiComboBox1->currentText();
    q.shopcode = session_.shop.shopcode;
    q.now = session_.now();
    q.item = cardSaleItem;
    billing::CardSaleResult r;
    try {
        r = billing::sellCard(session_.dm->ADOCon(), q);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    if (r.verdict != billing::CardSaleVerdict::Sold) {
        error(billing::cardSaleMessage(r.verdict), this);
        return;
    }
    try {
        // Every column the grid shows; the password hash stays in the table.
        sold_->reopen(
            QStringLiteral("SELECT memno, memname, cardid, cardname, surmoney, grantdate, "
                           "voldate, cardyj, sellmoney, sellnameno, sellname, ynvolid "
                           "FROM tbl_cardgrant WHERE cardid = :c"),
            {{"c", q.cardid.trimmed()}});
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
    cardSaleItem.reset(); // written with the sale
    filling_ = true;
    for (QLineEdit* e :
         {Edit6, Edit3, Edit4, Edit5, mmqr, surmoney, sellmoney, cardyj, sellname, sellnameno})
        e->clear();
    filling_ = false;
    salememcode.clear();
    DBGrid_lookup->hide();
}

void Tfrm_salevou::SpeedButton18Click() {
    CardSaleTicket t;
    t.memno = salememno;
    t.memname = Edit6->text().trimmed();
    t.cardid = Edit4->text().trimmed();
    t.cardname = Edit3->text().trimmed();
    t.sellmoney = sellmoney->text().trimmed();
    t.surmoney = surmoney->text().trimmed();
    t.sellname = sellname->text().trimmed();
    t.when = session_.now();
    t.phone = session_.shop.shopphone;
    t.address = session_.shop.shopaddress;
    t.remark = session_.shop.shopremark;
    if (!print::printOnDefault(QStringLiteral("销售卡开单票据"),
                               [&t](QPaintDevice& d) { drawCardSaleTicket(d, t); }))
        ui::Messages::warning(frontdesk::infoSystemTitle(),
                              QStringLiteral("票据未能打印,请检查打印机!"), this);
}

void Tfrm_salevou::sb_xgClick() {
    auto* d = qobject_cast<TFrmgz*>(startWindow(QStringLiteral("TFrmgz")));
    if (!d)
        return;
    d->setProperty("flag", QStringLiteral("1"));
    d->setProperty("sx", QStringLiteral("开单"));
    d->setWindowTitle(QStringLiteral("挂帐"));
    d->Label5->setText(QStringLiteral("挂    帐"));
    d->Edit1->setText(Edit4->text().trimmed());
    d->LabeledEdit3->setText(Edit3->text().trimmed());
    d->LabeledEdit5->setText(Edit6->text().trimmed());
    d->ComboBox1->setCurrentText(suiComboBox1->currentText());
    d->ComboBox2->setCurrentText(QStringLiteral("售卡"));
    d->LabeledEdit2->clear();
    // The card's sale amount is the most that can go on account.
    bool ok = false;
    const Money sale = Money::fromString(sellmoney->text().trimmed(), &ok);
    const Money held = cardSaleItem ? cardSaleItem->qkmoney : Money();
    d->limit = ok ? std::max(Money(), sale - held) : Money();
    d->limitMessage = QStringLiteral("挂帐金额不能大于售卡金额");
    d->lineNumber = Edit4->text().trimmed();
    // Nothing is written before the sale: an abandoned sale leaves no debt.
    d->hold = [this, sale](const billing::Entry& e) {
        if (cardSaleItem && cardSaleItem->bhno.trimmed() == e.bhno.trimmed())
            cardSaleItem->qkmoney += e.qkmoney;
        else
            cardSaleItem = e;
        heldSaleAmount_ = sale;
        heldSaleMember_ = salememno + QLatin1Char('\n') + Edit6->text().trimmed();
    };
    ui::execModal(*d);
}

void Tfrm_salevou::dropHeldCardSaleItem() {
    if (!cardSaleItem)
        return;
    bool ok = false;
    const Money sale = Money::fromString(sellmoney->text().trimmed(), &ok);
    if (Edit4->text().trimmed() != cardSaleItem->bhno.trimmed() || !ok || sale != heldSaleAmount_ ||
        salememno + QLatin1Char('\n') + Edit6->text().trimmed() != heldSaleMember_)
        cardSaleItem.reset();
}

void Tfrm_salevou::sb_gbClick() {
    close();
}
