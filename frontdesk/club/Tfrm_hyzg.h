// Window "会员租柜": rents a free locker to a member's card and cancels rentals.
#pragma once
#include <QDialog>

#include <memory>

#include "frontdesk/app/session.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
namespace club_ui {
class RowList;
struct MemberPart;
} // namespace club_ui

class Tfrm_hyzg : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_hyzg(frontdesk::Session& session, QWidget* parent = nullptr);
    ~Tfrm_hyzg() override;

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4; // code, card, number, name
    QLineEdit *Edit5, *Edit6, *Edit7, *Edit8,
        *Edit9;                                   // type code, locker, type, rent, months (typed)
    QDateEdit *DateTimePicker1, *DateTimePicker2; // 租柜日期, 还柜日期
    QComboBox* ComboBox1;                         // 是否赠送
    club_ui::RowList *DBGrid1, *DBGrid2, *DBGrid3, *DBGrid4; // cards, pick list, rentals, free
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4; // 新 增, 关 闭, 取消租用, 储物柜查询

public Q_SLOTS:
    void FormShow();
    void Edit1Change();
    void Edit1KeyPress();
    void DBGrid1DblClick(); // takes the highlighted card
    void DBGrid2DblClick(); // takes the highlighted locker
    void Edit2Change();
    void Edit5Change();
    void Edit5KeyPress();
    void DateTimePicker1Change(); // 还柜日期 follows the rental date and the months
    void BitBtn1Click();
    void BitBtn3Click();

private:
    void reload();
    void dropPick(); // the member of a card no longer picked
    std::unique_ptr<club_ui::MemberPart> member_;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
