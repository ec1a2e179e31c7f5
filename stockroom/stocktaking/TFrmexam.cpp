// Window of the approval: the unapproved purchase orders (审批) or damage reports (报损).
#include "stockroom/stocktaking/TFrmexam.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/platform/clock.h"
#include "common/ui/after_save.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/master/master_widgets.h"
#include "stockroom/stocktaking/approval.h"
#include "stockroom/stocktaking/stocktaking_widgets.h"

using namespace stockroom;

// Shows the documents of one kind that await approval and approves the selected one. Each new
// opening runs FormShow, which fixes the kind from the shared data module and loads the list
// through refreshList. From then on the current row of the list decides both the large number
// above the grid and the document ToolButton1Click approves. kind_ picks the SQL, the number's
// column and the captions, so it has to be set before the list is read.
TFrmexam::TFrmexam(TDataFrm& data, QWidget* parent) : QDialog(parent), data_(data) {
    setObjectName("Frmexam");
    resize(900, 520);

    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    ToolButton1 = ui::namedToolButton(bar, "ToolButton1", QStringLiteral("审批"));
    ToolButton2 = ui::namedToolButton(bar, "ToolButton2", QStringLiteral("打印"));
    ToolButton3 = ui::namedToolButton(bar, "ToolButton3", QStringLiteral(" 退出 "));

    DBText1 = new QLabel(this);
    DBText1->setObjectName("DBText1");
    QFont big = DBText1->font();
    big.setPointSize(18);
    big.setBold(true);
    DBText1->setFont(big);
    Edit1 = mw::edit(this, "Edit1");
    Edit1->setReadOnly(true);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName("DateTimePicker1");
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    auto* head = new QHBoxLayout;
    head->addWidget(DBText1, 1);
    head->addWidget(mw::label(this, QStringLiteral("审 批 人："), Edit1));
    head->addWidget(Edit1);
    head->addWidget(mw::label(this, QStringLiteral("审批日期："), DateTimePicker1));
    head->addWidget(DateTimePicker1);

    exam_ = new db::DataSet(data_.ADOConnection1(), QStringLiteral("exam_ado"), this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    ui::bindGrid(DBGrid1, exam_);
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { gridline-color: aqua; }"));
    // The row passed by the signal is ignored, because showNumber asks the data set for its
    // current row itself.
    connect(exam_, &db::DataSet::currentRowChanged, this, [this](int) { showNumber(); });
    Panel4 = new QLabel(this);
    Panel4->setObjectName("Panel4");

    auto* v = new QVBoxLayout(this);
    v->addWidget(bar);
    v->addLayout(head);
    v->addWidget(DBGrid1, 1);
    v->addWidget(Panel4);

    connect(ToolButton1, &QToolButton::clicked, this, &TFrmexam::ToolButton1Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TFrmexam::ToolButton3Click);
}

void TFrmexam::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Without this check every restore would run FormShow again and lose the chosen date and row.
    if (opening_.opens())
        FormShow();
}

void TFrmexam::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    opening_.closes(e);
}

void TFrmexam::FormShow() {
    // Any value but 7 means purchase orders: a curkind of 3 gives 1. The copy keeps the window on
    // its kind even if curkind changes while it is open.
    kind_ = data_.curkind == 7 ? 7 : 1;
    // Titled as the command that opened it, for the kind it approves.
    setWindowTitle(kind_ == 7 ? QStringLiteral("预报损单审批/出库") : QStringLiteral("采购单审批"));
    Edit1->setText(data_.curuser);
    // Each showing starts at today: a date kept from an earlier day would be stale.
    DateTimePicker1->setDate(platform::clock().today());
    refreshList();
}

void TFrmexam::refreshList() {
    ToolButton1->setText(kind_ == 7 ? QStringLiteral("报损") : QStringLiteral("审批"));
    try {
        // A failed read is reported here and goes no further, so the count and the number are
        // still brought in line with what the list holds.
        exam_->reopen(examListSql(kind_));
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
    showListCount();
}

void TFrmexam::showListCount() {
    Panel4->setText(QStringLiteral("【 当前共有：") + QString::number(exam_->rowCount()) +
                    QStringLiteral("条未审批的单据！ 】"));
    // A reload can put another document on the same row, so the number is set here too and not
    // left to the row signal alone.
    showNumber();
}

void TFrmexam::showNumber() {
    // A negative row means no selection; the number is blanked so that the last one does not
    // linger.
    DBText1->setText(exam_->currentRow() >= 0 ? exam_->text(examNumberTitle(kind_)) : QString());
}

void TFrmexam::ToolButton1Click() {
    if (exam_->isEmpty() || exam_->currentRow() < 0)
        return;
    // Copied before the approval, since the later reload replaces the rows and the message still
    // needs this number.
    const QString number = exam_->text(examNumberTitle(kind_));
    try {
        // The columns are read by their titles, so examListSql must deliver them under these
        // names; 仓管员 is read for damage reports only.
        approveDocument(data_.ADOConnection1(), kind_, number, exam_->text("经办人"), Edit1->text(),
                        kind_ == 7 ? exam_->text("仓管员") : QString(), data_.curuser,
                        DateTimePicker1->date());
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        return;
    }
    // The approval stands: a list that cannot be read now is told as following it.
    ui::AfterSave after(QStringLiteral("单据 %1 的审批").arg(number.trimmed()), this);
    // Calls reopen directly, because refreshList would catch the DbError itself and AfterSave
    // would never learn of it.
    after.run(QStringLiteral("刷新列表"), [this] { exam_->reopen(examListSql(kind_)); });
    showListCount(); // of the list as it shows now
}

void TFrmexam::ToolButton3Click() {
    close();
}
