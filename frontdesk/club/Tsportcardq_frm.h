// Window "健身卡查询": lists issued fitness cards and deletes one that has no money or history.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QComboBox;
class QLineEdit;
class QTimeEdit;
class QPushButton;
namespace club_ui {
class RowList;
}

class Tsportcardq_frm : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tsportcardq_frm(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5,
        *Edit6; // 会员代号, 编号, 姓名, 卡名称, 卡编号, 售卡人
    club_ui::RowList* DBGrid1;
    club_ui::RowList *DBGrid2, *DBGrid3; // the member and the seller pick lists
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5; // 关闭, 删除, 查询, 刷新, 清空

public Q_SLOTS:
    void Edit1Change();
    void Edit1KeyPress();
    void Edit6Change();
    void Edit6KeyPress();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

// Window "健身卡设置": the fitness card kinds, added or changed by number.
class Tcardsetupsport_frm : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tcardsetupsport_frm(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;                 // 编号, 卡代码, 次数, 价格
    QTimeEdit *DateTimePicker1, *DateTimePicker2;             // 有效时间 从, 到
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4; // 卡名称, 收费形式, 有效月份, 折扣
    club_ui::RowList* DBGrid1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5; // 清空, 删除, 保存, 退出, 刷新

public Q_SLOTS:
    void ComboBox2Change();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn5Click();

protected:
    void showEvent(QShowEvent* e) override;
};
