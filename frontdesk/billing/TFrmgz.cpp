// Window "定金" / "挂帐": takes a deposit or puts part of a bill on account, and prints its ticket.
#include "frontdesk/billing/TFrmgz.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/print/printer_ui.h"
#include "common/ui/db_error.h"
#include "common/ui/focus_selected.h"
#include "common/ui/messages.h"
#include "common/ui/number_keys.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/billing/accounts_widgets.h"
#include "frontdesk/billing/on_account.h"

namespace {
// Collects one deposit or on-account item in the fields, checks it and turns it into a
// billing::Entry, which goes either to the hold hook or straight to the database through
// billing::saveEntry. The opener sets the properties, caption, fields and hooks before the window
// is shown, because showEvent reads some of them once. After a successful entry the ticket is kept
// in last_, the limit shrinks, the saved hook hears the amount and the fields are emptied for a
// further entry. Closing the window drops the limit and the hooks, so every billing opener has to
// set them again.
const QString kLimitTitle = QStringLiteral("Velatra美容美发管理系统");
} // namespace

TFrmgz::TFrmgz(frontdesk::Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName("Frmgz");
    setWindowTitle(QStringLiteral("挂帐"));
    auto* v = new QVBoxLayout(this);
    Label5 = new QLabel(QStringLiteral("挂    帐"), this);
    Label5->setObjectName("Label5");
    v->addWidget(Label5);
    auto* g = new QGridLayout;
    v->addLayout(g);
    Edit1 = frontdesk::namedEdit(this, "Edit1");
    Edit1->setReadOnly(true);
    // The number reads whole from its start, shop code and prefix included,
    // whoever fills it in (a field shows the end of a text put into it); a
    // bill line's number, the longest, takes some 24 characters.
    Edit1->setMinimumWidth(Edit1->fontMetrics().horizontalAdvance(QString(24, QLatin1Char('0'))) +
                           Edit1->fontMetrics().averageCharWidth() * 2);
    connect(Edit1, &QLineEdit::textChanged, Edit1, [this] { Edit1->setCursorPosition(0); });
    LabeledEdit5 = frontdesk::namedEdit(this, "LabeledEdit5");
    LabeledEdit3 = frontdesk::namedEdit(this, "LabeledEdit3");
    LabeledEdit2 = frontdesk::namedEdit(this, "LabeledEdit2");
    LabeledEdit4 = frontdesk::namedEdit(this, "LabeledEdit4");
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker1->setDisplayFormat("yyyy-MM-dd");
    DateTimePicker1->setCalendarPopup(true);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItems({QStringLiteral("美发"), QStringLiteral("美容")});
    // addItems leaves the first item current, so the usual choice is named here by its text.
    ComboBox1->setCurrentText(QStringLiteral("美容"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName("ComboBox2");
    ComboBox2->addItems({QStringLiteral("货品"), QStringLiteral("服务"), QStringLiteral("售卡")});
    ComboBox2->setCurrentText(QStringLiteral("服务"));
    Label2 = new QLabel(QStringLiteral("挂帐金额"), this);
    Label2->setObjectName("Label2");
    int r = 0;
    // The row counter r is captured by reference and moves on after the field is placed, so label
    // and field share a row and the order of the calls below is the order on screen.
    const auto add = [&](QWidget* label, QWidget* w) {
        g->addWidget(label, r, 0);
        g->addWidget(w, r++, 1);
    };
    add(new QLabel(QStringLiteral("编    号"), this), Edit1);
    add(new QLabel(QStringLiteral("顾客姓名"), this), LabeledEdit5);
    add(new QLabel(QStringLiteral("项目名称"), this), LabeledEdit3);
    add(Label2, LabeledEdit2);
    add(new QLabel(QStringLiteral("备    注"), this), LabeledEdit4);
    add(new QLabel(QStringLiteral("日    期"), this), DateTimePicker1);
    add(new QLabel(QStringLiteral("项目分类"), this), ComboBox1);
    add(new QLabel(QStringLiteral("项目类别"), this), ComboBox2);
    auto* bar = new QHBoxLayout;
    v->addLayout(bar);
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("确定"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("打印"));
    SpeedButton3 = ui::namedButton(this, "SpeedButton3", QStringLiteral("关闭"));
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3})
        bar->addWidget(b);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmgz::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmgz::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TFrmgz::SpeedButton3Click);
    // textChanged also fires for texts set by the program, so an amount filled in by an opener
    // passes through amountChange as well as one typed.
    connect(LabeledEdit2, &QLineEdit::textChanged, this, &TFrmgz::amountChange);
    ui::NumberKeys::install(LabeledEdit2, frontdesk::infoSystemTitle());
    // These fields send their key presses through eventFilter, which turns Enter into a step to
    // the next field.
    for (QWidget* w : std::initializer_list<QWidget*>{
             Edit1, LabeledEdit5, LabeledEdit3, LabeledEdit2, LabeledEdit4, ComboBox1, ComboBox2})
        w->installEventFilter(this);
    // The billing opener's hooks last for one showing.
    connect(this, &QDialog::finished, this, [this] {
        // Without this reset a later showing by another opener would inherit the limit, the line
        // number or the hold of the bill before it.
        limit.reset();
        limitMessage.clear();
        saved = nullptr;
        lineNumber.clear();
        hold = nullptr;
        billDay.reset();
    });
}

// Reads what the opener has set, so "flag", the caption and billDay must be in place before the
// window is shown; a change made later is not picked up here.
void TFrmgz::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Flag "0" means a deposit, whose number comes from the counter; any other value leaves
    // gzNumber_ false.
    gzNumber_ = property("flag").toString() == QStringLiteral("0");
    // The caption leads the label: "定金" gives "定金金额" and "挂帐" gives "挂帐金额". The ticket prints this
    // same text as its amount label.
    Label2->setText(windowTitle() + QStringLiteral("金额"));
    DateTimePicker1->setDate(billDay ? *billDay : session_.now().date());
    DateTimePicker1->setReadOnly(billDay.has_value());
    LabeledEdit4->clear();
    ui::focusSelected(LabeledEdit2);
}

// Enter is consumed here by returning true; passed on, it would reach the dialog, which answers
// Enter by pressing its default button.
bool TFrmgz::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // The last field saves the entry. The remark jumps over the date picker, which follows
            // it in the tab order, to the category; elsewhere Enter takes the next field in that
            // order.
            if (o == ComboBox2)
                SpeedButton1Click();
            else if (o == LabeledEdit4)
                ui::focusSelected(ComboBox1);
            else
                focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Runs at each change of the amount. With a limit of 100, typing 1, 10 and 100 passes, while a
// further 0 makes 1000, which brings up limitMessage and empties the field.
void TFrmgz::amountChange() {
    if (!limit)
        return;
    // Only an amount as typed can be above the limit; a slip is said at 确定.
    const std::optional<Money> m = typedAmount(LabeledEdit2->text());
    // An amount equal to the limit is allowed, so the whole bill can be put on account.
    if (!m || *m <= *limit)
        return;
    ui::Messages::error(kLimitTitle, limitMessage, this);
    LabeledEdit2->clear();
}

// Checks first, then hands over or writes, and only then changes the window's state. Each failed
// check returns with the typed fields still in place for correction.
void TFrmgz::SpeedButton1Click() {
    // A deposit's number the window could not take at its opening is taken now (an entry's
    // saving unit takes the one after it).
    if (lineNumber.isEmpty() && !hold &&
        !frontdesk::numberAtUse(session_, QStringLiteral("GZ"), Edit1, this))
        return;
    // The remark is the one text not asked for here, so it may stay empty; blanks alone count as
    // empty.
    for (const QString& t :
         {Edit1->text(), LabeledEdit5->text(), LabeledEdit3->text(), ComboBox1->currentText(),
          ComboBox2->currentText(), LabeledEdit2->text()})
        if (t.trimmed().isEmpty()) {
            ui::Messages::error(frontdesk::infoSystemTitle(), QStringLiteral("信息不能为空！"),
                                this);
            return;
        }
    const billing::EntryAmount a = billing::readEntryAmount(LabeledEdit2->text());
    if (a.verdict != billing::AmountVerdict::Accepted) {
        ui::Messages::error(frontdesk::infoSystemTitle(), billing::amountMessage(a.verdict), this);
        ui::focusSelected(LabeledEdit2);
        return;
    }
    // The limit is tested again on the amount as readEntryAmount reads it, since amountChange lets
    // a text pass that typedAmount cannot read.
    if (limit && a.value > *limit) {
        ui::Messages::error(kLimitTitle, limitMessage, this);
        ui::focusSelected(LabeledEdit2);
        return;
    }
    billing::Entry en;
    en.bhno = Edit1->text();
    en.gzNumber = gzNumber_;
    en.qkmoney = a.value;
    en.flag = property("flag").toString();
    en.sx = property("sx").toString();
    en.proname = LabeledEdit3->text();
    en.bz = LabeledEdit4->text();
    en.memname = LabeledEdit5->text();
    // A bill's item keeps the bill's day whatever the picker holds.
    en.fsrq = billDay ? *billDay : DateTimePicker1->date();
    en.mrormf = ComboBox1->currentText();
    en.prokind = ComboBox2->currentText();
    billing::EntrySaved s;
    // With a hold hook nothing is written here: the receiver of the entry is responsible for
    // storing it.
    if (hold) {
        hold(en);
        s.next = en.bhno.trimmed(); // held for the sale, under its card number
    } else {
        // A database error returns before the limit, the saved hook and the fields are touched, so
        // the same entry can be tried again with 确定.
        try {
            s = billing::saveEntry(session_.dm->ADOCon(), en, session_.shop.shopcode,
                                   session_.now());
        } catch (const db::DbError& ex) {
            ui::showDbError(ex, this);
            return;
        }
    }
    // Must come before the fields are cleared below, because the ticket is read from them.
    last_ = ticketOfFields();
    // With a limit of 300, an entry of 120 leaves 180 for the next one in this showing.
    if (limit)
        *limit -= a.value; // what is left of the bill for a further entry
    // The hook runs for a held entry too, and by then the limit has already been reduced.
    if (saved)
        saved(a.value);
    // An item of a bill line stays that line's; a deposit takes the next number.
    Edit1->setText(lineNumber.isEmpty() ? s.next : lineNumber);
    gzNumber_ = lineNumber.isEmpty();
    // The date and both combo boxes keep their values for the next entry. Clearing the amount
    // calls amountChange once more, with an empty text.
    for (QLineEdit* e : {LabeledEdit2, LabeledEdit3, LabeledEdit4, LabeledEdit5})
        e->clear();
    ui::focusSelected(LabeledEdit5);
}

// Builds the ticket from the texts on screen, not from the saved entry, so it shows the fields as
// they stand at the call. The shop and operator lines come from the session.
frontdesk::EntryTicket TFrmgz::ticketOfFields() const {
    frontdesk::EntryTicket t;
    t.sx = property("sx").toString();
    t.clientLabel = QStringLiteral("顾客姓名");
    t.client = LabeledEdit5->text().trimmed();
    t.itemLabel = QStringLiteral("项目名称");
    t.item = LabeledEdit3->text().trimmed();
    t.amountLabel = Label2->text();
    t.amount = LabeledEdit2->text().trimmed();
    t.date = DateTimePicker1->date().toString(QStringLiteral("yyyy-MM-dd"));
    t.operatorName = session_.op.name;
    t.phone = session_.shop.shopphone;
    t.address = session_.shop.shopaddress;
    t.remark = session_.shop.shopremark;
    return t;
}

void TFrmgz::SpeedButton2Click() {
    // Fields emptied by 确定: the entry just saved is the one to print.
    const bool empty = LabeledEdit5->text().trimmed().isEmpty() &&
                       LabeledEdit3->text().trimmed().isEmpty() &&
                       LabeledEdit2->text().trimmed().isEmpty();
    // Text in any one of the three fields makes the ticket come from the screen instead of last_.
    const frontdesk::EntryTicket t = empty && last_ ? *last_ : ticketOfFields();
    // The same drawing serves both kinds of entry; sx decides only under which title it is
    // printed.
    if (!print::printOnDefault(t.sx == QStringLiteral("定金") ? QStringLiteral("定金票据")
                                                              : QStringLiteral("开单挂帐票据"),
                               [&t](QPaintDevice& d) { frontdesk::drawEntryTicket(d, t); }))
        ui::Messages::error(frontdesk::infoSystemTitle(),
                            QStringLiteral("票据未能打印,请检查打印机!"), this);
}

void TFrmgz::SpeedButton3Click() {
    // Closing the dialog ends in finished, whose handler in the constructor drops the opener's
    // hooks.
    close();
}
