// Window "部门信息设置": the departments.
#include "frontdesk/staff/Tfrm_section.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

#include "common/db/dataset.h"
#include "common/ui/db_error.h"
#include "common/ui/grid.h"
#include "common/ui/messages.h"
#include "frontdesk/app/Tdm.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/staff/key_filters_ui.h"
#include "frontdesk/staff/staff_widgets.h"

using namespace staff;

// Keeps the list of departments: rows are added from the panel p_section, switched between valid
// and not valid, or deleted. Grid and buttons share one dataset, ADOQ_section of the session's
// data module, so changes are made through it and not by separate statements here. The first show
// opens it if needed, and adding tries again if that failed. Enabling, disabling and deleting go
// to shared helpers that get the dataset, not the fields of the panel.
Tfrm_section::Tfrm_section(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_section");
    setWindowTitle(QStringLiteral("部门信息设置"));
    auto* bar = new QHBoxLayout;
    SpeedButton5 = ui::namedButton(this, "SpeedButton5", QStringLiteral("新增"));
    SpeedButton6 = ui::namedButton(this, "SpeedButton6", QStringLiteral("刷新"));
    SpeedButton8 = ui::namedButton(this, "SpeedButton8", QStringLiteral("启用"));
    SpeedButton9 = ui::namedButton(this, "SpeedButton9", QStringLiteral("停用"));
    SpeedButton3 = ui::namedButton(this, "SpeedButton3", QStringLiteral("删除"));
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", QStringLiteral("关闭"));
    for (QPushButton* b :
         {SpeedButton5, SpeedButton6, SpeedButton8, SpeedButton9, SpeedButton3, SpeedButton1})
        bar->addWidget(b);
    bar->addStretch();

    db_section = new QTableView(this);
    db_section->setObjectName("db_section");
    ui::bindGrid(db_section, session_.dm->ADOQ_section,
                 {{"secid", QStringLiteral("部门编号")},
                  {"name", QStringLiteral("部门名称")},
                  {"secper", QStringLiteral("负 责 人")},
                  {"mph", QStringLiteral("门 牌 号")},
                  {"sectel", QStringLiteral("电    话")},
                  {"ynvolid", QStringLiteral("是否有效")}});

    p_section = new QWidget(this);
    p_section->setObjectName("p_section");
    auto* g = new QGridLayout(p_section);
    // The editors carry the same object names as the grid's columns and are children of p_section,
    // the panel that is passed whole to the helpers for appending and clearing. Keep both when
    // adding a field.
    secid = makeEdit(p_section, "secid");
    name = makeEdit(p_section, "name");
    secper = makeEdit(p_section, "secper");
    mph = makeEdit(p_section, "mph");
    sectel = makeEdit(p_section, "sectel");
    ynvolid = makeCombo(p_section, "ynvolid", {QStringLiteral("是"), QStringLiteral("否")}, false);
    ynvolid->setCurrentText(QStringLiteral("是"));
    const QList<QPair<QString, QWidget*>> rows = {
        {QStringLiteral("部门编号："), secid},  {QStringLiteral("部门名称："), name},
        {QStringLiteral("负 责 人："), secper}, {QStringLiteral("门 牌 号："), mph},
        {QStringLiteral("电    话："), sectel}, {QStringLiteral("是否有效"), ynvolid}};
    // Places three label and editor pairs in each grid row. Entry 4, the telephone, gets row 4 / 3
    // = 1 and columns (4 % 3) * 2 = 2 for its label and 3 for its editor.
    for (int i = 0; i < rows.size(); ++i) {
        g->addWidget(makeLabel(p_section, rows[i].first), i / 3, (i % 3) * 2);
        g->addWidget(rows[i].second, i / 3, (i % 3) * 2 + 1);
    }

    auto* v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addWidget(db_section, 1);
    v->addWidget(p_section);

    connect(SpeedButton5, &QPushButton::clicked, this, &Tfrm_section::SpeedButton5Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &Tfrm_section::SpeedButton6Click);
    connect(SpeedButton8, &QPushButton::clicked, this, &Tfrm_section::SpeedButton8Click);
    connect(SpeedButton9, &QPushButton::clicked, this, &Tfrm_section::SpeedButton9Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &Tfrm_section::SpeedButton3Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_section::SpeedButton1Click);
    EnterAsTab::install(this);
}

// Loads on the first show only; showing the window again after hiding it keeps the rows as they
// are.
void Tfrm_section::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

// An open dataset is left untouched, so rows loaded elsewhere in the program are shown as they
// stand until a refresh.
void Tfrm_section::FormShow() {
    if (!session_.dm->ADOQ_section->isOpen())
        session_.dm->ADOQ_section->tryOpen();
}

void Tfrm_section::SpeedButton5Click() {
    // Number and name are required, and spaces alone count as empty. The other fields may stay
    // blank.
    if (secid->text().trimmed().isEmpty() || name->text().trimmed().isEmpty()) {
        frontdesk::emptyinfo(this);
        return;
    }
    // The dataset is still closed if its opening at the first show failed. One more attempt is
    // made here; if that fails too, the method returns before the clearing, so the entries are
    // kept.
    if (!session_.dm->ADOQ_section->isOpen() && !session_.dm->ADOQ_section->tryOpen())
        return;
    frontdesk::appendfromcontrols(session_.dm->ADOQ_section, p_section, db_section, this);
    frontdesk::clearinputs(p_section);
    secid->setFocus();
    // Must come after clearinputs, which works on the whole panel and so on this box too; the next
    // department then starts as valid again.
    ynvolid->setCurrentText(QStringLiteral("是"));
}

void Tfrm_section::SpeedButton6Click() {
    // Sets the whole statement anew, so a refresh does not depend on what the dataset last ran.
    session_.dm->ADOQ_section->setSql(QStringLiteral("SELECT * FROM tbl_section ORDER BY secid"));
    session_.dm->ADOQ_section->tryOpen();
}

// Shares confirmvalid with SpeedButton9Click; the question and the flag are all that differ, true
// here for enabling and false there for disabling. Change them together, or the operator would
// confirm the opposite of what is done.
void Tfrm_section::SpeedButton8Click() {
    frontdesk::confirmvalid(session_.dm->ADOQ_section, frontdesk::kTitleMgmtInfo,
                           QStringLiteral("您确实要启用此部门吗?"), true, this);
}

void Tfrm_section::SpeedButton9Click() {
    frontdesk::confirmvalid(session_.dm->ADOQ_section, frontdesk::kTitleMgmtInfo,
                           QStringLiteral("您确实要停用此部门吗?"), false, this);
}

// Takes the department from the dataset, not from secid in the panel, which may hold a half-typed
// new entry.
void Tfrm_section::SpeedButton3Click() {
    frontdesk::confirmdelete(session_.dm->ADOQ_section, this);
}

void Tfrm_section::SpeedButton1Click() {
    close();
}
