// Window "会员积分查询": totals a card's spending from the bills and turns it into points.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QLineEdit;
class QPushButton;
namespace club_ui {
class RowList;
}

class TJiFen_F : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit TJiFen_F(frontdesk::Session& session, QWidget* parent = nullptr);

    // 会员编号, 会员姓名, 会员代号, 会员卡编号, 会员卡名称, 会员积分, 消费总额
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7;
    club_ui::RowList *DBGrid1, *DBGrid2, *DBGrid3;      // card pick list, bill lines, points
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4; // 查询, 刷新, 统计, 关闭

public Q_SLOTS:
    void FormShow();
    void Edit3Change();
    void Edit3KeyPress();
    void BitBtn1Click();
    void BitBtn3Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
