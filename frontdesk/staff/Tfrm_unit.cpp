// Window "计量单位设置": the units of measure.
#include "frontdesk/staff/Tfrm_unit.h"

#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/grid.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/staff/staff_widgets.h"

using namespace staff;

// Keeps the list of units of measure, each of which is just a name. The grid shows the shared
// ADOQ_unit set, which FormShow opens at the first showing; SpeedButton1Click adds the typed name
// as a row and sb_scClick hands the set to the shared delete helper. The set belongs to the
// session's data module, so it stays open after the window closes.
Tfrm_unit::Tfrm_unit(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_unit");
    setWindowTitle(QStringLiteral("计量单位设置"));
    auto* bar = new QHBoxLayout;
    sb_sc = ui::namedButton(this, "sb_sc", QStringLiteral("删除"));
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("新增"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("关闭"));
    bar->addWidget(sb_sc);
    bar->addWidget(SpeedButton1);
    bar->addWidget(SpeedButton2);
    bar->addStretch();

    db_unit = new QTableView(this);
    db_unit->setObjectName("db_unit");
    ui::bindGrid(db_unit, session_.dm->ADOQ_unit, {{"unitname", QStringLiteral("单位名称")}});

    p_unit = new QWidget(this);
    p_unit->setObjectName("p_unit");
    auto* h = new QHBoxLayout(p_unit);
    h->addWidget(makeLabel(p_unit, QStringLiteral("单位名称：")));
    // Named like the data set's column, since SpeedButton1Click passes the panel and not the text.
    unitname = makeEdit(p_unit, "unitname");
    h->addWidget(unitname);

    auto* v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addWidget(db_unit, 1);
    v->addWidget(p_unit);

    connect(sb_sc, &QPushButton::clicked, this, &Tfrm_unit::sb_scClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_unit::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_unit::SpeedButton2Click);
}

void Tfrm_unit::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // FormShow runs at the first showing and not when a hidden window is shown again.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void Tfrm_unit::FormShow() {
    // If the opening fails, the window still comes up, and SpeedButton1Click tries again before it
    // adds.
    if (!session_.dm->ADOQ_unit->isOpen())
        session_.dm->ADOQ_unit->tryOpen();
}

void Tfrm_unit::sb_scClick() {
    frontdesk::confirmdelete(session_.dm->ADOQ_unit, this);
}

void Tfrm_unit::SpeedButton1Click() {
    // A name made of blanks alone counts as empty and is refused.
    if (unitname->text().trimmed().isEmpty()) {
        frontdesk::emptyinfo(this);
        return;
    }
    if (!session_.dm->ADOQ_unit->isOpen() && !session_.dm->ADOQ_unit->tryOpen())
        return;
    frontdesk::appendfromcontrols(session_.dm->ADOQ_unit, p_unit, db_unit, this);
    frontdesk::clearinputs(p_unit);
    // The focus returns to the emptied box, so several units can be typed one after another.
    unitname->setFocus();
}

void Tfrm_unit::SpeedButton2Click() {
    close();
}
