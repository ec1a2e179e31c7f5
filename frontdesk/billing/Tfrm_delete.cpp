// Window "开单作废": voids a saved bill's lines one by one, the value back to the card or in cash.
#include "frontdesk/billing/Tfrm_delete.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/fit_columns.h"
#include "common/ui/focus_selected.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/billing/accounts_widgets.h"
#include "frontdesk/billing/bill_void.h"

namespace {
// Voids a saved bill one line at a time: the three fields select open lines into lines_, and the
// highlighted row goes to billing::voidLine with the cash or card mode. Loading runs through
// reload(), which reports a database error itself and tells its caller by the result. After a void
// the amount to hand back is shown and the list is loaded again, so the next press works on what
// is still open. The list has to be loaded with SpeedButton1 first; before that the void command
// does nothing.
const QString kBillEmptied = QStringLiteral("此票据所含项目均已退单,将被立即作废!");

} // namespace

Tfrm_delete::Tfrm_delete(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_delete");
    setWindowTitle(QStringLiteral("开单作废"));
    lines_ = new db::DataSet(session_.dm->ADOCon(), QStringLiteral("voidlines"), this);
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    v->addLayout(g);
    Edit1 = frontdesk::namedEdit(this, "Edit1");
    Edit2 = frontdesk::namedEdit(this, "Edit2");
    Edit3 = frontdesk::namedEdit(this, "Edit3");
    g->addWidget(new QLabel(QStringLiteral("开 单 号："), this), 0, 0);
    g->addWidget(Edit1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("员工编号："), this), 0, 2);
    g->addWidget(Edit2, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("项目代号："), this), 0, 4);
    g->addWidget(Edit3, 0, 5);
    // Enter is redirected in these two fields only; in Edit3 it keeps the dialog's ordinary
    // handling.
    for (QLineEdit* e : {Edit1, Edit2})
        e->installEventFilter(this);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    ui::fitColumns(DBGrid1); // the line and bill numbers in full
    v->addWidget(DBGrid1);
    ui::bindGrid(DBGrid1, lines_,
                 {{"lsid", "流水号"},
                  {"saleid", "开单号"},
                  {"lcid", "档案编号"},
                  {"prokind", "项目类别"},
                  {"proid", "项目单号"},
                  {"proname", "项目名称"},
                  {"procode", "项目代号"},
                  {"salemoney", "单价"},
                  {"salenum", "数量"},
                  {"cardid", "卡单号"},
                  {"cardname", "卡名称"},
                  {"kwdiscount", "卡外折扣"},
                  {"ynsub", "是否减额"},
                  {"ynpoint", "是否打印"},
                  {"mrsno", "员工1编号"},
                  {"mrsname", "员工1姓名"},
                  {"zlno", "员工2编号"},
                  {"zlname", "员工2姓名"}});

    auto* row = new QHBoxLayout;
    v->addLayout(row);
    RadioButton1 = new QRadioButton(QStringLiteral("  作废额反现金"), this);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton2 = new QRadioButton(QStringLiteral("  作废额反卡"), this);
    RadioButton2->setObjectName("RadioButton2");
    yzh = frontdesk::namedEdit(this, "yzh");
    yzh->setReadOnly(true);
    row->addWidget(RadioButton1);
    row->addWidget(RadioButton2);
    row->addWidget(new QLabel(QStringLiteral("应 找 回："), this));
    row->addWidget(yzh);
    row->addWidget(new QLabel(QStringLiteral("元"), this));
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("指定"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("作废"));
    SpeedButton3 = ui::namedButton(this, "SpeedButton3", QStringLiteral("关闭"));
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3})
        row->addWidget(b);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_delete::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_delete::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &Tfrm_delete::SpeedButton3Click);
}

void Tfrm_delete::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Each show starts again at cash. The two radio buttons share a parent, so checking this one
    // also clears a card choice left from the last use.
    RadioButton1->setChecked(true);
    ui::focusSelected(Edit1);
}

// Enter walks from Edit1 to Edit2 and from Edit2 to Edit3. Returning true swallows the key, so it
// does not travel on to the dialog, where Enter can press a default button.
bool Tfrm_delete::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            ui::focusSelected(o == Edit1 ? Edit2 : Edit3);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// False means the load failed and the user has already been told. SpeedButton1Click tests this
// before isEmpty(), so a database error is not also reported as a bill with nothing to void.
bool Tfrm_delete::reload() {
    try {
        billing::loadOpenLines(lines_, Edit1->text(), Edit2->text(), Edit3->text());
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return false;
    }
    return true;
}

void Tfrm_delete::SpeedButton1Click() {
    // The hand-back shown is of a line voided from the bill in hand.
    yzh->clear();
    // A mistyped number or a bill with nothing left to void writes nothing.
    if (reload() && lines_->isEmpty())
        ui::Messages::error(frontdesk::infoSystemTitle(),
                            QStringLiteral("此开单号不存在或无可作废项目"), this);
}

void Tfrm_delete::SpeedButton2Click() {
    // 应找回 shows what this press hands back: a press that voids nothing (a
    // refusal, No, a database error) leaves it empty, never a figure of an
    // earlier void for the cashier to pay out again.
    yzh->clear();
    if (!lines_->isOpen())
        return;
    // A loaded list without a current row gets a message, while a list not yet loaded returned
    // silently above. From here on currentMap() and text("lsid") have a row to read.
    if (lines_->isEmpty() || lines_->atEnd()) {
        ui::Messages::error(frontdesk::infoSystemTitle(), QStringLiteral("信息为空,无需作废!"),
                            this);
        return;
    }
    const billing::VoidMode mode =
        RadioButton2->isChecked() ? billing::VoidMode::Card : billing::VoidMode::Cash;
    // A line the mode refuses is said before the question, which asks only
    // for a void that can be done.
    billing::VoidResult r;
    // The mode is checked against the row as listed, without writing. Voided at this point only
    // means that the mode is not refused; the verdict that counts is the one voidLine puts into r
    // below.
    r.verdict = billing::modeRefusal(lines_->currentMap(), mode);
    if (r.verdict == billing::VoidVerdict::Voided) {
        if (!ui::Messages::askYes(frontdesk::infoSystemTitle(),
                                  QStringLiteral("您确实要作废此项目吗?"), this))
            return;
        try {
            // The line is named by its lsid alone. The list may be older than the database, so
            // voidLine can still come back with a refusal such as LineGone, and the block below
            // handles refusals from both checks.
            r = billing::voidLine(session_.dm->ADOCon(), lines_->text("lsid"), mode,
                                  session_.now());
        } catch (const db::DbError& ex) {
            ui::showDbError(ex, this);
            return;
        }
    }
    if (r.verdict != billing::VoidVerdict::Voided) {
        if (r.verdict == billing::VoidVerdict::CardSale)
            ui::Messages::warning(frontdesk::infoSystemTitle(), billing::voidMessage(r.verdict),
                                  this);
        else
            ui::Messages::error(frontdesk::infoSystemTitle(), billing::voidMessage(r.verdict),
                                this);
        // LineGone shows that the list is out of date, so it is loaded again. The other refusals
        // leave the rows and the highlight as they are, and the cashier can change the mode and
        // press again.
        if (r.verdict == billing::VoidVerdict::LineGone)
            reload();
        return;
    }
    // The amount is written before the list is loaded again. SpeedButton1Click could not be used
    // for that loading, because it clears yzh and the cashier would lose the figure to pay out.
    yzh->setText(r.back.toString(2));
    reload(); // the lines still open
    // Told last, when the grid already shows the state after the void and the amount to hand back
    // stands in yzh.
    if (r.billEmpty)
        ui::Messages::error(frontdesk::infoSystemTitle(), kBillEmptied, this);
}

void Tfrm_delete::SpeedButton3Click() {
    close();
}
