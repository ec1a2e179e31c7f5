// Window "会员开单", the bill page's entry: the card, the member and employee picks, the items, the
// line commit, the withdraw and clearing the entry.
#include "frontdesk/billing/Tfrm_salevou.h"

#include <QLineEdit>
#include <QTableView>

#include <tuple>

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

// ---------------------------------------------------------------- card entry

void Tfrm_salevou::cardidEnter() {
    ui::focusSelected(password);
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
    // The committed lines are one card's (or a walk-in's): another card would
    // pay for them, or the header name another member than the card paid for.
    if (!committedLsids.isEmpty() && (card.isEmpty() ? kNone : card) != linesCard) {
        refuseOtherCard();
        return;
    }
    if (card.isEmpty() || card == kNone) {
        cardid->setText(kNone);
        cardname->setText(kNone);
        acceptedCard = kNone;
        setYnsub(kNo);
        memcode->setReadOnly(false);
        ui::focusSelected(memcode);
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
    memberPickChanged();
    ui::focusSelected(mrsname);
}

// ---------------------------------------------------------------- members, employees

void Tfrm_salevou::memcodeChange() {
    if (filling_ || memcode->isReadOnly())
        return;
    // A name typed over the picked member's is no longer that member: the
    // bill and its header go by the name typed, and her vouchers go.
    billmemno.clear();
    memberPickChanged();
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
        ui::focusSelected(mrsname);
        return;
    }
    filling_ = true;
    memcode->setText(members_->text("memname"));
    filling_ = false;
    billmemno = members_->text("memno");
    grid_member->hide();
    memberPickChanged();
    ui::focusSelected(mrsname);
}

void Tfrm_salevou::grid_memberDblClick() {
    if (members_->isEmpty() || members_->atEnd())
        return;
    filling_ = true;
    memcode->setText(members_->text("memname"));
    filling_ = false;
    billmemno = members_->text("memno");
    grid_member->hide();
    memberPickChanged();
    ui::focusSelected(prokind);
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
    // No employee's code begins so: no list stands over the fields below.
    list->setVisible(!ds->isEmpty());
}

void Tfrm_salevou::employeeEnter(int which) {
    QLineEdit* field = which == 1 ? mrsname : zlname;
    QTableView* list = which == 1 ? grid_emp1 : grid_emp2;
    db::DataSet* ds = which == 1 ? emp1_ : emp2_;
    if (which == 2 && zlname->text().trimmed().isEmpty()) {
        ui::focusSelected(prokind);
        return;
    }
    if (list->isVisible() && !ds->isEmpty() && !ds->atEnd()) {
        filling_ = true;
        field->setText(ds->text("empname"));
        filling_ = false;
        (which == 1 ? emp1no : emp2no) = ds->text("empid");
    }
    list->hide(); // the cashier moves on: the list goes with the field
    if (which == 1)
        ui::focusSelected(zlname);
    else
        ui::focusSelected(prokind);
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
    // Say what is missing before a list can come: the card (or Enter for a
    // bill without one), then on a cash bill the customer's name.
    if (!procode->text().trimmed().isEmpty()) {
        if (cardname->text().trimmed().isEmpty()) {
            showMessage(QStringLiteral("请先刷卡,无卡请在请刷卡处直接回车!"), this);
            ui::focusSelected(cardid);
            return;
        }
        if (memcode->text().trimmed().isEmpty() && !memcode->isReadOnly()) {
            showMessage(QStringLiteral("请先输入会员姓名"), this);
            ui::focusSelected(memcode);
            return;
        }
    }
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
        ui::focusSelected(procode);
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
    ui::focusSelected(ynsub);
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
    ui::focusSelected(edt_kwje);
}

// ---------------------------------------------------------------- line commit

void Tfrm_salevou::showTotals() {
    knje->setText(billing::moneyText(totals.card));
    ysxj->setText(billing::moneyText(totals.cash));
    if (committedLsids.isEmpty()) {
        receivedTyped_ = false; // no line left: nothing the typed total stood for
        typedOff_.reset();
    }
    // A typed figure the bill as it now stands cannot give (a line withdrawn
    // under its discount, a figure above the due) is dropped, and said:
    // 实收金额 shows the due again, never below 0 nor above the due.
    if (receivedTyped_ && typedOff_ &&
        billing::splitTypedDiscount(*typedOff_, cover.cardPaid(), cover.cashLines()).verdict !=
            billing::TypedVerdict::Carried) {
        receivedTyped_ = false;
        typedOff_.reset();
        ui::Messages::info(frontdesk::infoSystemTitle(),
                           QStringLiteral("实收金额已按本单应收重新计算"), this);
    }
    if (!receivedTyped_)
        edt_ssje->setText(billing::moneyText(receivedDue()));
    else if (typedOff_)
        edt_ssje->setText(billing::moneyText(receivedDue() - *typedOff_));
}

void Tfrm_salevou::linecommit() {
    for (QString t : {prokind->currentText(), procode->text(), mrsname->text(), salemoney->text(),
                      salenum->text(), ynsub->currentText(), cardid->text(), cardname->text()}) {
        if (t.trimmed().isEmpty()) {
            frontdesk::emptyinfo(this);
            return;
        }
    }
    if (itemid.isEmpty()) {
        frontdesk::emptyinfo(this);
        return;
    }
    // An employee named without a picked number would be credited to nobody:
    // the name (or a number) typed is no pick, the code typed and the list are.
    for (auto [field, no, text] :
         {std::tuple{mrsname, &emp1no, QStringLiteral("员工一请按员工代码从列表中选取!")},
          std::tuple{zlname, &emp2no, QStringLiteral("员工二请按员工代码从列表中选取!")}}) {
        if (!field->text().trimmed().isEmpty() && no->isEmpty()) {
            error(text, this);
            ui::focusSelected(field);
            return;
        }
    }
    if (!cardAccepted()) {
        error(QStringLiteral("请先输入密码再确认!"), this);
        ui::focusSelected(password);
        return;
    }
    const int q = billing::parseQuantity(salenum->text());
    if (q <= 0) {
        showMessage(QStringLiteral("请填入数量"), this);
        return;
    }
    if (!commissionsReadable({mrstc, zltc}, this))
        return;
    // The amount charged is read exactly or the line is not committed: a slip
    // never makes a free line (0 is typed as 0).
    if (edt_kwje->text().trimmed().isEmpty()) {
        frontdesk::emptyinfo(this);
        ui::focusSelected(edt_kwje);
        return;
    }
    const billing::LineFactor f = billing::lineFactor(salemoney->text(), edt_kwje->text(), q);
    if (!typedAmount(edt_kwje->text()) || !f.readable || !billing::factorFits(f)) {
        error(QStringLiteral("键入信息非法,请核对！"), this);
        ui::focusSelected(edt_kwje);
        return;
    }
    // A bill or line number the window could not take (the database away when it opened or after
    // the last save) is taken now; without one nothing is written.
    if (!frontdesk::numberAtUse(session_, QStringLiteral("kd"), saleid, this) ||
        !frontdesk::numberAtUse(session_, QStringLiteral("ls"), lsid, this))
        return;
    if (cardid->text().trimmed() == kNone)
        setYnsub(kNo);
    edt_kwzk->clear();
    lastitemname = procode->text().trimmed();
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
    if (committedLsids.isEmpty())
        linesCard = acceptedCard;
    committedLsids << l.lsid;
    keepLinesAcceptance();
    const Money worth = billing::lineWorth(q, l.salemoney, f.kwdiscount);
    totals.addLine(worth, l.ynsub == kYes);
    cover.addLine(l.lsid, worth, l.ynsub == kYes);
    showTotals();
    grid_member->hide();
    // The steps after the line stands are told as such, in one box.
    ui::AfterSave after(QStringLiteral("流水号 %1 的明细").arg(l.lsid), this);
    if (after.run(QStringLiteral("刷新明细列表"),
                  [&] { billing::loadUnsavedLines(linesSet(), saleid->text()); }))
        linesSet()->locate(QStringLiteral("lsid"), l.lsid); // the line just committed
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
    // The committed line's number is never written under again.
    frontdesk::nextNumberAfterSave(session_, QStringLiteral("ls"), lsid, after);
    ui::focusSelected(mrsname);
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

void Tfrm_salevou::keepLinesAcceptance() {
    if (committedLsids.isEmpty() || acceptedCard != linesCard)
        return;
    linesAcceptance_ = {acceptedCard, cardname->text(), memcode->text(), billmemno,
                        !memcode->isReadOnly()};
}

void Tfrm_salevou::refuseOtherCard() {
    error(QStringLiteral("本单已有其他卡的项目,请先删除记录!"), this);
    const Acceptance& a = linesAcceptance_;
    acceptedCard = a.card; // first, so that the field's text keeps it
    cardid->setText(a.card);
    password->clear();
    cardname->setText(a.cardname);
    filling_ = true;
    memcode->setText(a.memname);
    filling_ = false;
    memcode->setReadOnly(!a.memberTyped);
    billmemno = a.memno;
    grid_member->hide();
    ui::focusSelected(mrsname);
}

void Tfrm_salevou::clearEntry() {
    keepLinesAcceptance(); // the bill's card, should another one be swiped now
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
    memberPickChanged();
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
