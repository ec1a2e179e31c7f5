// Window "员工提成查询": the query of the card price list's commissions.
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// 员工提成查询: filters the price list shown by the commission settings; stays open.
class Tfrm_djcx : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit Tfrm_djcx(frontdesk::Session& session, QWidget* parent = nullptr);
    QComboBox *cb_kmc, *cb_xmlb;
    QLineEdit *edt_xmbh, *edt_xmmc, *edt_xmdh;
    QPushButton *sb_qd, *sb_gb;
public Q_SLOTS:
    void FormShow();
    void sb_qdClick();
    void sb_gbClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool shownOnce_ = false;
};
