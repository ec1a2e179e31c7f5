// Window "会员开单", the card-sale page (售卡开单): its layout, the member and seller lookups, the
// card sale's lines and their save.
#include "frontdesk/billing/Tfrm_salevou.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

// Runs the card sale from layout to committed record. Typing or entering a field opens one shared
// list, lookup_, for members, card kinds or sellers; lookupmode says which it holds, and
// lookupTake() copies the chosen row into the fields and moves the focus on. An on-account part
// raised before the sale is only held in cardSaleItem, and is dropped when card number, member or
// sale amount no longer match it. sb_xzClick() checks everything, passes fields and held part to
// billing::sellCard() as one request, then clears the page. filling_ marks text set by code, so
// that the change handlers don't take it for typing.
void Tfrm_salevou::buildCardSalePage(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    auto* form = new QGridLayout;
    v->addLayout(form);
    // Each logical column takes two grid columns, caption then field: col 2 puts its caption in
    // grid column 4 and its field in 5.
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
    // A year from today stands only until a card kind is taken; lookupTake() then sets the date
    // proposed for that kind.
    DateTimePicker2->setDate(platform::clock().today().addYears(1));
    surmoney = edit(page, "surmoney");
    cardyj = edit(page, "cardyj");
    sellmoney = edit(page, "sellmoney");
    sellname = edit(page, "sellname");
    sellnameno = edit(page, "sellnameno", true);
    suiComboBox1 = combo(page, "suiComboBox1", {QStringLiteral("美容"), QStringLiteral("美发")});
    Edit7 = edit(page, "Edit7");
    // Never shown: it carries the 下限 of the card kind from lookupTake() to the sale request, where
    // it becomes limdown.
    Edit7->hide();
    heldgzje = edit(page, "heldgzje", true);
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
    // The part put on account, held until the sale writes it.
    add(4, 0, QStringLiteral("挂帐金额："), heldgzje);
    // The one lookup list drops down under the field it serves (members,
    // card kinds, sellers), over what lies below, as page 0's lists do.
    DBGrid_lookup = grid(page, "DBGrid_lookup");
    DBGrid_lookup->hide();
    // Bound once without a column list, since openLookup() reopens the same set with different
    // columns; the Chinese aliases in its queries are the names lookupTake() reads by.
    ui::bindGrid(DBGrid_lookup, lookup_);
    ui::dropDownUnder(DBGrid_lookup, Edit6);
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
    // Connected before the held-part check below, and Qt runs slots in connection order: a typed
    // change first clears salememno, so the check already sees that the member is gone.
    connect(Edit6, &QLineEdit::textChanged, this, &Tfrm_salevou::Edit6Change);
    // The held on-account part belongs to the card number and the member it
    // was raised on, and fits in the sale amount (checked once the amount is
    // typed, and at the sale).
    for (QLineEdit* e : {Edit4, Edit6})
        connect(e, &QLineEdit::textChanged, this, [this] { checkHeldCardSaleItem(); });
    // Waits for the end of editing because a half-typed amount would fail: with 300 held, typing
    // 500 passes through 5 and 50, and either would drop the held part. Text set by lookupTake()
    // doesn't fire this signal, so the check in sb_xzClick() covers that case.
    connect(sellmoney, &QLineEdit::editingFinished, this, [this] { checkHeldCardSaleItem(); });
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

// ---------------------------------------------------------------- card sale

void Tfrm_salevou::openLookup(int mode) {
    // 1 is members, 2 card kinds, anything else sellers (callers pass 3). It must change together
    // with the query, because lookupTake() chooses the columns to read by this number alone.
    lookupmode = mode;
    ui::dropDownUnder(DBGrid_lookup, mode == 1 ? Edit6 : mode == 2 ? Edit3 : sellname);
    try {
        if (mode == 1) {
            const QString t = Edit6->text().trimmed();
            // With nothing typed there is no search; closing the set also makes lookupTake()
            // return at once, so no row of an earlier list can be taken.
            if (t.isEmpty()) {
                lookup_->close();
                DBGrid_lookup->hide();
                return;
            }
            // The text typed in the name field is matched against memcode, not memname; the name
            // comes into the field when a row is taken.
            lookup_->reopen(
                QStringLiteral(
                    "SELECT memname AS 会员姓名, memno AS 会员编号, memcode AS 会员代码 "
                    "FROM tbl_member WHERE memcode LIKE :c ESCAPE '\\' ORDER BY memcode, memno"),
                {{"c", db::likePrefix(t)}});
        } else if (mode == 2) {
            // Lists the kinds with ynvolid 是, whatever is typed in Edit3. The outer join keeps
            // kinds that have no row in tbl_selldraw; their 提成 is null, which lookupTake() reports
            // as not set.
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
            // Here the typed text is compared with the email column, while the list shows number
            // and name. The employee named 管理员 is left out.
            lookup_->reopen(
                QStringLiteral(
                    "SELECT empid AS 员工编号, empname AS 员工姓名 FROM tbl_employee "
                    "WHERE email LIKE :c ESCAPE '\\' AND empname <> :a ORDER BY email, empid"),
                {{"c", db::likePrefix(t)}, {"a", QStringLiteral("管理员")}});
        }
    } catch (const db::DbError& ex) {
        // Returning here skips the show() below, so a failed query doesn't bring up the list.
        ui::showDbError(ex, this);
        return;
    }
    DBGrid_lookup->show();
}

void Tfrm_salevou::Edit6Change() {
    // Without this guard, the name that lookupTake() writes would clear the member number it has
    // just stored and start a new search.
    if (filling_)
        return;
    // A name typed over the picked member's is no longer that member.
    salememno.clear();
    salememcode.clear();
    openLookup(1);
}

void Tfrm_salevou::Edit3Enter() {
    // Unfiltered, so the choice of kinds is there on entry, before a key is pressed.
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
    // A copy of the row, so the values outlast the close or reopen of lookup_ further down.
    const QVariantMap row = lookup_->currentMap();
    if (lookupmode == 1) {
        salememcode = row.value(QStringLiteral("会员代码")).toString().trimmed();
        // Number before name: setting Edit6 also runs the held-part check, which filling_ doesn't
        // stop and which compares salememno together with the name.
        salememno = row.value(QStringLiteral("会员编号")).toString().trimmed();
        filling_ = true;
        Edit6->setText(row.value(QStringLiteral("会员姓名")).toString().trimmed());
        filling_ = false;
        ui::focusSelected(Edit3);
        // The same list now turns to card kinds, so the next take works in mode 2.
        openLookup(2);
    } else if (lookupmode == 2) {
        Edit7->setText(amountText(row.value(QStringLiteral("下限"))));
        filling_ = true;
        Edit3->setText(row.value(QStringLiteral("卡名称")).toString().trimmed());
        filling_ = false;
        sellmoney->setText(amountText(row.value(QStringLiteral("售卡金额"))));
        try {
            // Needs the kind's name already in Edit3. If the query fails the error is shown, the
            // date stays as it was and the rest of the take goes on.
            DateTimePicker2->setDate(billing::proposedExpiry(session_.dm->ADOCon(), Edit3->text(),
                                                             session_.now().date()));
        } catch (const db::DbError& ex) {
            ui::showDbError(ex, this);
        }
        bool ok = false;
        // Only whether 提成 reads as a number matters here; the value itself is not kept. A null
        // gives an empty text, which fails.
        row.value(QStringLiteral("提成")).toString().trimmed().toDouble(&ok);
        if (!ok) {
            ui::Messages::info(QString(), QStringLiteral("提成未设置"), this);
            return;
        }
        // The listed price is kept apart from sellmoney, which can still be edited: a kind listed
        // at 1000 and sold for 900 goes into the request as cardmoney 1000 and sellmoney 900.
        cardfacevalue = amountText(row.value(QStringLiteral("售卡金额")));
        lookup_->close();
        DBGrid_lookup->hide();
        ui::focusSelected(Edit4);
    } else if (lookupmode == 3) {
        sellnameno->setText(row.value(QStringLiteral("员工编号")).toString().trimmed());
        filling_ = true;
        sellname->setText(row.value(QStringLiteral("员工姓名")).toString().trimmed());
        filling_ = false;
        lookup_->close();
        DBGrid_lookup->hide();
        ui::focusSelected(suiComboBox1);
    }
}

void Tfrm_salevou::sb_xzClick() {
    // Enter in the last fields runs this too: the right is asked here.
    if (!cardSaleAllowed())
        return;
    for (QLineEdit* e : {Edit6, Edit3, Edit4, Edit5, mmqr, surmoney, sellmoney, cardyj, sellname}) {
        if (e->text().trimmed().isEmpty()) {
            frontdesk::emptyinfo(this);
            return;
        }
    }
    // The three amounts are read exactly, or the sale stops and says which.
    for (QLineEdit* e : {sellmoney, surmoney, cardyj}) {
        if (!typedAmount(e->text())) {
            error(QStringLiteral("键入信息非法,请核对！"), this);
            ui::focusSelected(e);
            return;
        }
    }
    // The loop above has shown that all three texts read as amounts, so these dereferences hold a
    // value; keep them after it.
    const Money sell = *typedAmount(sellmoney->text());
    const Money start = *typedAmount(surmoney->text());
    const Money deposit = *typedAmount(cardyj->text());
    // Compared trimmed, as the request below also takes the password trimmed: outer spaces count
    // in neither place.
    if (Edit5->text().trimmed() != mmqr->text().trimmed()) {
        ui::Messages::error(QString::fromUtf8(kTitleMgmtInfo),
                            QStringLiteral("两次输入密码不相等,请重新输入!"), this);
        Edit5->clear();
        mmqr->clear();
        ui::focusSelected(Edit5);
        DBGrid_lookup->hide();
        return;
    }
    // A held part the sale amount no longer covers is dropped, and said,
    // before anything is sold.
    if (!checkHeldCardSaleItem())
        return;
    billing::CardSaleRequest q;
    // Empty when the name was typed and no member taken from the list, since Edit6Change() clears
    // it on every typed change.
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
        // Fails in two ways, by exception or by a verdict other than Sold. Both return before
        // anything is cleared, so the fields and the held part are still there for another try.
        r = billing::sellCard(session_.dm->ADOCon(), q);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    if (r.verdict != billing::CardSaleVerdict::Sold) {
        error(billing::cardSaleMessage(r.verdict), this);
        return;
    }
    // The card is sold: a list that cannot be read now is told as following the sale.
    ui::AfterSave after(QStringLiteral("卡号 %1 的售卡").arg(q.cardid.trimmed()), this);
    after.run(QStringLiteral("显示售出的卡"), [&] {
        // Every column the grid shows; the password hash stays in the table.
        sold_->reopen(
            QStringLiteral("SELECT memno, memname, cardid, cardname, surmoney, grantdate, "
                           "voldate, cardyj, sellmoney, sellnameno, sellname, ynvolid "
                           "FROM tbl_cardgrant WHERE cardid = :c"),
            {{"c", q.cardid.trimmed()}});
    });
    // Has to come before the fields are cleared: emptying Edit4 or Edit6 runs
    // checkHeldCardSaleItem(), which would otherwise report the part just sold as cancelled.
    cardSaleItem.reset(); // written with the sale
    showHeldCardSaleItem();
    // Clearing Edit3 unguarded would query the card kinds again and drop the list down over the
    // emptied page.
    filling_ = true;
    for (QLineEdit* e :
         {Edit6, Edit3, Edit4, Edit5, mmqr, surmoney, sellmoney, cardyj, sellname, sellnameno})
        e->clear();
    filling_ = false;
    salememcode.clear();
    DBGrid_lookup->hide();
}

void Tfrm_salevou::SpeedButton18Click() {
    // The ticket is filled from the fields as they stand and from the session, with no database
    // read; its time is that of printing.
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
    const std::optional<Money> sale = typedAmount(sellmoney->text());
    const Money held = cardSaleItem ? cardSaleItem->qkmoney : Money();
    // What is already held counts against the limit: sale 1000 with 300 held leaves 700. The max()
    // keeps it from going below zero, and an unreadable sale amount gives zero.
    d->limit = sale ? std::max(Money(), *sale - held) : Money();
    d->limitMessage = QStringLiteral("挂帐金额不能大于售卡金额");
    d->lineNumber = Edit4->text().trimmed();
    d->billDay = session_.now().date(); // the bill's day
    // Nothing is written before the sale: an abandoned sale leaves no debt.
    d->hold = [this](const billing::Entry& e) {
        // A further part for the same number adds up, 300 and then 200 making 500; one for another
        // number replaces what was held.
        if (cardSaleItem && cardSaleItem->bhno.trimmed() == e.bhno.trimmed())
            cardSaleItem->qkmoney += e.qkmoney;
        else
            cardSaleItem = e;
        // Number and name together: the number tells apart members of the same name, the name
        // covers a typed member without a number. checkHeldCardSaleItem() builds the same key, so
        // change both alike.
        heldSaleMember_ = salememno + QLatin1Char('\n') + Edit6->text().trimmed();
        showHeldCardSaleItem();
    };
    ui::execModal(*d);
}

bool Tfrm_salevou::checkHeldCardSaleItem() {
    // Nothing held counts as in order. After a drop, the further keystrokes end here too, so the
    // message comes once and not for every letter.
    if (!cardSaleItem)
        return true;
    const Money held = cardSaleItem->qkmoney;
    QString why;
    if (Edit4->text().trimmed() != cardSaleItem->bhno.trimmed() ||
        salememno + QLatin1Char('\n') + Edit6->text().trimmed() != heldSaleMember_) {
        why = QStringLiteral("卡编号或会员已改,原挂帐金额%1已取消,如需挂帐请重新挂帐!")
                  .arg(held.toString(2));
    } else {
        // Equal amounts still fit: 300 held on a sale of 300 stays. An amount that can't be read
        // counts as not fitting, and the message then quotes the text as typed.
        const std::optional<Money> sale = typedAmount(sellmoney->text());
        if (sale && held <= *sale)
            return true; // it still fits the amount as corrected
        why = QStringLiteral("挂帐金额%1大于售卡金额%2,挂帐已取消,如需挂帐请重新挂帐!")
                  .arg(held.toString(2), sale ? sale->toString(2) : sellmoney->text().trimmed());
    }
    // Dropped before the message: the box takes the focus, which can end the editing of sellmoney
    // and call this again, and that call must find nothing held.
    cardSaleItem.reset();
    showHeldCardSaleItem();
    error(why, this);
    return false;
}

void Tfrm_salevou::showHeldCardSaleItem() {
    heldgzje->setText(cardSaleItem ? billing::moneyText(cardSaleItem->qkmoney) : QString());
}

void Tfrm_salevou::sb_gbClick() {
    close();
}
