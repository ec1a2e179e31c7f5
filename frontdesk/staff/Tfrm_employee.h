// Window "员工信息设置": employees with their photos and rights.
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

// 员工信息设置: staff (also the users of both programs) with their photos.
// Passwords and rights strings are set elsewhere and never shown here.
class Tfrm_employee : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_employee(frontdesk::Session& session, QWidget* parent = nullptr);

    QString loadedkey; // empid of the row last loaded by a double-click

    QPushButton *sb_xz, *sb_sc, *sb_gb, *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4,
        *SpeedButton5;
    QTableView* db_employee;
    QWidget* p_employee;
    QLabel* Image2;
    QLabel* lb_readonly; // shown to an operator who is not the administrator
    QLineEdit *empid, *empname, *race, *xl, *peopleid, *conway, *address, *email, *basewages,
        *txtmeno, *photoplace;
    QDateEdit *birthday, *jobtime;
    QComboBox *sex, *jobpower, *zt, *section, *postname, *kqqx;

public Q_SLOTS:
    void FormShow();
    void sb_xzClick();        // 新增
    void sb_scClick();        // 删除
    void sb_gbClick();        // 关闭
    void SpeedButton1Click(); // 照片: show the photo box
    void SpeedButton2Click(); // 刷新
    void SpeedButton3Click(); // 换照: store the photo path
    void SpeedButton4Click(); // 修改
    void SpeedButton5Click(); // 查询
    void db_employeeDblClick();
    void Image2DblClick();  // choose a photo
    void photoplaceClick(); // zoom

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // True for the administrator; anyone else is told he has no right.
    bool changeAllowed();
    bool loadPhoto(const QString& path);
    bool requiredFilled();
    bool shownOnce_ = false;
};
