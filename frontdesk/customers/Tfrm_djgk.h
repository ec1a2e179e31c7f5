// Window "咨询顾客": the guest register.
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>

#include "frontdesk/customers/guests.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace customers {
class EnterChain;
}

// The guest register: consultation guests ("咨询顾客") or trial guests
// ("尝试顾客"), by the main window's consultmode when the window is made.
class Tfrm_djgk : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_djgk(frontdesk::Session& session, QWidget* parent = nullptr);
    Tfrm_djgk(frontdesk::Session& session, guests::Mode mode, QWidget* parent);

    guests::Mode mode() const { return mode_; }

    QLabel* Label_title = nullptr;
    QLineEdit *bh = nullptr, *gkxm = nullptr, *nl = nullptr, *gzdw = nullptr, *lxdh = nullptr;
    QLineEdit *zy = nullptr, *ygid = nullptr, *mrsname = nullptr, *by = nullptr, *bz = nullptr;
    QComboBox *xb = nullptr, *hf = nullptr;
    QDateEdit* DateTimePicker1 = nullptr; // registration date (shown, not saved)
    QLabel *Label_gzdw = nullptr, *Label_lxdh = nullptr, *Label_bz = nullptr;
    QTableView* DBGrid1 = nullptr; // the guest list
    QTableView* DBGrid2 = nullptr; // employee pick
    QPushButton *sb_xz = nullptr, *sb_sx = nullptr, *sb_cx = nullptr, *sb_sc = nullptr;
    QPushButton *sb_qk = nullptr, *sb_gb = nullptr;

public Q_SLOTS:
    void sb_xzClick(); // 新增
    void sb_sxClick(); // 刷新
    void sb_cxClick(); // 查询
    void sb_scClick(); // 删除
    void sb_qkClick(); // 清空
    void sb_gbClick(); // 关闭
    void DBGrid1DblClick();
    void mrsnameChange();
    void takeEmployee();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void build();
    void proposeNumber();
    void emptyOtherFields();
    guests::Mode mode_;
    QString takenBh_; // the trial guest last taken from the list
    customers::EnterChain* enter_ = nullptr;
};
