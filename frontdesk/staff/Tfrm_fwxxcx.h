// Window "服务信息查询": the service query.
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// 服务信息查询: filters the service window's list; stays open.
class Tfrm_fwxxcx : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_fwxxcx(frontdesk::Session& session, QWidget* parent = nullptr);
    QLineEdit *edt_fwbh, *edt_fwmc, *edt_fwdh;
    QComboBox* cb_sfyx;
    QPushButton *sb_qd, *sb_gb;
public Q_SLOTS:
    void sb_qdClick();
    void sb_gbClick();
};
