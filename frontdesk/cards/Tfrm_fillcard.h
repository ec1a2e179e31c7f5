// Window "会员卡充值": the card recharge window, with its list, commission, delete and receipt.
#pragma once
#include <QDialog>

#include <optional>

#include "frontdesk/app/session.h"
#include "frontdesk/cards/card_rules.h"
#include "frontdesk/cards/card_services.h"
#include "frontdesk/cards/recharge_receipt.h"

class QDateTimeEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class QTableView;
namespace cards {
class PickList;
}

// The card recharge window "会员卡充值": a member's card checked by its
// password, the amount raised on it with the commission of the employee
// credited, the recharge listed, deleted and printed.
class Tfrm_fillcard : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_fillcard(frontdesk::Session& session, QWidget* parent = nullptr);

    QFrame* p_fillcard = nullptr;
    QLineEdit *memno, *memname, *memcode, *cardid, *password, *cardname, *getmoney, *fillmoney;
    QLineEdit *mrsname, *operno, *opername, *lsid, *cktcmoney;
    QDateTimeEdit* filldate;
    QTableView* db_fillcard; // recharges
    QTableView* DBGrid2;     // member pick
    QTableView* DBGrid3;     // employee pick
    QPushButton *sb_cz, *sb_sx, *sb_cx, *sb_dy, *sb_sc, *sb_gb;

    // The accepted check of the card in the fields, if any.
    bool cardChecked() const { return check_.accepted(); }

public Q_SLOTS:
    void passwordEnter(); // the card check
    void sb_czClick();    // 充值
    void sb_sxClick();    // 刷新
    void sb_cxClick();    // 查询
    void sb_dyClick();    // 打印
    void sb_scClick();    // 删除
    void sb_gbClick();    // 关闭

private:
    void build();
    void fillOperator();
    void forgetCheck();
    void showCommission();
    cards::RechargeReceipt receiptFromFields() const;
    // The receipt of the recharge selected in the list, if one is.
    std::optional<cards::RechargeReceipt> receiptOfSelected() const;

    cards::CardCheck check_;
    std::optional<cards::CommissionRule> rule_; // kept from the check to the next recharge
    QString pickedNo_, pickedName_;             // the employee last picked for mrsname
};
