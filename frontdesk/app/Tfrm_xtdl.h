// Window "系统登录": the front desk's login, which also connects to the database and keeps the
// shop's details for the run.
#pragma once
#include <QDialog>

#include "frontdesk/app/session.h"

class QLineEdit;
class QPushButton;

// The login window "系统登录": reads databaseconnection.ini and opens the
// shared connection when it is created, then checks an operator's number and
// password and opens the main window with his rights. It keeps the shop's
// details for the whole run.
class Tfrm_xtdl : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_xtdl(frontdesk::Session& session, QWidget* parent = nullptr);

    QLineEdit* edt_yhm = nullptr;
    QLineEdit* edt_mm = nullptr;
    QPushButton* aa = nullptr;
    QPushButton* SpeedButton2 = nullptr;

    // True once an operator has logged in.
    bool loggedIn() const { return loggedIn_; }
    // Whether this window's reading of the settings opened the connection.
    bool connected() const { return connected_; }

public Q_SLOTS:
    void aaClick();
    void SpeedButton2Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void readSettingsAndConnect();
    bool loggedIn_ = false;
    bool connected_ = false;
};
