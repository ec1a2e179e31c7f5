// Window "服务信息设置": the services with their prices and business lines.
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

// 服务信息设置: the service catalogue. serverid holds the next free number
// while no row is loaded (the main window fills it at opening).
class Tfrm_servername : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_servername(frontdesk::Session& session, QWidget* parent = nullptr);

    QPushButton *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6,
        *SpeedButton7, *SpeedButton8, *SpeedButton9;
    QTableView* db_servername;
    QWidget* p_servername;
    QLineEdit *serverid, *servername, *servercode, *servermoney;
    QComboBox *servershow, *ynvolid;

public Q_SLOTS:
    void FormShow();
    void SpeedButton2Click(); // 修改
    void SpeedButton3Click(); // 删除
    void SpeedButton4Click(); // 查询
    void SpeedButton5Click(); // 新增
    void SpeedButton6Click(); // 刷新
    void SpeedButton7Click(); // 关闭
    void SpeedButton8Click(); // 启用
    void SpeedButton9Click(); // 停用
    void db_servernameDblClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool shownOnce_ = false;
};
