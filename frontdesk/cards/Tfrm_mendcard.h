// Window "会员卡补发": the card reissue window, which gives a checked card a new number with its
// balance and history.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"
#include "frontdesk/cards/card_rules.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QTableView;

// The card reissue window "会员卡补发": a card taken from the list of issued
// cards, its password confirmed, and the card moved to a new number with its
// bill lines and recharges.
class Tfrm_mendcard : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_mendcard(frontdesk::Session& session, QWidget* parent = nullptr);

    QFrame* p_mendcard = nullptr;
    QLineEdit *memno, *memname, *cardid, *cardname, *password, *mendid;
    QTableView* DBGrid1; // issued cards
    QPushButton *sb_bf, *sb_sx, *sb_cx, *sb_gb;

    bool cardChecked() const { return check_.accepted(); }

public Q_SLOTS:
    void DBGrid1CellClick(); // takes the current card
    void passwordEnter();    // the password check
    void sb_bfClick();       // 补发
    void sb_sxClick();       // 刷新
    void sb_cxClick();       // 查询
    void sb_gbClick();       // 关闭

private:
    void forgetCheck();
    void clearFields();
    cards::CardCheck check_;
};
