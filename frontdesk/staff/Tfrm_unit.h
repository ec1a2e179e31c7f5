// Window "计量单位设置": the units of measure.
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

// 计量单位设置: the units of measure of goods.
class Tfrm_unit : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_unit(frontdesk::Session& session, QWidget* parent = nullptr);

    QPushButton *sb_sc, *SpeedButton1, *SpeedButton2;
    QTableView* db_unit;
    QWidget* p_unit;
    QLineEdit* unitname;

public Q_SLOTS:
    void FormShow();
    void sb_scClick();        // 删除
    void SpeedButton1Click(); // 新增
    void SpeedButton2Click(); // 关闭

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool shownOnce_ = false;
};
