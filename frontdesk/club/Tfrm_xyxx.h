// Window "学员信息": the school's trainee records, added, changed, deleted and printed as a record
// sheet.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"
#include "frontdesk/club/trainees.h"

class QComboBox;
class QDateEdit;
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
    void BitBtn8Click();

private:
    void emptyFields();

protected:
    void showEvent(QShowEvent* e) override;
};
