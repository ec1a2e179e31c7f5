// Window "密码修改": an employee in service changes his own password of both programs.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QLineEdit;
class QPushButton;

// 密码修改: number, old password, new password twice; the new one is stored
// as its hash.
class Tfrm_mmxg : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_mmxg(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *edt_yhm, *edt_jmm, *edt_xmm, *edt_mmqr;
    QPushButton *sb_qd, *SpeedButton2;

public Q_SLOTS:
    void sb_qdClick();        // 确 定
    void SpeedButton2Click(); // 退 出
};
