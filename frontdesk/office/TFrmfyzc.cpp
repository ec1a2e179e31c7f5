// Window "费用支出": enters, lists, deletes and totals the shop's expenses.
#include "frontdesk/office/TFrmfyzc.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "frontdesk/app/shell/enter_chain.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/office/expenses.h"
#include "frontdesk/office/office_widgets.h"

using namespace frontdesk::office;

namespace {
// The boxes are editable, so the text may be in no list; the code below reads currentText() and
// not the index.
QComboBox* combo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    return c;
}
} // namespace

// Builds the widgets and sets up expenses_, but reads no data: the first query is left to
// FormShow(), when the window is first shown.
TFrmfyzc::TFrmfyzc(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("Frmfyzc");
    setWindowTitle(QStringLiteral("费用支出"));
    // Closing also frees the window, so it has to be created with new, and a pointer kept to it is
    // dead after the close.
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    expenses_ = new db::DataSet(session_.db(), QStringLiteral("fyzc"), this);
    // The table and its key column id are named beside the SQL, because SpeedButton2Click deletes
    // through the data set and not by a statement of its own.
    expenses_->setTable(QString::fromUtf8(kExpenseTable), {QStringLiteral("id")});
    expenses_->setSql(QString::fromUtf8(kExpensesSql));
    // Years of expenses: the grid reads them a batch at a time.
    expenses_->setBatches(200);

    // The layout has no parent yet; v takes it over at the end. Its widgets get this window as
    // their parent directly.
    auto* form = new QFormLayout;
    DateTimePicker1 = office_ui::datePicker(this, "DateTimePicker1");
    form->addRow(new QLabel(QStringLiteral("支出日期"), this), DateTimePicker1);
    LabeledEdit1 = office_ui::row(form, this, "LabeledEdit1", QStringLiteral("项目名称"));
    LabeledEdit2 = office_ui::row(form, this, "LabeledEdit2", QStringLiteral("项目数量"));
    LabeledEdit3 = office_ui::row(form, this, "LabeledEdit3", QStringLiteral("项目单价"));
    LabeledEdit4 = office_ui::row(form, this, "LabeledEdit4", QStringLiteral("项目金额"));
    // The amount is derived: amountChanged() fills it, and SpeedButton1Click does not pass it on
    // with the form. A read-only field still takes the focus, so the Enter chain can run through
    // it.
    LabeledEdit4->setReadOnly(true);
    ComboBox1 = combo(this, "ComboBox1");
    form->addRow(new QLabel(QStringLiteral("经 手 人"), this), ComboBox1);
    LabeledEdit5 = office_ui::row(form, this, "LabeledEdit5", QStringLiteral("备    注"));

    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("确定"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("删除"));
    SpeedButton3 = ui::namedButton(this, "SpeedButton3", QStringLiteral("查询"));
    SpeedButton4 = ui::namedButton(this, "SpeedButton4", QStringLiteral("刷新"));
    SpeedButton5 = ui::namedButton(this, "SpeedButton5", QStringLiteral("关闭"));
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5})
        bar->addWidget(b);
    // Shows the sum found by showTotal(); its stretch gives it the width the buttons leave.
    Label7 = new QLabel(this);
    Label7->setObjectName("Label7");
    bar->addWidget(Label7, 1);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    // Each pair is a field of the query and its heading. The heading is spelled out where it
    // differs from the field, as for 单价, shown as 项目单价.
    ui::bindGrid(DBGrid1, expenses_,
                 {{QStringLiteral("支出日期"), {}},
                  {QStringLiteral("项目名称"), {}},
                  {QStringLiteral("项目数量"), {}},
                  {QStringLiteral("单价"), QStringLiteral("项目单价")},
                  {QStringLiteral("金额"), QStringLiteral("项目金额")},
                  {QStringLiteral("经手人"), {}},
                  {QStringLiteral("备注"), QStringLiteral("备   注")}});

    // The query inputs are children of Panel7, so showing or hiding the panel is enough to switch
    // them all.
    Panel7 = new QWidget(this);
    Panel7->setObjectName("Panel7");
    auto* p = new QHBoxLayout(Panel7);
    DateTimePicker2 = office_ui::datePicker(Panel7, "DateTimePicker2");
    DateTimePicker3 = office_ui::datePicker(Panel7, "DateTimePicker3");
    ComboBox2 = combo(Panel7, "ComboBox2");
    SpeedButton6 = ui::namedButton(Panel7, "SpeedButton6", QStringLiteral("查询"));
    SpeedButton7 = ui::namedButton(Panel7, "SpeedButton7", QStringLiteral("关闭"));
    p->addWidget(new QLabel(QStringLiteral("支出日期："), Panel7));
    p->addWidget(DateTimePicker2);
    p->addWidget(new QLabel(QStringLiteral("到"), Panel7));
    p->addWidget(DateTimePicker3);
    p->addWidget(new QLabel(QStringLiteral("项目名称："), Panel7));
    p->addWidget(ComboBox2, 1);
    p->addWidget(SpeedButton6);
    p->addWidget(SpeedButton7);
    // A hidden widget takes no room in the layout, so the grid moves up until SpeedButton3Click
    // shows the panel.
    Panel7->hide();

    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(bar);
    v->addWidget(Panel7);
    v->addWidget(DBGrid1, 1);

    // editingFinished comes on Enter and on loss of focus, so leaving by mouse or Tab computes the
    // amount too. It may come twice for one entry; amountChanged() then sets the same text again.
    connect(LabeledEdit2, &QLineEdit::editingFinished, this, &TFrmfyzc::amountChanged);
    connect(LabeledEdit3, &QLineEdit::editingFinished, this, &TFrmfyzc::amountChanged);
    // Enter walks through name, quantity, price, amount and handler. setFocus is overloaded, and
    // qOverload<>() picks the form without arguments, which fits returnPressed.
    connect(LabeledEdit1, &QLineEdit::returnPressed, LabeledEdit2, qOverload<>(&QWidget::setFocus));
    connect(LabeledEdit2, &QLineEdit::returnPressed, LabeledEdit3, qOverload<>(&QWidget::setFocus));
    connect(LabeledEdit3, &QLineEdit::returnPressed, LabeledEdit4, qOverload<>(&QWidget::setFocus));
    connect(LabeledEdit4, &QLineEdit::returnPressed, ComboBox1, qOverload<>(&QWidget::setFocus));
    // Enter in 经手人 goes on to 备注 (the box keeps its list as it is).
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    (new frontdesk::EnterChain(this))->link(ComboBox1, LabeledEdit5);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmfyzc::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmfyzc::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TFrmfyzc::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TFrmfyzc::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &TFrmfyzc::SpeedButton5Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &TFrmfyzc::SpeedButton6Click);
    connect(SpeedButton7, &QPushButton::clicked, this, &TFrmfyzc::SpeedButton7Click);
}

// A window shown again after being hidden or minimized gets another show event. The flag keeps
// that from resetting the dates and the handler while the clerk is typing.
void TFrmfyzc::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TFrmfyzc::FormShow() {
    LabeledEdit1->setFocus();
    // FormShow() is a public slot and may run again; clearing first keeps the names from being
    // listed twice.
    ComboBox1->clear();
    try {
        for (const QVariantMap& r : session_.db().select(
                 QStringLiteral("SELECT empname FROM tbl_employee WHERE empname <> '管理员' "
                                "ORDER BY empid")))
            ComboBox1->addItem(r.value("empname").toString().trimmed());
    } catch (const std::exception& e) {
        // A failed read leaves the list empty or short, but the window goes on, since a handler
        // can be typed by hand.
        ui::showDbError(e, this);
    }
    // The first item added to an empty box becomes its current one. Without this reset the first
    // employee would be entered as the handler of an expense nobody chose one for.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    expenses_->tryOpen();
    // The date is taken once, so the three pickers agree even around midnight. The panel's range
    // thus starts as a single day, today to today.
    const QDate today = session_.now().date();
    for (QDateEdit* d : {DateTimePicker1, DateTimePicker2, DateTimePicker3})
        d->setDate(today);
}

// Runs after either field is left. While one of them is blank there is nothing to multiply yet.
void TFrmfyzc::amountChanged() {
    if (LabeledEdit2->text().trimmed().isEmpty() || LabeledEdit3->text().trimmed().isEmpty())
        return;
    // No value comes back for texts that give no amount, and the field is then emptied. A quantity
    // of 3 at a price of 12.5 shows 37.50.
    const auto amount = expenseAmount(LabeledEdit2->text(), LabeledEdit3->text());
    LabeledEdit4->setText(amount ? amount->toString(2) : QString());
}

void TFrmfyzc::SpeedButton1Click() {
    // The form is filled by position: date, item, quantity, price, handler, remark. All but the
    // date are strings, so two swapped arguments would still compile.
    const ExpenseForm f{DateTimePicker1->date(), LabeledEdit1->text(),     LabeledEdit2->text(),
                        LabeledEdit3->text(),    ComboBox1->currentText(), LabeledEdit5->text()};
    // An empty text means the form is accepted; otherwise it is the reason shown to the clerk.
    const QString refusal = expenseRefusal(f);
    if (!refusal.isEmpty()) {
        // The inputs stay, so the clerk corrects instead of typing again.
        ui::Messages::error(frontdesk::kTitleInfoSystem, refusal, this);
        return;
    }
    try {
        saveExpense(session_.db(), f);
    } catch (const std::exception& e) {
        // Returning before the fields are cleared keeps the inputs, so the save can be tried
        // again.
        ui::showDbError(e, this);
        return;
    }
    // Read again so that the new expense appears in the grid.
    expenses_->tryOpen();
    // DateTimePicker1 is left out: the chosen date stays for the next expense, which helps when a
    // day's receipts are entered in a row.
    for (QLineEdit* e : {LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4, LabeledEdit5})
        e->clear();
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    LabeledEdit1->setFocus();
}

// Deletes the grid's current row. An empty list or no current row ends it before the question,
// which needs the item's name. An answer other than Yes leaves the row alone.
void TFrmfyzc::SpeedButton2Click() {
    if (expenses_->isEmpty() || expenses_->currentRow() < 0)
        return;
    const QString name = expenses_->text(QStringLiteral("项目名称"));
    if (ui::Messages::question(QStringLiteral("警告"),
                               QStringLiteral("你确定要删除") + name + QStringLiteral("吗？"),
                               ui::Buttons::YesNo, this) != ui::Answer::Yes)
        return;
    try {
        expenses_->remove();
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
    }
}

// The item names are read at each opening, so items saved since the last one are offered. If that
// fails the panel still shows, and a name can be typed.
void TFrmfyzc::SpeedButton3Click() {
    Panel7->show();
    ComboBox2->clear();
    try {
        ComboBox2->addItems(expenseItemNames(session_.db()));
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
    }
    // Without this the first name added would be current and become the item of the next total.
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->setEditText(QString());
}

// Both totals pass the text of ComboBox2, which hiding the panel does not clear; withinDates
// decides whether the two dates are passed as well.
void TFrmfyzc::showTotal(bool withinDates) {
    try {
        const Money sum = withinDates
                              ? expenseTotal(session_.db(), ComboBox2->currentText(),
                                             DateTimePicker2->date(), DateTimePicker3->date())
                              : expenseTotal(session_.db(), ComboBox2->currentText());
        // Set after the query has succeeded; on an error the label keeps its last sum.
        Label7->setText(QStringLiteral("总金额:") + sum.toString(2));
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
    }
}

// Changes Label7 and nothing else; the grid's rows are not read again.
void TFrmfyzc::SpeedButton4Click() {
    showTotal(false);
}

// Also frees the window, by WA_DeleteOnClose; inputs not yet saved go without a question.
void TFrmfyzc::SpeedButton5Click() {
    close();
}

// The dates are read at the click: changing a picker does not by itself renew the total.
void TFrmfyzc::SpeedButton6Click() {
    showTotal(true);
}

// Dates and the shown total stay as they are; the item is reset when SpeedButton3Click opens the
// panel again.
void TFrmfyzc::SpeedButton7Click() {
    Panel7->hide();
}
