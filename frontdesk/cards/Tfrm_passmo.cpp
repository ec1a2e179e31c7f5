// Window "会员卡密码修改": sets a new password on an issued card.
#include "frontdesk/cards/Tfrm_passmo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "common/ui/db_error.h"
#include "common/ui/messages.h"
#include "common/ui/widgets.h"
#include "frontdesk/app/shell/shell.h"
#include "frontdesk/cards/card_services.h"

// Sets a new card password from a card number and the password typed twice. The window tests
// nothing itself: sb_qdClick passes the three texts to cards::setCardPassword and uses the verdict
// to choose the message and which fields to empty.
Tfrm_passmo::Tfrm_passmo(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("frm_passmo");
    setWindowTitle(QStringLiteral("会员卡密码修改"));
    auto* g = new QGridLayout(this);
    auto edit = [&](const char* name, const QString& label, int row) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        auto* l = new QLabel(label, this);
        g->addWidget(l, row, 0);
        g->addWidget(e, row, 1);
        // The label is returned too, so that the caption of the hidden old password can be hidden
        // with its field.
        return std::pair{e, l};
    };
    cardid = edit("cardid", QStringLiteral("卡 编 号："), 0).first;
    // The old password is checked by no control of this window: the
    // operator sets a new one without it.
    auto [old, oldLabel] = edit("oldpassword", QStringLiteral("旧 密 码："), 1);
    oldpassword = old;
    oldpassword->hide();
    oldLabel->hide();
    newpassword = edit("newpassword", QStringLiteral("新 密 码："), 2).first;
    mmqr = edit("mmqr", QStringLiteral("密码确认："), 3).first;
    for (QLineEdit* e : {oldpassword, newpassword, mmqr})
        e->setEchoMode(QLineEdit::Password);
    auto* bar = new QHBoxLayout;
    sb_qd = ui::namedButton(this, "sb_qd", QStringLiteral("确 定"));
    sb_gb = ui::namedButton(this, "sb_gb", QStringLiteral("关 闭"));
    bar->addWidget(sb_qd);
    bar->addWidget(sb_gb);
    g->addLayout(bar, 4, 0, 1, 2);
    connect(sb_qd, &QPushButton::clicked, this, &Tfrm_passmo::sb_qdClick);
    connect(sb_gb, &QPushButton::clicked, this, &Tfrm_passmo::sb_gbClick);
    // Enter moves on like Tab through the visible fields.
    for (QLineEdit* e : {cardid, newpassword, mmqr})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
}

// Success is shown only by the emptied fields and the focus back on the card number, ready for the
// next card. Refusals keep the card number; an exception leaves every field as typed.
void Tfrm_passmo::sb_qdClick() {
    cards::PasswordVerdict v;
    try {
        v = cards::setCardPassword(session_.db(), cardid->text(), newpassword->text(),
                                   mmqr->text());
    } catch (const std::exception& e) {
        ui::showDbError(e, this);
        return;
    }
    switch (v) {
    case cards::PasswordVerdict::Set:
        for (QLineEdit* e : {cardid, oldpassword, newpassword, mmqr})
            e->clear();
        cardid->setFocus();
        return;
    case cards::PasswordVerdict::Empty:
        ui::Messages::info(QString(), cards::passwordMessage(v), this);
        return;
    case cards::PasswordVerdict::Mismatch:
        // The typed passwords are masked, so the operator cannot see which one is mistyped and
        // both are entered again.
        newpassword->clear();
        mmqr->clear();
        break;
    default:
        break;
    }
    ui::Messages::error(frontdesk::kTitleInfoSystem, cards::passwordMessage(v), this);
}

void Tfrm_passmo::sb_gbClick() {
    close();
}
