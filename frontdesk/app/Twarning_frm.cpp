// Window "提醒": the reminder popup.
#include "frontdesk/app/Twarning_frm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Lays out a heading above a read-only table that selects whole rows, with the close button at the
// bottom right. The label's text and the table's model are not set here; both widgets are public
// members, so they can be filled from outside.
Twarning_frm::Twarning_frm(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("warning_frm");
    setWindowTitle(QStringLiteral("提醒"));
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    suiDBGrid1 = new QTableView(this);
    suiDBGrid1->setObjectName("suiDBGrid1");
    suiDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    suiDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    suiDBGrid1->horizontalHeader()->setStretchLastSection(true);
    Button1 = new QPushButton(QStringLiteral("关闭"), this);
    Button1->setObjectName("Button1");
    connect(Button1, &QPushButton::clicked, this, &Twarning_frm::Button1Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    // Stretch 1 gives the table the extra height when the window grows.
    lay->addWidget(suiDBGrid1, 1);
    lay->addLayout(buttons);
    resize(480, 360);
}

void Twarning_frm::Button1Click() {
    close();
}

void Twarning_frm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Runs at every showing, so Enter or Space closes the popup at once.
    Button1->setFocus();
}
