// Window "充卡提成设置": the card-recharge commission rule of each card kind.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

// 充卡提成设置: what the employee credited with a recharge earns, by card
// kind; one rule in force per kind, deleted rules kept as "否".
class Tf_ccset : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tf_ccset(frontdesk::Session& session, QWidget* parent = nullptr);

    QPushButton *sb_sc, *SpeedButton2, *SpeedButton6, *SpeedButton3;
    QTableView* db_cctc;
    QWidget* p_cctc;
    QComboBox *cardname, *flag;
    QLineEdit* tnum;

public Q_SLOTS:
    void FormShow();
    void sb_scClick();        // 删除
    void SpeedButton2Click(); // 新增
    void SpeedButton6Click(); // 刷新
    void SpeedButton3Click(); // 关闭

protected:
    void showEvent(QShowEvent* e) override;

private:
    void loadRules(const QString& oneKind = {});
    bool shownOnce_ = false;
};
