// Window "系统登录": the back-store login.
#pragma once
#include "common/ui/close_rule.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The back-store login "系统登录". Its creation opens the program's connection
// from conn.ini (a failure ends the program); 确定 logs an operator in with
// his back-store rights and says so (operatorLoggedIn: the start connects the
// main window to it). 注销用户 shows it again, modally, to log in anew.
class TFrmlogin : public ui::RuledDialog {
    Q_OBJECT
public:
    explicit TFrmlogin(QWidget* parent = nullptr);

    // False after the connection failure at creation.
    bool connected() const { return connected_; }
    // Shows the entry fields and buttons (the start does it once every
    // window exists) and puts the focus on l_id, the window active.
    void showControls();
    // 注销用户: empties both fields and shows the window modally; true when
    // somebody logged in.
    bool relogin();
    bool loggedIn() const { return loggedIn_; }

    QLineEdit* l_id = nullptr;
    QLineEdit* l_mm = nullptr;
    QPushButton* BITBTN1 = nullptr; // 确定
    QPushButton* BITBTN2 = nullptr; // 取消

Q_SIGNALS:
    // An operator logged in; his name, number and rights are in the data module.
    void operatorLoggedIn(bool administrator);

public Q_SLOTS:
    void FormCreate();
    void BitBtn1Click();
    void BitBtn2Click();
    void l_idKeyPress();
    void l_mmKeyPress();

protected:
    // Escape is 取消, as every road out: it ends the program, at the first
    // login and at 注销用户 alike, so no operator holds the session without a
    // login.
    bool mayClose() override;
    // Each showing (the start, 注销用户) activates the window, its number
    // field focused, once it is on the screen.
    void showEvent(QShowEvent* e) override;

private:
    void takeKeyboard();

    QLabel* lb_id_ = nullptr;
    QLabel* lb_mm_ = nullptr;
    bool connected_ = false;
    bool loggedIn_ = false;
};
