// Window "系统挂起": the lock screen, until the operator or the administrator unlocks it.
#pragma once
#include "common/ui/close_rule.h"
#include "frontdesk/app/session.h"

class QLineEdit;
class QPushButton;

// 系统挂起: covers the program; only the operator who logged in or
// "管理员" unlocks it. Its frame's close and Esc do nothing.
class Tfrm_xtgq : public ui::RuledDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_xtgq(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *edt_yhm, *edt_mm;
    QPushButton *sb_qd, *SpeedButton2;
    bool unlocked() const { return unlocked_; }

public Q_SLOTS:
    void sb_qdClick();        // 确定
    void SpeedButton2Click(); // 请空

protected:
    // Every road out stays locked until unlocked.
    bool mayClose() override { return unlocked_; }
    void showEvent(QShowEvent* e) override;

private:
    bool unlocked_ = false;
};
