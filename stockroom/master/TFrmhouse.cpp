// Window "仓库信息": the warehouses (tbl_houseware).
#include "stockroom/master/TFrmhouse.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "stockroom/app/TDataFrm.h"
#include "stockroom/master/master_lists.h"
#include "stockroom/master/master_widgets.h"
#include "stockroom/documents/share_class.h"
#include "stockroom/documents/share_class_ui.h"

using namespace stockroom;

// Builds the warehouse list with five entry fields and three buttons below it. The grid shows
// data_.ado_house, which belongs to the data module. FormShow does not open that data set, so it
// must already be open for rows to appear.
TFrmhouse::TFrmhouse(TDataFrm& data, QWidget* parent)
    : QDialog(parent), data_(data) {
    setObjectName("Frmhouse");
    setWindowTitle(QStringLiteral("仓库信息"));
    resize(700, 390);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    ui::bindGrid(DBGrid1, data_.ado_house,
                     {{"houseid", QStringLiteral("仓库编号")},
                      {"name", QStringLiteral("仓库名称")},
                      {"tposition", QStringLiteral("所在位置")},
                      {"people", QStringLiteral("负责人")},
                      {"nature", QStringLiteral("属性")}});
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    LabeledEdit1 = mw::edit(this, "LabeledEdit1");
    LabeledEdit2 = mw::edit(this, "LabeledEdit2");
    LabeledEdit3 = mw::edit(this, "LabeledEdit3");
    LabeledEdit4 = mw::edit(this, "LabeledEdit4");
    LabeledEdit5 = mw::edit(this, "LabeledEdit5");
    auto* fields = new QGridLayout;
    const QStringList labels = {QStringLiteral("仓库编号"), QStringLiteral("仓库名称"),
                                QStringLiteral("所处位置"), QStringLiteral("负 责 人"),
                                QStringLiteral("属    性")};
    // Runs parallel to labels and needs the same length and order. Index 2 puts the position label
    // at row 0, column 2 and LabeledEdit3 right below it.
    const QList<QLineEdit*> edits = {LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4,
                                     LabeledEdit5};
    for (int i = 0; i < edits.size(); ++i) {
        fields->addWidget(mw::label(this, labels[i], edits[i]), 0, i);
        fields->addWidget(edits[i], 1, i);
    }
    SpeedButton1 = mw::button(this, "SpeedButton1", QStringLiteral("添加"));
    SpeedButton2 = mw::button(this, "SpeedButton2", QStringLiteral("删除"));
    SpeedButton3 = mw::button(this, "SpeedButton3", QStringLiteral("退出"));
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(SpeedButton1);
    bar->addWidget(SpeedButton2);
    bar->addWidget(SpeedButton3);

    auto* v = new QVBoxLayout(this);
    v->addWidget(DBGrid1, 1);
    v->addLayout(fields);
    v->addLayout(bar);

    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmhouse::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmhouse::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TFrmhouse::SpeedButton3Click);
}

// Clears the fields only when the guard reports a new opening, so a half-typed warehouse survives
// other shows.
void TFrmhouse::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (opening_.opens())
        FormShow();
}

// The data set is closed only when the guard takes this hide for a real closing. Otherwise the
// grid would come back empty, since FormShow does not reopen it.
void TFrmhouse::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (opening_.closes(e))
        FormClose();
}

void TFrmhouse::FormShow() {
    clearform(this);
    LabeledEdit1->setFocus();
}

void TFrmhouse::FormClose() {
    data_.ado_house->close();
}

void TFrmhouse::keyPressEvent(QKeyEvent* e) {
    if (mw::isEnter(e)) {
        // Enter in 属性 adds the warehouse; elsewhere it moves on as Tab.
        if (focusWidget() == LabeledEdit5)
            LabeledEdit5KeyPress();
        else
            focusNextChild();
        // Stops here because QDialog would answer Enter by pressing its default button.
        return;
    }
    QDialog::keyPressEvent(e);
}

// Goes through the button, so Enter takes the same path as a mouse click and does nothing while
// the button is disabled.
void TFrmhouse::LabeledEdit5KeyPress() {
    SpeedButton1->click();
}

// Adds a warehouse from the five fields. On any result but Added the list stays untouched; a
// duplicate is also reported. The entries remain in the fields in each case.
void TFrmhouse::SpeedButton1Click() {
    try {
        const AddResult r =
            addWarehouse(data_.ADOConnection1(), LabeledEdit1->text(), LabeledEdit2->text(),
                         LabeledEdit3->text(), LabeledEdit4->text(), LabeledEdit5->text());
        if (r == AddResult::Exists)
            showmsg(1, QStringLiteral("记录已经存在，不能重复添加！"));
        if (r != AddResult::Added)
            return;
        // The refresh has to come first, as the new row is not in the loaded rows yet and locate
        // could not find it.
        data_.ado_house->refresh();
        data_.ado_house->locate("houseid", LabeledEdit1->text().trimmed());
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

// Deletes the current warehouse once the question is answered with 1. The message shows the name,
// but the row is deleted by its houseid.
void TFrmhouse::SpeedButton2Click() {
    db::DataSet* ds = data_.ado_house;
    if (ds->isEmpty() || ds->currentRow() < 0)
        return;
    if (showmsg(4, ds->text("name")) != 1)
        return;
    try {
        deleteWarehouse(data_.ADOConnection1(), ds->value("houseid").toString());
        // Noted before the refresh, which can move the current row. With row 2 of 5 deleted, the
        // former row 3 is then selected.
        const int row = ds->currentRow();
        ds->refresh();
        ds->setCurrentRow(row);
    } catch (const db::DbError& e) {
        ui::showDbError(e, this);
    }
}

// Closing hides the window, so the data set is closed through hideEvent and FormClose, not here.
void TFrmhouse::SpeedButton3Click() {
    close();
}
