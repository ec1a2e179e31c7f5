// Window "储物柜查询": lists lockers by number or state and prints the list "储物柜信息".
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace club_ui {
class RowList;
}

class Tfrm_cwgcx : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_cwgcx(frontdesk::Session& session, QWidget* parent = nullptr);

    QRadioButton *RadioButton1, *RadioButton2; // 编号查询：, 状态查询：
    QLineEdit* Edit1;
    QComboBox* ComboBox1;
    club_ui::RowList* DBGridPrn1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4; // 查 询, 关 闭, 打 印, 刷新

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn4Click();

protected:
    void showEvent(QShowEvent* e) override;
};

// Window "健身消费统计": the club consumption of a period, listed and totalled.
class QDateEdit;
class TJianTong_F : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit TJianTong_F(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4; // 会员代号, 货品代号, 货品数量, 货品总额
    club_ui::RowList* DBGrid1;
    QPushButton *BitBtn1, *BitBtn2; // 查询, 关闭

public Q_SLOTS:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* e) override;
};
