// Window "员工提成设置": the card price list and its commission settings.
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>
#include <QVariantMap>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
namespace db {
class DataSetModel;
}
namespace staff {
class PriceListEditModel;
}

// 员工提成设置: generates the card price list (price and the two staff
// commissions of every card kind and item) and lets single rows be corrected.
class Tfrm_cardsergoodsbegin : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_cardsergoodsbegin(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit *mrfw, *mrsg, *mfdg, *mfxg, *mrhp, *mfhp;
    QPushButton *sb_gb, *sb_sc, *sb_cx, *sb_xz, *SpeedButton2, *SpeedButton1;
    QProgressBar* pb_jd;
    QTableView* DBGrid1;

    // Saves the corrections typed into the current row (also done when the
    // cursor leaves the row and whenever the window goes away).
    void postEdits();

public Q_SLOTS:
    void FormShow();
    void sb_xzClick();        // 确定: generate
    void sb_scClick();        // 清空
    void sb_cxClick();        // 查询
    void sb_gbClick();        // 关闭
    void SpeedButton2Click(); // 刷新
    void SpeedButton1Click(); // 删除

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    staff::PriceListEditModel* edits_ = nullptr;
    bool shownOnce_ = false;
};
