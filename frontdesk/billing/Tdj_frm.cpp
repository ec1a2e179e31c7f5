// Window "代金卷消费": pays part of a bill with the client's cash vouchers; the bill's save draws
// them.
#include "frontdesk/billing/Tdj_frm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/drop_down.h"
#include "common/ui/focus_selected.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/billing/accounts_widgets.h"
#include "frontdesk/billing/billing_money.h"

namespace {} // namespace

// Lets the user pick one of the client's vouchers, works out how much of the amount due it covers
// and records the use as a draw in pending. Typing a code fills the pick list, takeVoucher copies
// the chosen row into picked_, and the count and the use both work from that copy. heldNow takes
// the draws already pending off the picked row, so the same vouchers cannot be used twice in one
// showing. Nothing is written to the database here: each draw is offered to the used hook, and
// closing the window empties pending.
Tdj_frm::Tdj_frm(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("dj_frm");
    setWindowTitle(QStringLiteral("代金卷消费"));
    vouchers_ = new db::DataSet(session_.dm->ADOCon(), QStringLiteral("djvouchers"), this);
    log_ = new db::DataSet(session_.dm->ADOCon(), QStringLiteral("djlog"), this);
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    v->addLayout(g);
    Edit1 = frontdesk::namedEdit(this, "Edit1", true);
    Edit2 = frontdesk::namedEdit(this, "Edit2", true);
    Edit3 = frontdesk::namedEdit(this, "Edit3", true);
    Edit4 = frontdesk::namedEdit(this, "Edit4", true);
    Edit5 = frontdesk::namedEdit(this, "Edit5", true);
    Edit6 = frontdesk::namedEdit(this, "Edit6", false);
    Edit7 = frontdesk::namedEdit(this, "Edit7", false);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker1->setDisplayFormat("yyyy-MM-dd");
    g->addWidget(new QLabel(QStringLiteral("顾客姓名："), this), 0, 0);
    g->addWidget(Edit1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("项目金额："), this), 0, 2);
    g->addWidget(Edit2, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("代金券代号："), this), 1, 0);
    g->addWidget(Edit6, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("代金券类型："), this), 1, 2);
    g->addWidget(Edit3, 1, 3);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    ui::bindGrid(DBGrid1, vouchers_,
                 {{"d_no", "代金券代号"}, {"d_name", "代金券名称"}, {"d_money", "代金券金额"}});
    // Hidden until a code is typed; Edit6Change shows it, and a pick or an emptied code hides it
    // again.
    DBGrid1->hide();
    // The pick list drops down over the fields under the code.
    ui::dropDownUnder(DBGrid1, Edit6);
    g->addWidget(new QLabel(QStringLiteral("代金券金额："), this), 2, 0);
    g->addWidget(Edit4, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("代金券数量："), this), 2, 2);
    g->addWidget(Edit7, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("代金券总金额："), this), 3, 0);
    g->addWidget(Edit5, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("消费日期："), this), 3, 2);
    g->addWidget(DateTimePicker1, 3, 3);
    auto* bar = new QHBoxLayout;
    v->addLayout(bar);
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("使    用"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("刷    新"));
    SpeedButton3 = ui::namedButton(this, "SpeedButton3", QStringLiteral("关    闭"));
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3})
        bar->addWidget(b);
    auto* lg = new QGroupBox(QStringLiteral("代金券消费信息"), this);
    auto* ll = new QVBoxLayout(lg);
    DBGrid2 = new QTableView(lg);
    DBGrid2->setObjectName("DBGrid2");
    ll->addWidget(DBGrid2);
    ui::bindGrid(DBGrid2, log_,
                 {{"memname", "会员姓名"},
                  {"proname", "服务名称"},
                  {"d_no", "代金券代号"},
                  {"d_money", "代金券金额"},
                  {"num", "数量"},
                  {"salemoney", "消费总额"},
                  {"saledate", "消费日期"}});
    v->addWidget(lg);
    connect(Edit6, &QLineEdit::textChanged, this, &Tdj_frm::Edit6Change);
    connect(Edit7, &QLineEdit::textChanged, this, &Tdj_frm::Edit7Change);
    // A double click on a row picks it just as Enter in the code field does.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { takeVoucher(); });
    connect(SpeedButton1, &QPushButton::clicked, this, &Tdj_frm::SpeedButton1Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &Tdj_frm::SpeedButton3Click);
    // The keys are caught at the code field, so the user can move through the list and pick
    // without leaving it.
    Edit6->installEventFilter(this);
    // The billing window's hook and member last for one showing.
    connect(this, &QDialog::finished, this, [this] {
        // Draws left over from one bill would otherwise reduce the vouchers offered for the next.
        used = nullptr;
        pending.clear();
        memno.clear();
        lsid.clear();
    });
}

void Tdj_frm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    DateTimePicker1->setDate(session_.now().date());
    ui::focusSelected(Edit6);
}

bool Tdj_frm::eventFilter(QObject* o, QEvent* e) {
    // Only a code field with text in it steers the list; with an empty one the list is hidden and
    // the keys keep their normal effect.
    if (o == Edit6 && e->type() == QEvent::KeyPress && !Edit6->text().trimmed().isEmpty()) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // A key that moves the highlight is consumed here, so the field does not see it.
        if (frontdesk::moveHighlight(vouchers_, k))
            return true;
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            takeVoucher();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Each change of the code drops the earlier pick and reloads the list for the member, the name,
// the text typed so far and today.
void Tdj_frm::Edit6Change() {
    // Set while the program itself fills or clears the fields. Without it the code written by
    // takeVoucher would wipe the pick just made and open the list again.
    if (filling_)
        return;
    picked_.clear(); // a typed code is no pick
    if (Edit6->text().trimmed().isEmpty()) {
        DBGrid1->hide();
        return;
    }
    // On a database error the list is not brought up, and the pick stays empty.
    try {
        billing::loadUsableVouchers(vouchers_, memno, Edit1->text(), Edit6->text(),
                                    session_.now().date());
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    DBGrid1->show();
}

// Makes the highlighted row the current pick and moves on to the count; with no row to take, the
// fields stay as they are.
void Tdj_frm::takeVoucher() {
    if (vouchers_->isEmpty() || vouchers_->atEnd())
        return;
    // A copy of the row, so later loads of the list do not change what was picked.
    picked_ = vouchers_->currentMap();
    filling_ = true;
    Edit3->setText(vouchers_->text("d_kind"));
    Edit6->setText(vouchers_->text("d_no"));
    Edit4->setText(Money::fromVariant(vouchers_->value("d_money")).toString(2));
    filling_ = false;
    DBGrid1->hide();
    ui::focusSelected(Edit7);
}

// Works out what is left of the picked voucher after the draws of this showing. With 5 held and a
// pending draw of 2, num becomes 3. A reducing voucher worth 200 that has covered 80 is left with
// a value of 120, and its num stays as it is.
billing::VoucherHeld Tdj_frm::heldNow() const {
    billing::VoucherHeld h{picked_.value("d_kind").toString().trimmed(),
                           Money::fromVariant(picked_.value("d_money")),
                           picked_.value("num").toInt()};
    for (const billing::VoucherDraw& p : pending) {
        // A draw counts against the pick only if both member and voucher number agree; both sides
        // are trimmed.
        if (p.memno != picked_.value("memno").toString().trimmed() ||
            p.d_no != picked_.value("d_no").toString().trimmed())
            continue;
        if (h.kind == billing::kReducing)
            h.value -= p.covered;
        else
            h.num -= p.num;
    }
    return h;
}

// Shows the total for the count typed, as a preview only: the use reckons for itself and does not
// read Edit5.
void Tdj_frm::Edit7Change() {
    // Must come before the test for a pick, since clearing the field from the program also lands
    // here and should bring no message.
    if (Edit7->text().trimmed().isEmpty())
        return;
    if (Edit6->text().trimmed().isEmpty() || picked_.isEmpty()) {
        ui::Messages::error(frontdesk::infoSystemTitle(), QStringLiteral("请选择代金券类型！"),
                            this);
        return;
    }
    const int n = billing::parseQuantity(Edit7->text());
    if (n <= 0) {
        Edit5->clear(); // no count, no total (the use says why)
        return;
    }
    // The count is held against what the pending draws have left: with 5 held and 2 drawn, typing
    // 4 is refused.
    if (n > heldNow().num) {
        ui::Messages::error(frontdesk::infoSystemTitle(),
                            billing::useMessage(billing::UseVerdict::TooMany), this);
        Edit5->clear();
        return;
    }
    // A reducing voucher is one value, whatever count its row holds.
    const billing::VoucherHeld h = heldNow();
    // Three vouchers of 50.00 give 150.00. For the reducing kind the value left is shown whatever
    // the count.
    Edit5->setText((h.kind == billing::kReducing ? h.value : Money::fromUnits(h.value.units() * n))
                       .toString(2));
}

// Turns the pick and the count into a draw. The amount due is read from Edit2 and written back
// there after each use, so several vouchers can be used on one bill in turn.
void Tdj_frm::SpeedButton1Click() {
    if (Edit6->text().trimmed().isEmpty() || picked_.isEmpty()) {
        ui::Messages::error(frontdesk::infoSystemTitle(),
                            QStringLiteral("请选择您要使用的代金券！"), this);
        return;
    }
    bool ok = false;
    const Money due = Money::fromString(Edit2->text().trimmed(), &ok);
    if (!ok) {
        ui::Messages::error(frontdesk::infoSystemTitle(), QStringLiteral("键入信息非法,请核对！"),
                            this);
        return;
    }
    // A count typed is a whole number of vouchers, or the use stops.
    const int n = billing::parseQuantity(Edit7->text());
    // An empty count passes this test and goes on to useVouchers, which decides whether the picked
    // kind can do without one.
    if (n <= 0 && !Edit7->text().trimmed().isEmpty()) {
        ui::Messages::error(frontdesk::infoSystemTitle(), QStringLiteral("键入信息非法,请核对！"),
                            this);
        ui::focusSelected(Edit7);
        return;
    }
    // heldNow is asked afresh, so draws already pending are off the stock before this one is
    // allowed.
    const billing::VoucherUse u = billing::useVouchers(heldNow(), n, due);
    if (u.verdict != billing::UseVerdict::Used) {
        ui::Messages::error(frontdesk::infoSystemTitle(), billing::useMessage(u.verdict), this);
        return;
    }
    // The voucher's identity and value come from picked_, not from the fields on screen.
    billing::VoucherDraw d;
    d.memno = picked_.value("memno").toString().trimmed();
    d.memname = Edit1->text().trimmed();
    d.d_no = picked_.value("d_no").toString().trimmed();
    d.d_kind = picked_.value("d_kind").toString().trimmed();
    d.d_money = Money::fromVariant(picked_.value("d_money"));
    // The count and amount recorded are what useVouchers granted, which is what heldNow subtracts
    // on the next use.
    d.num = u.taken;
    d.covered = u.covered;
    d.proname = itemname;
    d.saledate = DateTimePicker1->date();
    d.lsid = lsid;
    pending << d;
    // When a billing window listens, the amount it returns becomes the new amount due; without a
    // hook the remainder from useVouchers stands.
    Edit2->setText(billing::moneyText(used ? used(d) : u.due));
    // The lower grid reads the member's stored uses. A failure here brings only a message, as the
    // draw has already been recorded in pending.
    try {
        log_->reopen(QStringLiteral("SELECT * FROM tbl_daijinm WHERE memno = :m ORDER BY id"),
                     {{"m", d.memno}});
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
    // The flag keeps the cleared code from running Edit6Change; the cleared count returns early in
    // Edit7Change by itself.
    filling_ = true;
    for (QLineEdit* e : {Edit6, Edit4, Edit7, Edit5})
        e->clear();
    filling_ = false;
    // A further use needs a new pick, even of the same voucher.
    picked_.clear();
    DBGrid1->hide();
}

void Tdj_frm::SpeedButton3Click() {
    // Closing leads to finished, which clears pending, so draws have to be taken over by the
    // billing window before that.
    close();
}
