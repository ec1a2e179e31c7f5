// Window "挂帐管理": lists open and closed deposits and on-account items, settles, voids and prints
// the settle ticket.
#include "frontdesk/billing/TFrmgzgl.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/print/printer_ui.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/billing/on_account.h"
#include "frontdesk/billing/on_account_tickets.h"

namespace {
// Shows open and closed entries of a period in two grids and closes the highlighted open one,
// either as a settled item or as a voided deposit. Each grid is bound to its own data set, and the
// actions work on that set's current row. SpeedButton1Click fills both sets from the same dates
// and type, so a query has to come before settling, voiding or printing. closeHighlighted serves
// both ways of closing and then runs the query again, so the lists show the new state. mayClose
// closes both sets, after which those actions do nothing until the next query.
QList<db::Field> columns(const char* dateColumn, const char* dateLabel) {
    // Only the first column differs between the two grids. 编号 therefore stands at index 1 in both,
    // and the constructor sizes that column by its index; a column put before it would need that
    // index changed.
    return {{QString::fromLatin1(dateColumn), QString::fromUtf8(dateLabel)},
            {"bhno", QStringLiteral("编号")},
            {"memname", QStringLiteral("顾客姓名")},
            {"qkmoney", QStringLiteral("发生金额")},
            {"proname", QStringLiteral("项目名称")},
            {"bz", QStringLiteral("备注")},
            {"sxshown", QStringLiteral("属性")}};
}
} // namespace

TFrmgzgl::TFrmgzgl(frontdesk::Session& session, QWidget* parent)
    : ui::RuledDialog(parent), session_(session) {
    setObjectName("Frmgzgl");
    setWindowTitle(QStringLiteral("挂帐管理"));
    // Both sets belong to the window and are only created here; the rows are loaded by
    // SpeedButton1Click.
    open_ = new db::DataSet(session_.dm->ADOCon(), QStringLiteral("gzopen"), this);
    closed_ = new db::DataSet(session_.dm->ADOCon(), QStringLiteral("gzclosed"), this);
    // Years of items: both lists read a batch at a time.
    for (db::DataSet* ds : {open_, closed_})
        ds->setBatches(200);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    v->addLayout(top);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker2 = new QDateEdit(this);
    DateTimePicker2->setObjectName("DateTimePicker2");
    for (QDateEdit* d : {DateTimePicker1, DateTimePicker2}) {
        d->setDisplayFormat("yyyy-MM-dd");
        d->setCalendarPopup(true);
    }
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    // The chosen text itself is passed to the two load functions as the type, so a change of
    // wording here has to be matched there.
    ComboBox1->addItems({QStringLiteral("全部"), QStringLiteral("挂帐"), QStringLiteral("定金")});
    top->addWidget(new QLabel(QStringLiteral("发生日期 从"), this));
    top->addWidget(DateTimePicker1);
    top->addWidget(new QLabel(QStringLiteral("到"), this));
    top->addWidget(DateTimePicker2);
    top->addWidget(new QLabel(QStringLiteral("类  型："), this));
    top->addWidget(ComboBox1);
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("查询"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("销帐"));
    SpeedButton3 = ui::namedButton(this, "SpeedButton3", QStringLiteral("打印"));
    SpeedButton4 = ui::namedButton(this, "SpeedButton4", QStringLiteral("作废"));
    SpeedButton5 = ui::namedButton(this, "SpeedButton5", QStringLiteral("关闭"));
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5})
        top->addWidget(b);

    auto* og = new QGroupBox(QStringLiteral("[ 挂帐信息 ]"), this);
    auto* ol = new QVBoxLayout(og);
    DBGrid1 = new QTableView(og);
    DBGrid1->setObjectName("DBGrid1");
    ol->addWidget(DBGrid1);
    // An open entry is listed with the day it arose, a closed one further down with the day it was
    // closed.
    ui::bindGrid(DBGrid1, open_, columns("fsrq", "挂帐日期"));
    v->addWidget(og);
    auto* cg = new QGroupBox(QStringLiteral("[ 消帐信息 ]"), this);
    auto* cl = new QVBoxLayout(cg);
    DBGrid2 = new QTableView(cg);
    DBGrid2->setObjectName("DBGrid2");
    cl->addWidget(DBGrid2);
    ui::bindGrid(DBGrid2, closed_, columns("hkrq", "还款日期"));
    v->addWidget(cg);
    // 编号 holds whole numbers (shop code, prefix, time, counter): its
    // column is as wide as they are.
    for (QTableView* g : {DBGrid1, DBGrid2})
        g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    auto* choices = new QHBoxLayout;
    v->addLayout(choices);
    // The three choices exclude each other because they share the dialog as parent.
    RadioButton1 = new QRadioButton(QStringLiteral("全部信息"), this);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton2 = new QRadioButton(QStringLiteral("作废信息"), this);
    RadioButton2->setObjectName("RadioButton2");
    RadioButton3 = new QRadioButton(QStringLiteral("消帐信息"), this);
    RadioButton3->setObjectName("RadioButton3");
    RadioButton1->setChecked(true);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3})
        choices->addWidget(r);

    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmgzgl::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmgzgl::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TFrmgzgl::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TFrmgzgl::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &TFrmgzgl::SpeedButton5Click);
}

// Each showing starts with today as both ends of the period. The lists are not loaded here; that
// waits for 查询.
void TFrmgzgl::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    const QDate today = session_.now().date();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
}

// Closing is never refused here. Both sets are closed on the way out, so old rows do not remain
// for the next showing.
bool TFrmgzgl::mayClose() {
    open_->close();
    closed_->close();
    return true;
}

void TFrmgzgl::SpeedButton1Click() {
    // The choice is 1 for voided, 2 for settled and 0 for all closed entries. It narrows the
    // closed list only; the open list depends on dates and type alone.
    const int choice = RadioButton2->isChecked() ? 1 : RadioButton3->isChecked() ? 2 : 0;
    // One try covers both loads: if the open list fails, the closed one is not reloaded and a
    // single message appears.
    try {
        billing::loadOpenEntries(open_, DateTimePicker1->date(), DateTimePicker2->date(),
                                 ComboBox1->currentText());
        billing::loadClosedEntries(closed_, DateTimePicker1->date(), DateTimePicker2->date(),
                                   ComboBox1->currentText(), choice);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

// Closes the current row of the open list: settle true is for on-account items ("开单"), false for
// deposits ("定金"). The steps run from the cheap checks through the question to the database call,
// so a wrong row is turned down before the user is asked anything.
void TFrmgzgl::closeHighlighted(bool settle) {
    // Before the first query the set is not open, and after an empty one there is no row to act
    // on.
    if (!open_->isOpen() || open_->isEmpty() || open_->atEnd())
        return;
    const QString sx = open_->text("sx");
    // The kind must match the button: 销帐 on a deposit or 作废 on an on-account item ends here with
    // the WrongKind message.
    if (sx != (settle ? QStringLiteral("开单") : QStringLiteral("定金"))) {
        ui::Messages::error(frontdesk::infoSystemTitle(),
                            billing::closeMessage(billing::CloseVerdict::WrongKind, settle), this);
        return;
    }
    const bool yes =
        settle ? ui::Messages::askYes(frontdesk::infoSystemTitle(),
                                      QStringLiteral("您确实想销帐吗?"), this)
               : ui::Messages::askYes(QString(), QStringLiteral("你确定要作废此定金吗？"), this);
    if (!yes)
        return;
    // The row is addressed by its id, not by 编号, since several items of one bill line can carry
    // the same number.
    const qint64 id = open_->value("id").toLongLong();
    billing::CloseVerdict v;
    // A database error leaves the lists as they were. Otherwise the verdict says whether the entry
    // was closed, and today is passed as the day of closing.
    try {
        v = settle ? billing::settleEntry(session_.dm->ADOCon(), id, session_.now().date())
                   : billing::voidDeposit(session_.dm->ADOCon(), id, session_.now().date());
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    // Any verdict but Closed is explained to the user.
    if (v != billing::CloseVerdict::Closed)
        ui::Messages::error(frontdesk::infoSystemTitle(), billing::closeMessage(v, settle), this);
    // The reload runs after a refusal as well, so a row that no longer matches the database does
    // not stay on screen.
    SpeedButton1Click();
}

void TFrmgzgl::SpeedButton2Click() {
    closeHighlighted(true);
}

void TFrmgzgl::SpeedButton4Click() {
    closeHighlighted(false);
}

// Prints the settle ticket for the current row of the closed list; the open list plays no part.
void TFrmgzgl::SpeedButton3Click() {
    if (!closed_->isOpen() || closed_->isEmpty() || closed_->atEnd())
        return;
    // A voided deposit was not paid off, so it gets a message in place of a settle ticket.
    if (billing::closedByVoid(closed_->value("closedby"))) {
        ui::Messages::error(frontdesk::infoSystemTitle(), billing::noSettleTicketMessage(), this);
        return;
    }
    // The row's values are copied into the ticket first, so the drawing works from t and does not
    // read the data set.
    frontdesk::SettleTicket t;
    t.hkrq = closed_->text("hkrq");
    t.memname = closed_->text("memname");
    // The amount is printed with two decimals, so 120 appears as 120.00.
    t.qkmoney = Money::fromVariant(closed_->value("qkmoney")).toString(2);
    t.proname = closed_->text("proname");
    t.operatorName = session_.op.name;
    t.phone = session_.shop.shopphone;
    t.address = session_.shop.shopaddress;
    t.remark = session_.shop.shopremark;
    if (!print::printOnDefault(QStringLiteral("销帐票据"),
                               [&t](QPaintDevice& d) { frontdesk::drawSettleTicket(d, t); }))
        ui::Messages::error(frontdesk::infoSystemTitle(),
                            QStringLiteral("票据未能打印,请检查打印机!"), this);
}

void TFrmgzgl::SpeedButton5Click() {
    close();
}
