// Window "退    卡": the card refund window, which copies a checked card into the refunds and stops
// it.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"
#include "frontdesk/cards/card_rules.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QTableView;

// The card refund window "退    卡" (heading "退卡信息"): after the card's
// password is confirmed, the card is copied into tbl_backcard and stopped.
class Tfrm_backcard : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_backcard(frontdesk::Session& session, QWidget* parent = nullptr);

    QFrame* p_backcard = nullptr;
    QLineEdit *memno, *memname, *cardid, *cardname, *password, *surmoney, *cardyj, *sellmoney;
    QLineEdit *operno, *opername;
    QTableView* db_backcard;
    QPushButton *sb_tk, *sb_sx, *sb_cx, *sb_sc, *sb_gb;

public Q_SLOTS:
    void passwordEnter(); // the card check
    void sb_tkClick();    // 退卡
    void sb_sxClick();    // 刷新
    void sb_cxClick();    // 查询
    void sb_scClick();    // 删除
    void sb_gbClick();    // 关闭

private:
    void refuse(cards::Verdict v);
    // Holds the accepted check and shows its card's figures.
    void showCard(const cards::CardCheck& accepted);
    cards::CardCheck check_;
};
