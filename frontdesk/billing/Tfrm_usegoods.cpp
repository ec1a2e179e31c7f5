// Window "服务所需货品选取": the pre-sold goods the service of the current bill line uses.
#include "frontdesk/billing/Tfrm_usegoods.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/print/printer_ui.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/billing/Tfrm_salevou.h"
#include "frontdesk/billing/course_visits.h"
#include "frontdesk/billing/visit_receipt.h"

namespace {
// Lists the goods that belong to the service on the current bill line, takes them into
// tbl_usegoods one at a time or all together, and prints a ticket of what was taken. Showing the
// window copies the line number and item from the billing window, its parent, and notes the
// highest row id so far. The display button then opens goods_, which taking requires; a take goes
// through billing::takeGoodsys, after which taken_ is read again from the table. The ticket is
// built from taken_ as it stands, so it prints what the second list holds.
void showError(const QString& text, QWidget* parent) {
    ui::Messages::error(frontdesk::infoSystemTitle(), text, parent);
}
// Finds the billing window through the parent link. The result is null for a null widget, a
// missing parent or a parent of another class, so callers must test it before use.
Tfrm_salevou* billOf(QWidget* w) {
    return qobject_cast<Tfrm_salevou*>(w ? w->parentWidget() : nullptr);
}
} // namespace

Tfrm_usegoods::Tfrm_usegoods(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_usegoods");
    setWindowTitle(QStringLiteral("服务所需货品选取"));
    goods_ = new db::DataSet(session_.dm->ADOCon(), "servergoods", this);
    taken_ = new db::DataSet(session_.dm->ADOCon(), "usegoods", this);
    // Ties the set to tbl_usegoods with id as its key, for the removal in SpeedButton6Click.
    // Queries opened on taken_ therefore need to keep the id column.
    taken_->setTable(QStringLiteral("tbl_usegoods"), {QStringLiteral("id")});
    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lay->addLayout(top);
    lsid = new QLineEdit(this);
    lsid->setObjectName("lsid");
    lsid->setReadOnly(true);
    proid = new QLineEdit(this);
    proid->setObjectName("proid");
    proid->setReadOnly(true);
    top->addWidget(new QLabel(QStringLiteral("流 水 号："), this));
    top->addWidget(lsid);
    top->addWidget(new QLabel(QStringLiteral("项目名称"), this));
    top->addWidget(proid);

    auto* grids = new QHBoxLayout;
    lay->addLayout(grids);
    DBGrid1 = ui::fixedList(this, "DBGrid1");
    ui::bindGrid(DBGrid1, goods_,
                 {{"serverid", QStringLiteral("服务编号")},
                  {"servername", QStringLiteral("服务名称")},
                  {"goodsid", QStringLiteral("货品编号")},
                  {"goodsname", QStringLiteral("货品名称")}});
    DBGrid2 = ui::fixedList(this, "DBGrid2");
    ui::bindGrid(DBGrid2, taken_,
                 {{"lsid", QStringLiteral("流 水 号")},
                  {"ysid", QStringLiteral("预售编号")},
                  {"goodsid", QStringLiteral("货品编号")},
                  {"goodsname", QStringLiteral("货品名称")},
                  {"goodscode", QStringLiteral("货品代号")},
                  {"ysdate", QStringLiteral("预售日期")}});
    auto* mid = new QVBoxLayout;
    SpeedButton3 = ui::namedButton(this, "SpeedButton3", QStringLiteral(">"));
    SpeedButton4 = ui::namedButton(this, "SpeedButton4", QStringLiteral(">>"));
    SpeedButton5 = ui::namedButton(this, "SpeedButton5", QStringLiteral("＞"));
    SpeedButton6 = ui::namedButton(this, "SpeedButton6", QStringLiteral("－"));
    for (QPushButton* b : {SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6})
        mid->addWidget(b);
    grids->addWidget(DBGrid1);
    grids->addLayout(mid);
    grids->addWidget(DBGrid2);
    auto* buttons = new QHBoxLayout;
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("显 示"));
    SpeedButton7 = ui::namedButton(this, "SpeedButton7", QStringLiteral("打 印"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("关 闭"));
    buttons->addStretch();
    for (QPushButton* b : {SpeedButton1, SpeedButton7, SpeedButton2})
        buttons->addWidget(b);
    lay->addLayout(buttons);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_usegoods::SpeedButton1Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &Tfrm_usegoods::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &Tfrm_usegoods::SpeedButton4Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &Tfrm_usegoods::SpeedButton6Click);
    connect(SpeedButton7, &QPushButton::clicked, this, &Tfrm_usegoods::SpeedButton7Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &QDialog::reject);
}

// FormShow runs at each showing, so a window that is hidden and shown again starts a new round
// with a fresh firstId_ and empty lists.
void Tfrm_usegoods::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// Prepares one showing: the bill's line is copied, the id mark is set and both lists are emptied.
// Without a billing window as parent, the two text fields keep what they had.
void Tfrm_usegoods::FormShow() {
    if (Tfrm_salevou* bill = billOf(this)) {
        lsid->setText(bill->lsid->text().trimmed());
        proid->setText(bill->procode->text().trimmed());
    }
    try {
        // The highest id before anything is taken divides old rows from new ones: with 40 as the
        // maximum, rows 41 and 42 count as taken in this showing. COALESCE turns the NULL of an
        // empty table into 0, so the first row ever taken still lies above the mark.
        firstId_ = session_.dm->ADOCon()
                       .scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM tbl_usegoods"))
                       .toLongLong();
        // A condition that is never true opens the set with its columns but no rows, so the
        // removal button finds an open, empty list rather than a closed one.
        taken_->reopen(QStringLiteral("SELECT * FROM tbl_usegoods WHERE 1 > 2"));
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
    // Closing goods_ drops the previous item's goods and makes canTake refuse until the display
    // button has run for this line.
    goods_->close();
}

// Both conditions matter: the line number leaves out rows taken meanwhile for other lines, and the
// id mark leaves out rows this line got in an earlier showing. Database errors pass to the caller,
// which must catch them.
void Tfrm_usegoods::reloadTaken() {
    taken_->reopen(
        QStringLiteral("SELECT * FROM tbl_usegoods WHERE lsid = :l AND id > :f ORDER BY id"),
        {{"l", lsid->text().trimmed()}, {"f", firstId_}});
}

void Tfrm_usegoods::listAllTaken() {
    try {
        taken_->reopen(QStringLiteral("SELECT * FROM tbl_usegoods ORDER BY id"));
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

void Tfrm_usegoods::SpeedButton1Click() {
    if (lsid->text().trimmed().isEmpty() || proid->text().trimmed().isEmpty()) {
        showError(QStringLiteral("信息为空,无法进行查询显示!"), this);
        return;
    }
    try {
        // The item text from the bill is matched against servername, not serverid, although the
        // field is called proid. A name without goods leaves the set open and empty, which canTake
        // reports separately from a closed one.
        goods_->reopen(
            QStringLiteral("SELECT * FROM tbl_servergoods WHERE servername = :n ORDER BY goodsid"),
            {{"n", proid->text().trimmed()}});
        goods_->first();
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

// Tells apart a list not displayed yet and a service without goods, each with its own message. The
// open test comes first because emptiness means something only for an open set.
bool Tfrm_usegoods::canTake() {
    if (!goods_->isOpen()) {
        showError(QStringLiteral("空信息,无需选择!"), this);
        return false;
    }
    if (goods_->isEmpty()) {
        showError(QStringLiteral("此服务不包含任何货品,无需选择!"), this);
        return false;
    }
    return true;
}

// Takes the goods of the current row of goods_, so callers must position the set first. A refusal
// is shown and returned as false, while a database error is thrown on to the caller.
bool Tfrm_usegoods::takeCurrent() {
    const billing::TakeVerdict v =
        billing::takeGoodsys(session_.dm->ADOCon(), lsid->text(), goods_->text("goodsid"));
    if (v != billing::TakeVerdict::Taken) {
        showError(billing::takeMessage(v), this);
        return false;
    }
    return true;
}

void Tfrm_usegoods::SpeedButton3Click() {
    // canTake explains its own refusal; a set standing past its last row has no goods to take, and
    // the click then ends silently.
    if (!canTake() || goods_->atEnd())
        return;
    try {
        takeCurrent();
        // The result of takeCurrent is not needed here, since reading the list again after a
        // refusal just shows the same rows.
        reloadTaken();
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

void Tfrm_usegoods::SpeedButton4Click() {
    if (!canTake())
        return;
    try {
        // The rows taken before a refusal stay.
        for (int i = 0; i < goods_->rowCount(); ++i) {
            // takeCurrent reads the current row, so the loop has to move the set itself. If the
            // third of five goods is refused, the first two stay taken and the last two are not
            // tried.
            goods_->setCurrentRow(i);
            if (!takeCurrent())
                break;
        }
        // Stands after the loop so that it also runs after a refusal and shows the rows taken up
        // to then.
        reloadTaken();
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

void Tfrm_usegoods::SpeedButton6Click() {
    if (!taken_->isOpen()) {
        showError(QStringLiteral("空信息,无需删除!"), this);
        return;
    }
    if (taken_->isEmpty()) {
        frontdesk::emptyinfo(this);
        return;
    }
    try {
        // Works on the current row of taken_ alone; the other rows taken in this showing stay.
        taken_->remove();
    } catch (const db::DbError&) {
        showError(QStringLiteral("注意,下次请不要重复选取!"), this);
        taken_->reopen(QStringLiteral("SELECT * FROM tbl_usegoods WHERE 1 > 2"));
    }
}

void Tfrm_usegoods::SpeedButton7Click() {
    if (!ui::Messages::askYes(frontdesk::infoSystemTitle(), QStringLiteral("您确实想打印此单据吗?"),
                              this))
        return;
    // The ticket is filled completely before printing starts. Without a billing window as parent,
    // its bill number and member fields are left as constructed.
    frontdesk::GoodsTicket t;
    t.shopname = session_.shop.company;
    if (Tfrm_salevou* bill = billOf(this)) {
        t.saleid = bill->saleid->text().trimmed();
        t.memname = bill->memcode->text().trimmed();
        t.memno = bill->billmemno;
    }
    t.itemname = proid->text().trimmed();
    t.operatorName = session_.op.name;
    t.date = session_.now().date();
    t.foot = {session_.shop.shopphone, session_.shop.shopaddress, session_.shop.shopremark};
    // Rows come from taken_, not goods_, so goods that were offered but not taken stay off the
    // ticket.
    for (int i = 0; i < taken_->rowCount(); ++i)
        t.goods.append({taken_->value(i, "goodsid").toString().trimmed(),
                        taken_->value(i, "goodsname").toString().trimmed()});
    // The drawing callback holds t by reference, so it may run only while this method is still
    // active. A failed print leads to a warning and leaves the taken rows as they are.
    if (!print::printOnDefault(QStringLiteral("服务领料票据"),
                               [&t](QPaintDevice& d) { frontdesk::drawGoodsTicket(d, t); }))
        ui::Messages::warning(frontdesk::infoSystemTitle(),
                              QStringLiteral("票据未能打印,请检查打印机!"), this);
}
