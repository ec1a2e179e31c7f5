// Window "转卡" (heading 会员卡转卡): moves an issued card to another kind, holder and balance,
// with a record kept.
#pragma once
#include <QDialog>

#include <optional>

#include "common/base/money.h"
#include "frontdesk/app/session.h"
#include "frontdesk/cards/card_services.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
namespace db {
class DataSet;
}

// The card transfer window "转卡": a card picked by its member's code gets
// another kind, optionally another holder picked from the members, and the
// balance as shown or edited. Created at start, shown modally.
class TZhuanKa_F : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit TZhuanKa_F(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *memcode, *memname, *cardid, *oldcardname, *surmoney, *newmemname;
    QComboBox* newcardname;
    QTableView* DBGrid1; // card pick
    QTableView* DBGrid2; // new holder pick
    QPushButton *sb_qk, *sb_qd, *sb_gb;
    db::DataSet* cards_;   // the cards of the typed member code
    db::DataSet* members_; // the members of the typed new holder's code

public Q_SLOTS:
    void FormShow();
    void sb_qkClick(); // 清空
    void sb_qdClick(); // 确定
    void sb_gbClick(); // 关闭

protected:
    void showEvent(QShowEvent* e) override;

private:
    void forgetCard();
    // Fills the card's fields from its row (the pick list's, or the card as
    // it stands after another till moved it) and keeps them as shown.
    void showCard(const QVariantMap& card);
    std::optional<Money> pickedBalance_;
    cards::TransferHolder shownHolder_;
    std::optional<cards::TransferHolder> pickedHolder_;
};
