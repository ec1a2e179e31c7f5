// Window "单据补发": lists saved bills whose receipt was not printed and prints a reissued receipt.
#include "frontdesk/billing/Tfrm_mend.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/print/printer_ui.h"
#include "common/ui/db_error.h"
#include "common/ui/drop_down.h"
#include "common/ui/fit_columns.h"
#include "common/ui/focus_selected.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/billing/accounts_widgets.h"
#include "frontdesk/billing/bill_figures.h"
#include "frontdesk/billing/bill_reissue.h"
#include "frontdesk/billing/billing_lines.h"
#include "frontdesk/billing/receipt.h"

namespace {
// Lists saved bills whose receipt was not printed and prints a receipt for the one clicked,
// without writing to the database. SpeedButton1Click fills bills_ from the filter fields,
// DBGrid1CellClick keeps the clicked bill's member, cashier and date and loads lines_, and
// SpeedButton2Click builds the receipt from those kept values, the lines and the shop's data. A
// bill must therefore be clicked before it can be printed. members_ only feeds the pick list for
// the member code, whose choice fills the member number and name that the query reads.
QString numberText(const QVariant& v) {
    return Money::fromVariant(v).toString(2);
}
} // namespace

Tfrm_mend::Tfrm_mend(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_mend");
    setWindowTitle(QStringLiteral("单据补发"));
    // Set while the window is still hidden: changing a window flag hides a window already on
    // screen, which would then need another show().
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    db::Db& con = session_.dm->ADOCon();
    // The three sets belong to this window as their parent and are freed with it. Each has its own
    // rows, so a member search disturbs neither the bills nor the lines on screen.
    bills_ = new db::DataSet(con, QStringLiteral("mendbills"), this);
    // Unprinted bills of a long range: a batch at a time.
    bills_->setBatches(200);
    lines_ = new db::DataSet(con, QStringLiteral("mendlines"), this);
    members_ = new db::DataSet(con, QStringLiteral("mendmembers"), this);

    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    v->addLayout(g);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker2 = new QDateEdit(this);
    DateTimePicker2->setObjectName("DateTimePicker2");
    for (QDateEdit* d : {DateTimePicker1, DateTimePicker2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat("yyyy-MM-dd");
    }
    Edit1 = frontdesk::namedEdit(this, "Edit1");
    Edit2 = frontdesk::namedEdit(this, "Edit2", true);
    Edit3 = frontdesk::namedEdit(this, "Edit3", true);
    Edit4 = frontdesk::namedEdit(this, "Edit4");
    g->addWidget(new QLabel(QStringLiteral("开单日期："), this), 0, 0);
    g->addWidget(DateTimePicker1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("至"), this), 0, 2);
    g->addWidget(DateTimePicker2, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("开 单 号："), this), 0, 4);
    g->addWidget(Edit1, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("会员编号："), this), 1, 0);
    g->addWidget(Edit2, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("会员姓名："), this), 1, 2);
    g->addWidget(Edit3, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("会员代号："), this), 1, 4);
    g->addWidget(Edit4, 1, 5);
    DBGrid3 = new QTableView(this);
    DBGrid3->setObjectName("DBGrid3");
    ui::bindGrid(DBGrid3, members_,
                 {{"memno", "会员编号"}, {"memname", "会员姓名"}, {"memcode", "会员代号"}});
    DBGrid3->hide();
    ui::closeWithWindow(DBGrid3); // a pick list
    g->addWidget(DBGrid3, 2, 4, 1, 2);

    auto* bar = new QHBoxLayout;
    v->addLayout(bar);
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("查询"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("打印"));
    SpeedButton3 = ui::namedButton(this, "SpeedButton3", QStringLiteral("关闭"));
    bar->addStretch();
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3})
        bar->addWidget(b);

    auto* head = new QGroupBox(QStringLiteral("开单综合信息"), this);
    auto* hl = new QVBoxLayout(head);
    DBGrid1 = new QTableView(head);
    DBGrid1->setObjectName("DBGrid1");
    ui::fitColumns(DBGrid1); // the bill numbers in full
    hl->addWidget(DBGrid1);
    ui::bindGrid(DBGrid1, bills_,
                 {{"saleid", "开 单 号"},
                  {"memno", "会员编号"},
                  {"memname", "会员姓名"},
                  {"memcode", "会员代号"},
                  {"saledate", "开单日期"},
                  {"operno", "收银员编号"},
                  {"opername", "收银员姓名"}});
    v->addWidget(head);
    auto* detail = new QGroupBox(QStringLiteral("开单明细信息"), this);
    auto* dl = new QVBoxLayout(detail);
    DBGrid2 = new QTableView(detail);
    DBGrid2->setObjectName("DBGrid2");
    ui::fitColumns(DBGrid2);
    dl->addWidget(DBGrid2);
    ui::bindGrid(DBGrid2, lines_,
                 {{"lsid", "流水号"},
                  {"saleid", "开单号"},
                  {"lcid", "档案编号"},
                  {"prokind", "项目类别"},
                  {"proid", "项目编号"},
                  {"proname", "项目名称"},
                  {"procode", "项目代号"},
                  {"salemoney", "销售金额"},
                  {"salenum", "数量"},
                  {"cardid", "卡编号"},
                  {"cardname", "卡名称"},
                  {"kwdiscount", "卡外折扣"},
                  {"ynsub", "是否减额"},
                  {"ynpoint", "是否打印"},
                  {"mrsno", "美容师编号"},
                  {"mrsname", "美容师姓名"},
                  {"zlno", "助理编号"},
                  {"zlname", "助理姓名"}});
    v->addWidget(detail);
    // Bill and line numbers are long: their columns fit them whole.
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Has to follow bindGrid, since a single section can be set only once the model has given the
    // header its columns. Columns 0 and 1 are lsid and saleid by their place in the list above;
    // moving them there means changing these indexes.
    for (int c : {0, 1})
        DBGrid2->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);

    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_mend::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_mend::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &Tfrm_mend::SpeedButton3Click);
    // clicked comes from the mouse only: moving the highlight with the arrow keys does not load
    // another bill's lines through this connection.
    connect(DBGrid1, &QTableView::clicked, this,
            [this](const QModelIndex& i) { DBGrid1CellClick(i.row()); });
    // textChanged also fires when code sets the text, not just on typing, which is why takeMember
    // blocks the signals of Edit4 while it writes the code.
    connect(Edit4, &QLineEdit::textChanged, this, &Tfrm_mend::Edit4Change);
    connect(DBGrid3, &QTableView::doubleClicked, this, [this] { takeMember(); });
    for (QWidget* w : std::initializer_list<QWidget*>{DateTimePicker1, DateTimePicker2, Edit1,
                                                      Edit2, Edit3, Edit4})
        w->installEventFilter(this);
}

void Tfrm_mend::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centres the window by moving its corner half its own size back from the owner's centre. An
    // owner at 100,50 on the screen, 1000 by 800, has its centre at 599,449; a window of 600 by
    // 400 has its own at 299,199, so it goes to 300,250. Without an owner the position is left
    // alone.
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
    // Each show resets the period to a single day, today by the session's clock, whatever range
    // was chosen before.
    const QDate today = session_.now().date();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
    ui::focusSelected(Edit1);
}

bool Tfrm_mend::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    const int k = static_cast<QKeyEvent*>(e)->key();
    // The open pick list has first claim on the keys of Edit4: Enter takes the highlighted member
    // instead of moving on. Taking it hides the list, so the next Enter falls through to the focus
    // change below.
    if (o == Edit4 && !Edit4->text().trimmed().isEmpty() && DBGrid3->isVisible()) {
        if (frontdesk::moveHighlight(members_, k))
            return true;
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            takeMember();
            return true;
        }
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        focusNextChild(); // Enter moves on as Tab
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// Runs on each change of the member code. Blanks alone count as empty, and then the number and
// name of an earlier pick go as well, because the query reads all three fields.
void Tfrm_mend::Edit4Change() {
    const QString t = Edit4->text().trimmed();
    if (t.isEmpty()) {
        // No member code: no member to narrow the query by.
        Edit2->clear();
        Edit3->clear();
        DBGrid3->hide();
        return;
    }
    try {
        billing::loadMemberList(members_, t);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    // A code that matches nobody hides the list, and Enter in Edit4 then moves to the next field
    // instead of trying to take a member.
    DBGrid3->setVisible(!members_->isEmpty());
}

// Copies the highlighted member into the three filter fields, for a double click as well as for
// Enter. Without a current row it changes nothing.
void Tfrm_mend::takeMember() {
    if (members_->isEmpty() || members_->atEnd())
        return;
    Edit2->setText(members_->text("memno"));
    Edit3->setText(members_->text("memname"));
    const QString code = members_->text("memcode");
    DBGrid3->hide();
    // Without the blocker, setting the code would run Edit4Change, which would search again and
    // bring back the list just hidden. The blocker ends with the method, so later typing searches
    // as before.
    QSignalBlocker b(Edit4);
    Edit4->setText(code);
}

void Tfrm_mend::SpeedButton1Click() {
    // The values are matched by position, so their order here must follow ReissueQuery: the
    // period's two dates, the bill number, then the member's number, name and code.
    billing::ReissueQuery q{DateTimePicker1->date(), DateTimePicker2->date(), Edit1->text(),
                            Edit2->text(),           Edit3->text(),           Edit4->text()};
    try {
        billing::loadUnprintedBills(bills_, q);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

// The view's row is used directly as the row of bills_, so it is checked against the set first. An
// invalid index gives row -1 and is ignored.
void Tfrm_mend::DBGrid1CellClick(int row) {
    if (!bills_->isOpen() || row < 0 || row >= bills_->rowCount())
        return;
    const QVariantMap bill = bills_->rowMap(row);
    const QString saleid = bill.value("saleid").toString().trimmed();
    memname_ = bill.value("memname").toString().trimmed();
    opername_ = bill.value("opername").toString().trimmed();
    // Ten characters hold a yyyy-MM-dd date; a time of day behind it is cut off and does not reach
    // the receipt.
    saledate_ = bill.value("saledate").toString().trimmed().left(10);
    try {
        billing::loadReissueLines(lines_, saleid);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
    // Edit1 is one of the query's filters. Cleared here, the next query is not limited to a bill
    // number typed for the last one.
    Edit1->clear();
}

void Tfrm_mend::SpeedButton2Click() {
    // Besides sparing an empty receipt, this guarantees at least one row, which rows.last() below
    // needs.
    if (!lines_->isOpen() || lines_->isEmpty()) {
        ui::Messages::error(frontdesk::infoSystemTitle(), QStringLiteral("单据为空,无需打印!"),
                            this);
        return;
    }
    if (!ui::Messages::askYes(frontdesk::infoSystemTitle(),
                              QStringLiteral("您确实要打印此单据吗？"), this))
        return;
    // The rows are copied once, after the question is answered, and the copy serves both the
    // figures and the printed lines, so the two cannot come from different loads.
    QList<QVariantMap> rows;
    for (int i = 0; i < lines_->rowCount(); ++i)
        rows << lines_->rowMap(i);
    billing::BillFigures f;
    try {
        f = billing::billFigures(session_.dm->ADOCon(), rows);
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    // Values printed once for the whole bill are read from its last line. The reference points
    // into rows, so nothing may be added to or removed from rows while text() is in use.
    const QVariantMap& last = rows.last();
    const auto text = [&](const char* c) {
        return last.value(QString::fromLatin1(c)).toString().trimmed();
    };
    frontdesk::BillReissue r;
    r.shopname = session_.shop.company;
    r.saleid = text("saleid");
    r.memname = memname_;
    r.opername = opername_;
    r.saledate = saledate_;
    // The figures the bill's own receipt printed.
    r.billTotal = f.total.toString(2);
    r.cardTotal = f.card.toString(2);
    r.received = f.received.toString(2);
    r.mrsname = text("mrsname");
    r.zlname = text("zlname");
    r.cardname = text("cardname");
    // The text in kw is preferred; only when it is blank is kwdiscount printed as a number. With
    // kw empty and kwdiscount 0.8 the receipt gets "0.8", and with both missing it gets "0", since
    // an empty value converts to zero.
    r.factor =
        text("kw").isEmpty() ? QString::number(last.value("kwdiscount").toDouble()) : text("kw");
    r.cardid = billing::reissueTotals(rows).cardid;
    // Each line is filled by position: kind, name, quantity, amount, then the four employee names.
    // A swapped pair would still compile, as these are all strings, and would print under the
    // wrong heading.
    for (const QVariantMap& l : rows)
        r.lines.append(
            {l.value("prokind").toString().trimmed(), l.value("proname").toString().trimmed(),
             QString::number(l.value("salenum").toInt()), numberText(l.value("salemoney")),
             l.value("mrsname").toString().trimmed(), l.value("zlname").toString().trimmed(),
             l.value("zgname").toString().trimmed(), l.value("xgname").toString().trimmed()});
    r.phone = session_.shop.shopphone;
    r.address = session_.shop.shopaddress;
    r.remark = session_.shop.shopremark;
    QString why;
    // The drawing callback holds r by reference, so it may run only while this method does. When
    // printing fails, the reason left in why is shown, or the general printer message if no reason
    // was given.
    if (!print::printOnDefault(
            QStringLiteral("会员开单补发票据"),
            [&r](QPaintDevice& dev) { frontdesk::drawBillReissue(dev, r); }, &why))
        ui::Messages::error(frontdesk::infoSystemTitle(),
                            why.isEmpty() ? QStringLiteral("票据未能打印,请检查打印机!") : why,
                            this);
}

void Tfrm_mend::SpeedButton3Click() {
    close();
}
