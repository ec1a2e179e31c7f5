// Window "购买私教": records a member's purchase of private coaching sessions with one coach.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
namespace club_ui {
class RowList;
}

class TShiJiao_F : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit TShiJiao_F(frontdesk::Session& session, QWidget* parent = nullptr);

    // 会员代号, 会员姓名, 会员卡号, 会员卡名称, 私教编号, 教练姓名, 购买次数, 购买金额, 规定天数
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9;
    QDateEdit* DateTimePicker1;
    club_ui::RowList *DBGrid1, *DBGrid2, *DBGrid3;                // purchases, cards, coaches
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5; // 购买, 退购, 查询, 刷新, 关闭

public Q_SLOTS:
    void FormShow();
    void Edit1Change();
    void Edit1KeyPress();
    void Edit5Change();
    void Edit5KeyPress();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
