// Window "健身预交定金": takes a prospective member's deposit towards a card kind.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
namespace club_ui {
class RowList;
}

class Tearnest_frm : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tearnest_frm(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5; // 编号, 顾客姓名, 项目名称, 定金, 备注
    QDateEdit* DateTimePicker1;
    club_ui::RowList *DBGrid1, *DBGrid2; // the card kinds and the guests, shown by a click
    QPushButton *BitBtn1, *BitBtn2;      // 预交, 关闭

public Q_SLOTS:
    void FormShow();
    void Edit3Click(); // shows the card kinds
    void Edit2Click(); // shows the guests
    void DBGrid1DblClick();
    void DBGrid2DblClick();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

// Window "定金管理及查询": lists open and voided deposits and voids one.
namespace club_ui {
class RowList;
}
class Tearnestmanage_frm : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tearnestmanage_frm(frontdesk::Session& session, QWidget* parent = nullptr);

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    club_ui::RowList *DBGrid1, *DBGrid2;      // open, voided
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3; // 查询, 定金作废, 关闭

public Q_SLOTS:
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* e) override;
};
