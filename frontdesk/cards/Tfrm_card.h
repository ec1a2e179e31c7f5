// Window "会员卡设置": the card-kind window.
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTableView;

namespace customers {
class EnterChain;
} // namespace customers
namespace ui {
class NumberKeys;
} // namespace ui

// The card-kind window "会员卡设置": card kinds with their sale and recharge
// commissions; kinds are stopped, enabled, and deleted while no card uses them.
class Tfrm_card : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_card(frontdesk::Session& session, QWidget* parent = nullptr);

    QFrame* p_card = nullptr;
    QComboBox *cardkind = nullptr, *discount = nullptr, *mrzk = nullptr, *ynvolid = nullptr;
    QLineEdit *cardname = nullptr, *cardmoney = nullptr, *limup = nullptr, *limdown = nullptr;
    QLineEdit *salecard = nullptr, *fillcard = nullptr;
    QTableView* db_card = nullptr;
    QPushButton *sb_xz = nullptr, *sb_sx = nullptr, *sb_ty = nullptr, *sb_qy = nullptr;
    QPushButton *sb_sc = nullptr, *sb_gb = nullptr;

public Q_SLOTS:
    void sb_xzClick(); // 新增
    void sb_sxClick(); // 刷新
    void sb_tyClick(); // 停用
    void sb_qyClick(); // 启用
    void sb_scClick(); // 删除
    void sb_gbClick(); // 关闭
    void cardkindChange();

private:
    void build();
    customers::EnterChain* enter_ = nullptr;
    ui::NumberKeys* numbers_ = nullptr;
};
