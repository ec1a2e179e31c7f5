// Window "学员信息": the school's trainee records, added, changed, deleted and printed as a record
// sheet.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"
#include "frontdesk/club/trainees.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
namespace club_ui {
class RowList;
}

class Tfrm_xyxx : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_xyxx(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *stdid, *stdname, *stdage, *stdsubject, *stdaddress, *stdidentify, *stdtelphone,
        *stdmoney, *stdphotoplace, *stdgo, *stdmemotxt, *stdxxqz, *stdjzqz;
    QComboBox* stdsex;
    QDateEdit* stdtime;
    club_ui::RowList* DBGrid1;
    QLabel* Image1; // the photo area
    // 新增, 修改, 删除, 刷新, 查询, 照片, 关闭, 打印
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn6, *BitBtn7, *BitBtn8;

    frontdesk::club::Trainee fields() const;

public Q_SLOTS:
    void FormShow();
    void DBGrid1DblClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn6Click();
    void BitBtn8Click();
    void Image1DblClick();
    void stdphotoplaceClick();

private:
    void emptyFields();
    void hidePhoto();
    bool loadPhoto(const QString& file);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

// Window "学员信息查询": trainees by entry dates and the given fields, shown in
// the trainee window's list.
class Tfrm_xyxxcx : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    Tfrm_xyxxcx(frontdesk::Session& session, club_ui::RowList* target, QWidget* parent = nullptr);
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4; // 学员姓名, 学员编号, 家长签字, 学校签字
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QPushButton *BitBtn1, *BitBtn2; // 查询, 关闭
public Q_SLOTS:
    void BitBtn1Click();

private:
    club_ui::RowList* target_;
};
