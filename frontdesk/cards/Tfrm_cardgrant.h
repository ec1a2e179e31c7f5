// Window "会员卡查询": the issued-card window.
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>

class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class QTableView;

// The issued-card window "会员卡查询": issued cards listed by filters, and
// single cards stopped or enabled.
class Tfrm_cardgrant : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_cardgrant(frontdesk::Session& session, QWidget* parent = nullptr);

    QFrame* p_mem = nullptr;  // filter panel
    QFrame* Panel3 = nullptr; // button row
    QLineEdit *memno = nullptr, *memname = nullptr, *memcode = nullptr, *cardid = nullptr;
    QLineEdit *sellnameno = nullptr, *sellname = nullptr;
    QDateEdit *DateTimePicker1 = nullptr, *DateTimePicker2 = nullptr;
    QComboBox* cardname = nullptr;
    QTableView* DBGrid1 = nullptr; // issued cards
    QTableView* DBGrid2 = nullptr; // member pick
    QTableView* DBGrid3 = nullptr; // employee pick
    QPushButton *sb_cx = nullptr, *sb_qk = nullptr, *sb_sx = nullptr, *sb_ty = nullptr;
    QPushButton *sb_qy = nullptr, *sb_gb = nullptr, *sb_sc = nullptr;
    QString operno, opername; // the operator, from the status bar

public Q_SLOTS:
    void sb_cxClick(); // 查询
    void sb_qkClick(); // 清空
    void sb_sxClick(); // 刷新
    void sb_tyClick(); // 停用
    void sb_qyClick(); // 启用
    void sb_gbClick(); // 关闭
    void memcodeChange();
    void takeMember();
    void sellnameChange();
    void takeEmployee();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void build();
};
