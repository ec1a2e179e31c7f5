// Window "库存报警": the stock alarm's list window.
#include "stockroom/app/Twarning_frm.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/grid.h"

namespace stockroom {

// Shows a read-only list under a heading, with a button to close it. The constructor builds the
// window with an empty grid, and setList then ties the grid to a data set and writes the heading.
// At each showing the focus goes to the button.
Twarning_frm::Twarning_frm(QWidget* parent) : QDialog(parent) {
    setObjectName("warning_frm");
    setWindowTitle(QStringLiteral("库存报警"));
    resize(340, 510);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Button1 = new QPushButton(QStringLiteral("关闭"), this);
    Button1->setObjectName("Button1");
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    auto* top = new QHBoxLayout;
    top->addWidget(Label1, 1);
    top->addWidget(Button1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(DBGrid1, 1);

    connect(Button1, &QPushButton::clicked, this, &Twarning_frm::Button1Click);
}

void Twarning_frm::setList(db::DataSet* ds, const QString& heading) {
    ui::bindGrid(DBGrid1, ds);
    // The heading replaces the general title 库存报警 from the constructor, so one window class serves
    // lists with different headings.
    setWindowTitle(heading);
    Label1->setText(heading);
}

void Twarning_frm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void Twarning_frm::FormShow() {
    // With the focus here the list can be closed from the keyboard at once.
    Button1->setFocus();
}

void Twarning_frm::Button1Click() {
    close();
}

} // namespace stockroom
