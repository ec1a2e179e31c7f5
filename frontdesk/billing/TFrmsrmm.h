// Window "密码": the card password prompt of the course visits.
#pragma once
#include "frontdesk/app/session.h"
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// The card password prompt of the course visits: the caller sets
// expectedpassword (the card's stored password hash), shows the prompt
// modally and reads passwordok afterwards (1 accepted, 0 refused or closed).
class TFrmsrmm : public QDialog {
    Q_OBJECT
    frontdesk::Session& session_; // the program's session, given at creation
public:
    explicit TFrmsrmm(frontdesk::Session& session, QWidget* parent = nullptr);

    QString expectedpassword;
    int passwordok = 0;

    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr; // 确定
    QPushButton* Button2 = nullptr; // 关闭

public Q_SLOTS:
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
