// Window "服务所需货品查询": the query of the goods a service uses.
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>

class QLineEdit;
class QPushButton;

// 服务所需货品查询: filters the service-goods list; stays open.
class Tfrm_fwsxhpcx : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_fwsxhpcx(frontdesk::Session& session, QWidget* parent = nullptr);
    QLineEdit *edt_fwbh, *edt_fwmc, *edt_fwdh;
    QPushButton *sb_qd, *sb_gb;
public Q_SLOTS:
    void sb_qdClick();
    void sb_gbClick();
};
