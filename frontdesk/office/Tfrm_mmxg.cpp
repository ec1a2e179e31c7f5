// Window "密码修改": an employee in service changes his own password of both programs.
#include "frontdesk/office/Tfrm_mmxg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/ui/db_error.h"
#include "common/ui/messages.h"
#include "frontdesk/app/titles.h"
#include "frontdesk/office/office_widgets.h"
#include "frontdesk/office/passwords.h"

using frontdesk::office::Change;

// Collects an employee number, the old password and the new one twice, and passes all four to
// changePassword, which alone decides the outcome. The connections lead the focus down the fields
// in that order, and Enter in the last one runs the same slot as the button. The Change value that
// comes back selects both the message and the field that gets the focus. A database failure takes
// a separate road, as an exception shown by showDbError.
Tfrm_mmxg::Tfrm_mmxg(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_mmxg");
    setWindowTitle(QStringLiteral("密码修改"));
    auto* form = new QFormLayout;
    edt_yhm = office_ui::row(form, this, "edt_yhm", QStringLiteral("用 户 名："));
    edt_jmm = office_ui::row(form, this, "edt_jmm", QStringLiteral("旧 密 码："), true);
    edt_xmm = office_ui::row(form, this, "edt_xmm", QStringLiteral("新 密 码："), true);
    edt_mmqr = office_ui::row(form, this, "edt_mmqr", QStringLiteral("密码确认："), true);
    sb_qd = ui::namedButton(this, "sb_qd", QStringLiteral("确 定"));
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", QStringLiteral("退 出"));
    office_ui::fieldsAndButtons(this, form, {sb_qd, SpeedButton2});
    connect(sb_qd, &QPushButton::clicked, this, &Tfrm_mmxg::sb_qdClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_mmxg::SpeedButton2Click);
    connect(edt_yhm, &QLineEdit::returnPressed, edt_jmm, qOverload<>(&QWidget::setFocus));
    connect(edt_jmm, &QLineEdit::returnPressed, edt_xmm, qOverload<>(&QWidget::setFocus));
    connect(edt_xmm, &QLineEdit::returnPressed, edt_mmqr, qOverload<>(&QWidget::setFocus));
    connect(edt_mmqr, &QLineEdit::returnPressed, this, &Tfrm_mmxg::sb_qdClick);
}

void Tfrm_mmxg::sb_qdClick() {
    Change c;
    try {
        // The texts go in exactly as typed, with no check here. A refusal comes back as a value,
        // so only real failures reach the catch.
        c = frontdesk::office::changePassword(session_.db(), edt_yhm->text(), edt_jmm->text(),
                                              edt_xmm->text(), edt_mmqr->text());
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    if (c != Change::Changed) {
        ui::Messages::error(frontdesk::kTitleInfoSystem, frontdesk::office::changeMessage(c), this);
        // NoSuchUser leads to edt_yhm and WrongOld to edt_jmm. The last branch takes the remaining
        // refusals, so a value added to Change would also land on edt_xmm.
        QLineEdit* focus = c == Change::NoSuchUser ? edt_yhm
                           : c == Change::WrongOld ? edt_jmm
                                                   : edt_xmm;
        focus->setFocus();
        return;
    }
    // Reached only after Changed: a refusal or failure leaves what was typed in place. The window
    // stays open for another employee.
    for (QLineEdit* e : {edt_yhm, edt_jmm, edt_xmm, edt_mmqr})
        e->clear();
    edt_yhm->setFocus();
}

void Tfrm_mmxg::SpeedButton2Click() {
    close();
}
