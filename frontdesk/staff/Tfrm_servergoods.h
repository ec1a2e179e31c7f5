// Window "服务所需货品设置": the goods each service uses.
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

// 服务所需货品设置: which goods each service uses. Service and goods are
// picked by type-ahead on their codes.
class Tfrm_servergoods : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_servergoods(frontdesk::Session& session, QWidget* parent = nullptr);

    QPushButton *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton6, *SpeedButton5;
    QTableView *db_servergoods, *db_servername, *db_goods;
    QWidget* p_servergoods;
    QLineEdit *serverid, *servername, *goodsid, *goodsname;

public Q_SLOTS:
    void FormShow();
    void SpeedButton2Click(); // 删除
    void SpeedButton3Click(); // 查询
    void SpeedButton4Click(); // 新增
    void SpeedButton6Click(); // 刷新
    void SpeedButton5Click(); // 关闭
    void servernameChange();
    void goodsnameChange();
    void db_servernameDblClick();
    void db_goodsDblClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void takeService();
    void takeGoods();
    bool shownOnce_ = false;
};
