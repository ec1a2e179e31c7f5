// Window "代金券设置": the kinds of cash vouchers, added and deleted.
#include "frontdesk/billing/TDaiJin_F.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/focus_selected.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "common/ui/number_keys.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/billing/accounts_widgets.h"
#include "frontdesk/billing/vouchers.h"

namespace {} // namespace

// Maintains the voucher kinds in tbl_daijin, with entry fields above a grid that shows the kinds_
// data set. Each showing proposes a new last day and rereads the list. Adding hands the fields to
// billing::addVoucherKind and rereads the list on success, while deleting works on the data set's
// current row. Database errors from reading and adding are shown here and do not leave the
// handlers.
TDaiJin_F::TDaiJin_F(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("DaiJin_F");
    setWindowTitle(QStringLiteral("代金券设置"));
    kinds_ = new db::DataSet(session_.dm->ADOCon(), QStringLiteral("djkinds"), this);
    kinds_->setTable(QStringLiteral("tbl_daijin"), {QStringLiteral("d_no")});
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    v->addLayout(g);
    Edit1 = frontdesk::namedEdit(this, "Edit1");
    Edit2 = frontdesk::namedEdit(this, "Edit2");
    Edit3 = frontdesk::namedEdit(this, "Edit3");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItems({billing::kOneTime, billing::kReducing});
    // With no item selected currentText is empty, so the user has to pick a type and none is
    // passed on by default.
    ComboBox1->setCurrentIndex(-1);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker1->setDisplayFormat("yyyy-MM-dd");
    DateTimePicker1->setCalendarPopup(true);
    g->addWidget(new QLabel(QStringLiteral("代金券代号"), this), 0, 0);
    g->addWidget(Edit1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("代金券名称"), this), 0, 2);
    g->addWidget(Edit2, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("代金券金额"), this), 1, 0);
    g->addWidget(Edit3, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("代金券类型"), this), 1, 2);
    g->addWidget(ComboBox1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("有  效  期   至"), this), 2, 0);
    g->addWidget(DateTimePicker1, 2, 1);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    ui::bindGrid(DBGrid1, kinds_,
                 {{"d_no", "代金券代号"},
                  {"d_name", "代金券名称"},
                  {"d_money", "代金券金额"},
                  {"d_kind", "代金券类型"},
                  {"d_date", "有效日期至"}});
    v->addWidget(DBGrid1);
    auto* bar = new QHBoxLayout;
    v->addLayout(bar);
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("删除"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("新增"));
    SpeedButton3 = ui::namedButton(this, "SpeedButton3", QStringLiteral("关闭"));
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3})
        bar->addWidget(b);
    connect(SpeedButton1, &QPushButton::clicked, this, &TDaiJin_F::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TDaiJin_F::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TDaiJin_F::SpeedButton3Click);
    ui::NumberKeys::install(Edit3, frontdesk::infoSystemTitle());
    // Only the three edits are filtered; the combo box keeps its own handling of Enter.
    for (QLineEdit* e : {Edit1, Edit2, Edit3})
        e->installEventFilter(this);
}

// Runs at every showing, not just the first, so a date chosen earlier is replaced while text left
// in the edits stays.
void TDaiJin_F::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    ui::focusSelected(Edit1);
    // Counted from the session's clock: in a common year, 1 January proposes 1 April.
    DateTimePicker1->setDate(session_.now().date().addDays(90));
    reload();
}

// Enter walks from Edit1 through Edit2 and Edit3 to the type.
bool TDaiJin_F::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == Edit1)
                ui::focusSelected(Edit2);
            else if (o == Edit2)
                ui::focusSelected(Edit3);
            else
                ui::focusSelected(ComboBox1);
            // Consumed here, as a QDialog would otherwise answer Enter by clicking one of its
            // buttons.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// A failed read is shown and not passed on, so callers carry on after it and must not take the
// list as fresh.
void TDaiJin_F::reload() {
    try {
        kinds_->reopen(QStringLiteral("SELECT * FROM tbl_daijin ORDER BY d_no"));
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
    }
}

void TDaiJin_F::SpeedButton2Click() {
    // Brings in kinds added at other workstations, so the list is current when a refusal is shown
    // beside it.
    reload();
    billing::KindVerdict v;
    try {
        // The texts go over as typed, the amount included; the verdict that comes back decides
        // what happens next.
        v = billing::addVoucherKind(session_.dm->ADOCon(), Edit1->text(), Edit2->text(),
                                    ComboBox1->currentText(), Edit3->text(),
                                    DateTimePicker1->date());
    } catch (const db::DbError& ex) {
        ui::showDbError(ex, this);
        return;
    }
    // On a refusal, as on a database error above, the fields keep their contents so that the user
    // can correct one and try again.
    if (v != billing::KindVerdict::Added) {
        ui::Messages::error(frontdesk::infoSystemTitle(), billing::kindMessage(v), this);
        return;
    }
    reload();
    // Cleared only once the kind is stored. The date is left alone and so carries over to the next
    // kind entered in this showing.
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    ComboBox1->setCurrentIndex(-1);
}

void TDaiJin_F::SpeedButton1Click() {
    // isOpen comes first because a failed reload may leave no open list to ask about. An open list
    // can also be empty or stand past its last row, and then there is no current row to delete.
    if (!kinds_->isOpen() || kinds_->isEmpty() || kinds_->atEnd()) {
        ui::Messages::error(frontdesk::infoSystemTitle(),
                            QStringLiteral("当前没有您要删除的记录！"), this);
        return;
    }
    frontdesk::confirmdelete(kinds_, this);
}

void TDaiJin_F::SpeedButton3Click() {
    close();
}
