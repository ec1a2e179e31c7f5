// Window "系统挂起": the lock screen, until the operator or the administrator unlocks it.
#include "frontdesk/office/Tfrm_xtgq.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "common/ui/messages.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/office/office_widgets.h"
#include "frontdesk/office/passwords.h"

using frontdesk::office::Unlock;

// Holds the program behind a dialog until checkUnlock accepts a name and password. Only that
// answer sets unlocked_, which mayClose reads to permit closing and which unlocked() reports to
// the caller. Refusals and database errors leave the flag false, so the window stays.
Tfrm_xtgq::Tfrm_xtgq(frontdesk::Session& session, QWidget* parent)
    : ui::RuledDialog(parent), session_(session) {
    setObjectName("frm_xtgq");
    setWindowTitle(QStringLiteral("系统挂起"));
    // A frame without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* form = new QFormLayout;
    edt_yhm = office_ui::row(form, this, "edt_yhm", QStringLiteral("用 户 名："));
    edt_mm = office_ui::row(form, this, "edt_mm", QStringLiteral("密    码："), true);
    sb_qd = ui::namedButton(this, "sb_qd", QStringLiteral("确定"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("请空"));
    office_ui::fieldsAndButtons(this, form, {sb_qd, SpeedButton2});
    connect(sb_qd, &QPushButton::clicked, this, &Tfrm_xtgq::sb_qdClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_xtgq::SpeedButton2Click);
    connect(edt_yhm, &QLineEdit::returnPressed, edt_mm, qOverload<>(&QWidget::setFocus));
    connect(edt_mm, &QLineEdit::returnPressed, this, &Tfrm_xtgq::sb_qdClick);
}

void Tfrm_xtgq::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centres on the work area of the dialog's screen, or of the primary one. A 400 by 200 window
    // in a 1920 by 1040 area at the origin has centre (959, 519) and goes to (759, 419).
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    edt_yhm->setFocus();
}

void Tfrm_xtgq::sb_qdClick() {
    // Either field empty means no attempt: no message and no query.
    if (edt_yhm->text().isEmpty() || edt_mm->text().isEmpty())
        return;
    Unlock u;
    try {
        // The number of the logged-in operator goes along, so that the typed name can be compared
        // with it.
        u = frontdesk::office::checkUnlock(session_.db(), edt_yhm->text(), edt_mm->text(),
                                           session_.op.no);
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    // A wrong password puts the focus on edt_mm; the other refusals put it on edt_yhm.
    if (u != Unlock::Ok) {
        ui::Messages::error(frontdesk::kTitleInfoSystem, frontdesk::office::unlockMessage(u), this);
        (u == Unlock::WrongPassword ? edt_mm : edt_yhm)->setFocus();
        return;
    }
    // The flag must be set before accept(), because mayClose answers with it and would otherwise
    // still say no.
    unlocked_ = true;
    accept();
}

void Tfrm_xtgq::SpeedButton2Click() {
    edt_yhm->clear();
    edt_mm->clear();
    edt_yhm->setFocus();
}
