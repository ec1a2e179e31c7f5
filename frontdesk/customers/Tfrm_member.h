// Window "会员信息维护": the member window.
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace customers {
class EnterChain;
}

// The member window "会员信息维护": members are added, changed, deleted,
// listed and given a photo. The list is the shared member data set.
class Tfrm_member : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_member(frontdesk::Session& session, QWidget* parent = nullptr);

    QFrame* P_panel = nullptr;
    QLineEdit *memno = nullptr, *memname = nullptr, *memcode = nullptr, *memage = nullptr;
    QLineEdit *peopleid = nullptr, *contel = nullptr, *address = nullptr, *mail = nullptr;
    QLineEdit *email = nullptr, *sg = nullptr, *weight = nullptr, *blood = nullptr;
    QLineEdit *workunit = nullptr, *workkind = nullptr, *photoplace = nullptr, *usemoney = nullptr;
    QComboBox *sex = nullptr, *ynmarry = nullptr, *rhhzby = nullptr, *zkl = nullptr, *rhf = nullptr;
    QDateEdit *birthday = nullptr, *comdate = nullptr, *enddate = nullptr;
    QLabel* Image1 = nullptr;
    QTableView* db_hysz = nullptr;
    QPushButton *sb_xz = nullptr, *sb_sx = nullptr, *sb_cx = nullptr, *sb_sc = nullptr;
    QPushButton *sb_xg = nullptr, *sb_qk = nullptr, *sb_tp = nullptr, *sb_gb = nullptr;

    bool photoShown() const { return photoShown_; }
    bool photoClickable() const { return photoClickable_; }
    // Reloads the how-learned list, keeping the field's text.
    void loadHowLearned();

public Q_SLOTS:
    void sb_xzClick(); // 新增
    void sb_sxClick(); // 刷新
    void sb_cxClick(); // 查询
    void sb_scClick(); // 删除
    void sb_xgClick(); // 修改
    void sb_qkClick(); // 清空
    void sb_tpClick(); // 图片
    void sb_gbClick(); // 关闭
    void Image1Click();
    void photoplaceClick();
    void db_hyszDblClick();
    void birthdayChange();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildUi();
    void hidePhoto();
    bool showPhoto(const QString& file);
    QVariantMap panelValues(bool trimNumbers) const;
    bool loading_ = false;
    bool photoShown_ = false;
    bool photoClickable_ = false;
    customers::EnterChain* enter_ = nullptr;
};
