// Windows "报警设置" (the two alarm levels), "手牌设置" (hand tags) and "请假信息查询" (the leave
// query).
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;
namespace club_ui {
class RowList;
}

class TBaoJing_F : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit TBaoJing_F(frontdesk::Session& session, QWidget* parent = nullptr);
    QLineEdit *Edit1, *Edit2;       // 一级报警天数, 二级报警天数
    QPushButton *BitBtn1, *BitBtn2; // 确定, 关闭
public Q_SLOTS:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* e) override;
};

class Tsp_frm : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tsp_frm(frontdesk::Session& session, QWidget* parent = nullptr);
    QTableWidget* DBGrid1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3; // 新增, 保存, 关闭
public Q_SLOTS:
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click(); // posts the row being edited

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    // Posts row r when it holds a tag number.
    void saveRow(int r);
};

// The leave query: leave dates in a range, by member number and name; it
// fills the leave list of the leave window that opened it.
class Tfrm_qjxxcx : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    Tfrm_qjxxcx(frontdesk::Session& session, club_ui::RowList* target, QWidget* parent = nullptr);
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QLineEdit *Edit1, *Edit2;       // 会员编号, 会员姓名
    QPushButton *BitBtn1, *BitBtn2; // 确 定, 关 闭
public Q_SLOTS:
    void BitBtn1Click();

private:
    club_ui::RowList* target_;
};
