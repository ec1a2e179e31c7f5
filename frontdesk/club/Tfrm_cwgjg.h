// Window "储物柜设置": adds and removes lockers with their price terms.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QComboBox;
class QLineEdit;
class QPushButton;
namespace club_ui {
class RowList;
}

class Tfrm_cwgjg : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_cwgjg(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5; // number, name, price, months, type code
    QComboBox* ComboBox1;                             // type
    club_ui::RowList* DBGrid1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4; // 新增, 删除, 关闭, 刷新

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn4Click();

protected:
    void showEvent(QShowEvent* e) override;
};
