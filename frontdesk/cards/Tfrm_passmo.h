// Window "会员卡密码修改": sets a new password on an issued card.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QLineEdit;
class QPushButton;

// The card password window "会员卡密码修改": the operator sets a new
// password without the old one; it is stored as the hash of the trimmed text.
class Tfrm_passmo : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_passmo(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *cardid, *oldpassword, *newpassword, *mmqr;
    QPushButton *sb_qd, *sb_gb;

public Q_SLOTS:
    void sb_qdClick(); // 确 定
    void sb_gbClick(); // 关 闭
};
