// Window "密码": the card password prompt of the course visits.
#include "frontdesk/billing/TFrmsrmm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/security/password.h"
#include "common/ui/focus_selected.h"
#include "common/ui/messages.h"

// Asks for a card password and checks it against the hash in expectedpassword, which the caller
// sets before showing the window. Each showing starts as refused, and only a match in Button1Click
// sets passwordok and accepts; 关闭 rejects.
TFrmsrmm::TFrmsrmm(frontdesk::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("Frmsrmm");
    setWindowTitle(QStringLiteral("密码"));
    // The customized flags ask for a title bar without a close button, leaving 关闭 and Escape as
    // the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* lay = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("请输入密码:"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setEchoMode(QLineEdit::Password);
    row->addWidget(Edit1);
    lay->addLayout(row);
    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button1->setObjectName("Button1");
    // An auto-default button would also be pressed by Enter in the field, on top of the field's
    // own returnPressed, and the check would run twice.
    Button1->setAutoDefault(false);
    Button2 = new QPushButton(QStringLiteral("关闭"), this);
    Button2->setObjectName("Button2");
    Button2->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    lay->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TFrmsrmm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmsrmm::Button2Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFrmsrmm::Button1Click);
}

void TFrmsrmm::showEvent(QShowEvent* e) {
    // Clears the result of the showing before, so an earlier acceptance cannot count for the next
    // card.
    passwordok = 0;
    Edit1->clear();
    ui::focusSelected(Edit1);
    QDialog::showEvent(e);
}

void TFrmsrmm::keyPressEvent(QKeyEvent* e) {
    // Enter belongs to the field; Escape closes like "关闭".
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}

void TFrmsrmm::Button1Click() {
    const QString title = QStringLiteral("提示");
    if (Edit1->text().trimmed().isEmpty()) {
        ui::Messages::info(title, QStringLiteral("对不起，密码不能为空！"), this);
        ui::focusSelected(Edit1);
        return;
    }
    // Both sides are trimmed, so blanks around the typed password or the stored hash do not
    // matter.
    if (!security::verifyPassword(Edit1->text().trimmed(), expectedpassword.trimmed())) {
        ui::Messages::info(title, QStringLiteral("对不起，密码不正确！"), this);
        ui::focusSelected(Edit1);
        return;
    }
    // Set before accept, which ends the modal showing and lets the caller read it.
    passwordok = 1;
    accept();
}

void TFrmsrmm::Button2Click() {
    reject();
}
