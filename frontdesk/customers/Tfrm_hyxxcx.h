// Window "会员信息查询": the member query.
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class Tfrm_member;

// The member query "会员信息查询": filters the shared member list, and
// copies a registered guest into the member window as a new member's start.
class Tfrm_hyxxcx : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_hyxxcx(frontdesk::Session& session, Tfrm_member* member, QWidget* parent = nullptr);

    QDateEdit *DateTimePicker1 = nullptr, *DateTimePicker2 = nullptr;
    QLineEdit* Edit1 = nullptr;     // 会员编号
    QLineEdit* Edit2 = nullptr;     // 会员姓名
    QLineEdit* Edit3 = nullptr;     // 会员代号
    QLineEdit* Edit4 = nullptr;     // entrance fee, hidden
    QComboBox* ComboBox1 = nullptr; // 顾客类别
    QTableView* DBGrid1 = nullptr;  // the guests of the chosen kind
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr;

public Q_SLOTS:
    void SpeedButton1Click(); // 确定
    void SpeedButton2Click(); // 关闭
    void ComboBox1Change();
    void DBGrid1DblClick();

private:
    Tfrm_member* member_;
};
