// Window "会员开单", the bill's save and payment: save (and print now or later), the vouchers
// (代金卷) and the on-account item (挂帐) raised for a committed line.
#include "frontdesk/billing/Tfrm_salevou.h"

#include <QScopeGuard>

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
#include "frontdesk/billing/bill_figures.h"
#include "frontdesk/billing/billing_cardsale.h"
#include "frontdesk/billing/billing_save.h"
#include "frontdesk/billing/course_page_ui.h"
#include "frontdesk/billing/course_visits.h"
#include "frontdesk/billing/receipt.h"
#include "frontdesk/billing/salevou_widgets.h"
#include "frontdesk/cards/card_rules.h"

using namespace frontdesk;
using namespace frontdesk::salevou;

// ---------------------------------------------------------------- save

bool Tfrm_salevou::saveCommon(bool printLater) {
    // A 实收金额 that reads as no amount is refused before any question.
    const std::optional<Money> typed = typedAmount(edt_ssje->text());
    if (!typed) {
        error(QStringLiteral("键入信息非法,请核对！"), this);
        ui::focusSelected(edt_ssje);
        return false;
    }
    const Money received = *typed;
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
        ui::focusSelected(password);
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
    req.receivedTyped = receivedTyped_;
    req.operno = session_.op.no;
    req.opername = session_.op.name;
    req.today = session_.now().date();
    req.vouchers = cover.uses();
    req.items = cover.items();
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
    if (res.verdict == billing::SaveVerdict::TypedAboveDue ||
        res.verdict == billing::SaveVerdict::TypedBeyondCash) {
        error(billing::typedTotalMessage(res.typed, received), this);
        ui::focusSelected(edt_ssje);
        return false;
    }
    if (res.verdict != billing::SaveVerdict::Saved) {
        if (res.verdict == billing::SaveVerdict::VoucherSpent ||
            res.verdict == billing::SaveVerdict::VoucherNotMembers)
            cover.dropUses(); // the uses are void: 实收金额 back
        showTotals();
        refreshOnAccount();
        error(billing::saveMessage(res.verdict), this);
        return false;
    }
    // The save before went through, its answer lost: the bill stands once, and the window goes
    // on as after its save.
    if (res.savedBefore)
        ui::Messages::info(
            frontdesk::infoSystemTitle(),
            db::savedBeforeText(QStringLiteral("开单号 %1 的单据").arg(saleid->text().trimmed())),
            this);
    // What follows the save (the receipt's figures, the emptied list, the next number) is told
    // as following a bill that stands, in one box once the window is ready for the next bill.
    ui::AfterSave after(QStringLiteral("开单号 %1 的单据").arg(saleid->text().trimmed()), this);
    afterSave_ = &after;
    const auto afterSaveDone = qScopeGuard([this] { afterSave_ = nullptr; });
    const QString lastLine = committedLsids.isEmpty() ? QString() : committedLsids.last();
    committedLsids.clear();
    clearBillExtras();
    refreshOnAccount();

    // The receipt, drawn from the bill as it was saved.
    BillReceipt r;
    r.shopname = session_.shop.company;
    r.saleid = saleid->text().trimmed();
    r.memname = memcode->text().trimmed();
    // 开单总额, 减卡总额 and 实收金额 as the reissue prints them, from the
    // lines as saved (a typed 实收金额 is in their worth now).
    const QString printStep = QStringLiteral("打印票据（请用单据补发重新打印）");
    const bool figuresRead = !printYes || after.run(printStep, [&] {
        const billing::BillFigures f = billing::billFigures(session_.dm->ADOCon(), res.lines);
        r.billTotal = f.total.toString(2);
        r.cardTotal = f.card.toString(2);
        r.received = f.received.toString(2);
    });
    r.showBalance = res.balance.has_value();
    if (res.balance)
        r.balance = res.balance->toString(2);
    r.kindword = kindword;
    r.emp1 = mrsname->text().trimmed();
    r.emp2 = zlname->text().trimmed();
    r.operatorName = session_.op.name;
    // The factor of the line committed last, as saved (a typed 实收金额 may
    // have lowered it).
    r.factor = edt_kwzk->text().trimmed();
    for (const QVariantMap& l : res.lines)
        if (l.value("lsid").toString().trimmed() == lastLine)
            r.factor = l.value("kw").toString().trimmed();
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

    // The saved bill's number is never written under again: the next is taken now, or at the
    // next line when the database fails.
    frontdesk::nextNumberAfterSave(session_, QStringLiteral("kd"), saleid, after);
    after.run(QStringLiteral("刷新明细列表"),
              [&] { billing::loadUnsavedLines(linesSet(), saleid->text()); });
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
    typedOff_.reset();
    ui::focusSelected(cardid);

    if (printYes && figuresRead) {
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

Money Tfrm_salevou::lineStillToPay(const QString& line) const {
    const billing::CashLineDue due{line, cover.due(line)};
    if (!receivedTyped_ || !typedOff_)
        return due.due;
    // The share of the typed discount the save would take off the line.
    return billing::dueAfterShare(
        billing::splitTypedDiscount(*typedOff_, cover.cardPaid(), cover.cashLines()), due);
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
    // Vouchers are a member's own: only a member picked with the card or
    // from the member list can use them.
    if (billmemno.trimmed().isEmpty()) {
        showMessage(QStringLiteral("请先选择会员,再使用代金卷!"), this);
        return;
    }
    // Card-paid lines leave nothing for a voucher to pay.
    const QString line = coverTarget();
    const Money due = line.isEmpty() ? Money() : lineStillToPay(line);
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
    // After the use, the line's cash still to pay as the save will split a
    // typed 实收金额 over the bill's cash lines as they now stand.
    d->used = [this, line](const billing::VoucherDraw& use) {
        cover.addUse(use);
        showTotals();
        refreshOnAccount();
        return lineStillToPay(line);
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
    d->lineNumber = line;               // further entries of the showing carry it too
    d->billDay = session_.now().date(); // the bill's day
    d->LabeledEdit3->setText(row.isEmpty() ? lastitemname
                                           : row.value("proname").toString().trimmed());
    d->LabeledEdit5->setText(memcode->text().trimmed());
    d->ComboBox1->setCurrentText(kindword);
    d->ComboBox2->setCurrentText(row.isEmpty() ? prokind->currentText()
                                               : row.value("prokind").toString().trimmed());
    const Money limit = lineStillToPay(line);
    d->limit = limit;
    d->limitMessage = QStringLiteral("挂帐金额不能大于开单金额");
    d->LabeledEdit2->setText(billing::moneyText(limit));
    // The item is held with its line until the save writes it.
    d->hold = [this, line](const billing::Entry& e) {
        billing::Entry item = e;
        item.bhno = line;
        cover.addItem(item);
    };
    d->saved = [this](const Money&) {
        gzje->setText(billing::moneyText(cover.onAccount()));
        showTotals();
        refreshOnAccount();
    };
    ui::execModal(*d);
}
