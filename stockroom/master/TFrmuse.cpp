// Window "用户权限设置": the rights of both programs per employee.
#include "stockroom/master/TFrmuse.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/app/rights.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/share_class_ui.h"
#include "stockroom/master/master_widgets.h"
#include "stockroom/master/user_rights.h"

using namespace stockroom;

// Lets the user tick the rights of one employee at a time and writes them back as two sets of
// flags. The row selected in the grid drives everything: a row change or a click runs loadCurrent,
// which fills the boxes and notes the employee in loadedEmpid_. Saving and resetting the password
// work on that number and do nothing while it is empty. The boxes are held in two lists whose
// order matches the positions of the flags, so hidden boxes take part in loading and saving as
// well.
TFrmuse::TFrmuse(TDataFrm& data, QWidget* parent) : QDialog(parent), data_(data) {
    setObjectName("Frmuse");
    setWindowTitle(QStringLiteral("用户权限设置"));

    {
        // The data set is a child of the window and is deleted with it. Only its query is set
        // here; the rows are read in FormShow.
        ado_use = new db::DataSet(data_.ADOConnection1(), QStringLiteral("ado_use"), this);
        ado_use->setSql(rightsListSql());
    }
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    if (ado_use)
        ui::bindGrid(DBGrid1, ado_use,
                     {{"empid", QStringLiteral("工号")},
                      {"empname", QStringLiteral("用户名")},
                      {"qx", QStringLiteral("后库权限")},
                      {"qx1", QStringLiteral("前台权限")}});
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Ten employees in view on a screen 768 px high, under the boxes.
    ui::keepRowsInView(DBGrid1, 10);

    // Front-desk boxes; the hidden ones exist and keep what was loaded.
    auto* front = new QGroupBox(QStringLiteral("前台权限"), this);
    front->setObjectName("GroupBox1");
    auto* fg = new QGridLayout(front);
    int shown = 0;
    for (const FrontRightBox& b : frontRightBoxes()) {
        auto* c = new QCheckBox(QString::fromUtf8(b.label), front);
        c->setObjectName(QStringLiteral("qt%1").arg(b.number));
        // Appended before the test for shown, so that the list index stays equal to the position
        // in the table. loadCurrent and SpeedButton1Click address the boxes by that index, and
        // skipping a hidden one would shift all later rights.
        frontBoxes.append(c);
        if (!b.shown) {
            c->setVisible(false);
            continue;
        }
        // Counts only the boxes in view, so hidden ones leave no gaps. With six to a row the
        // seventh shown box (shown = 6) lands in row 1, column 0.
        fg->addWidget(c, shown / 6, shown % 6);
        ++shown;
    }

    // Back-store strip: the shown boxes in four rows of ten.
    auto* stock = new QGroupBox(QStringLiteral("后库权限"), this);
    stock->setObjectName("GroupBox2");
    stock->setFixedHeight(120);
    auto* sg = new QGridLayout(stock);
    sg->setVerticalSpacing(2);
    shown = 0;
    for (const RightBox& b : rightBoxes()) {
        auto* c = new QCheckBox(QString::fromUtf8(b.label), stock);
        c->setObjectName(QStringLiteral("CheckBox%1").arg(b.number));
        stockBoxes.append(c);
        if (!b.shown) {
            c->setVisible(false);
            continue;
        }
        // The same placement with ten to a row: shown = 23 gives row 2, column 3.
        sg->addWidget(c, shown / 10, shown % 10);
        ++shown;
    }

    Edit1 = mw::edit(this, "Edit1");
    Edit1->setReadOnly(true);
    Edit1->setEchoMode(QLineEdit::Password);
    SpeedButton1 = mw::button(this, "SpeedButton1", QStringLiteral("保存"));
    SpeedButton2 = mw::button(this, "SpeedButton2", QStringLiteral("退出"));
    SpeedButton3 = mw::button(this, "SpeedButton3", QStringLiteral("重设密码"));
    // Both buttons are enabled only while an employee is loaded; loadCurrent switches them
    // together with loadedEmpid_.
    SpeedButton1->setEnabled(false);
    SpeedButton3->setEnabled(false);
    auto* bar = new QHBoxLayout;
    bar->addWidget(mw::label(this, QStringLiteral("初始密码："), Edit1));
    bar->addWidget(Edit1);
    bar->addStretch();
    bar->addWidget(SpeedButton3);
    bar->addWidget(SpeedButton1);
    bar->addWidget(SpeedButton2);

    auto* v = new QVBoxLayout(this);
    v->addWidget(DBGrid1, 1);
    v->addWidget(front);
    v->addWidget(stock);
    v->addLayout(bar);

    // Needed beside the row-change signal below: a click on the row that is already current loads
    // the stored rights again and drops ticks that were not saved.
    connect(DBGrid1, &QTableView::clicked, this, &TFrmuse::DBGrid1CellClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmuse::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmuse::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TFrmuse::SpeedButton3Click);
    // The boxes always hold the current employee's rights.
    if (ado_use)
        connect(ado_use, &db::DataSet::currentRowChanged, this, [this] { loadCurrent(); });
}

void TFrmuse::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (opening_.opens())
        FormShow();
}

void TFrmuse::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (opening_.closes(e))
        FormClose();
}

void TFrmuse::FormShow() {
    centreOnMainWindow(this);
    // The reset password is never shown: the field tells only that one is set.
    Edit1->setText(QStringLiteral("******"));
    for (QCheckBox* c : std::as_const(frontBoxes))
        c->setChecked(false);
    // Cleared before the list is opened. If tryOpen fails, no employee counts as loaded and both
    // buttons stay disabled.
    loadedEmpid_.clear();
    SpeedButton1->setEnabled(false);
    SpeedButton3->setEnabled(false);
    if (ado_use && ado_use->tryOpen())
        loadCurrent();
}

void TFrmuse::FormClose() {
    if (ado_use)
        ado_use->close();
    loadedEmpid_.clear();
    SpeedButton1->setEnabled(false);
    SpeedButton3->setEnabled(false);
}

void TFrmuse::DBGrid1CellClick() {
    loadCurrent();
}

// Copies the current row's rights into the boxes. Without a usable row it clears the employee and
// disables the buttons, but leaves the ticks alone; they cannot be saved in that state.
void TFrmuse::loadCurrent() {
    if (!ado_use || ado_use->isEmpty() || ado_use->currentRow() < 0) {
        loadedEmpid_.clear();
        SpeedButton1->setEnabled(false);
        SpeedButton3->setEnabled(false);
        return;
    }
    // Each text is turned into a fixed number of flags, one per box. The loops rely on both box
    // lists having at least that many entries.
    const auto stock = flagsFromText<kRightCount>(ado_use->value("qx").toString());
    const auto front = flagsFromText<kFrontRightCount>(ado_use->value("qx1").toString());
    for (int k = 0; k < kRightCount; ++k)
        stockBoxes[k]->setChecked(stock[size_t(k)]);
    for (int j = 0; j < kFrontRightCount; ++j)
        frontBoxes[j]->setChecked(front[size_t(j)]);
    loadedEmpid_ = ado_use->value("empid").toString();
    SpeedButton1->setEnabled(true);
    SpeedButton3->setEnabled(true);
}

void TFrmuse::SpeedButton1Click() {
    if (!ado_use || loadedEmpid_.isEmpty())
        return;
    // Hidden boxes are read too, so a right that is not on display goes back with the value it was
    // loaded with.
    StockFlags stock{};
    FrontFlags front{};
    for (int k = 0; k < kRightCount; ++k)
        stock[size_t(k)] = stockBoxes[k]->isChecked();
    for (int j = 0; j < kFrontRightCount; ++j)
        front[size_t(j)] = frontBoxes[j]->isChecked();
    // Works on a copy, because the refresh can change the current row, and loadCurrent then
    // overwrites loadedEmpid_. The copy also serves to select the same employee again afterwards.
    const QString empid = loadedEmpid_;
    try {
        saveRights(ado_use->database(), empid, stock, front);
        ado_use->refresh();
        ado_use->locate("empid", empid);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        return;
    }
    showmsg(1, QStringLiteral("设置成功，重新登录后有效！"));
}

void TFrmuse::SpeedButton2Click() {
    close();
}

void TFrmuse::SpeedButton3Click() {
    if (!ado_use || loadedEmpid_.isEmpty())
        return;
    const QString empid = loadedEmpid_;
    // The name is read from the current row; it matches loadedEmpid_ because the boxes follow that
    // row.
    const QString name = ado_use->value("empname").toString().trimmed();
    if (!ui::Messages::askYes(
            kShowmsgTitle, QStringLiteral("确定要重设【") + name + QStringLiteral("】的密码吗？"),
            this))
        return;
    // Fetched once, so the password that is stored and the one in the closing message are the
    // same. That message appears only after the write succeeded.
    const QString password = resetPassword();
    try {
        resetEmployeePassword(ado_use->database(), empid, password);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
        return;
    }
    showmsg(1, QStringLiteral("【") + name + QStringLiteral("】的密码已重设为：") + password);
}
