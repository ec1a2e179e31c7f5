// Dialog "项目提成金额修改": changes the commission amount of the current course.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QLineEdit;
class QPushButton;

// 项目提成金额修改: sets drawmoney of the course data set's current row; the
// dialog stays open after each change.
class Tfrm_xmtcjexg : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_xmtcjexg(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit* edt_xmtcjexg;
    QPushButton *bt_qd, *bt_gb;

public Q_SLOTS:
    void bt_qdClick(); // 确 定
    void bt_gbClick(); // 关 闭
};
