// Window "点客提成设置": the bands of the per-visit commission by line amount.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

// 点客提成设置: what a beautician earns for a line on which the client asked
// for her, by the line's amount band.
class Tfrm_guestdraw : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_guestdraw(frontdesk::Session& session, QWidget* parent = nullptr);

    QWidget* p_guestdraw;
    QLineEdit *tno, *limup, *limdown, *tnum;
    QComboBox* flag;
    QPushButton *sb_xz, *sb_xc, *sb_gb, *SpeedButton1;
    QTableView* db_guestdraw;

public Q_SLOTS:
    void FormShow();
    void sb_xzClick();        // 新增
    void sb_xcClick();        // 删除
    void sb_gbClick();        // 关闭
    void SpeedButton1Click(); // 刷新

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool shownOnce_ = false;
};
