// Window "会员肌肤检测治疗查询": the query dialog of the skin check board; its fields query
// nothing.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

// 会员肌肤检测治疗查询: the check board's query fields; "确 定" has no effect.
class Tfrm_hyjfjczlcx : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_hyjfjczlcx(frontdesk::Session& session, QWidget* parent = nullptr);
    QDateEdit *dtp_rq = nullptr, *dtp_z = nullptr;
    QPushButton *sb_qd = nullptr, *sb_gb = nullptr;
};
