// Window "Velatra美容院综合管理系统": the back store's main window with its side panels, menus and
// command table.
#pragma once
#include <QColor>
#include <QFrame>
#include <QHash>
#include <QMainWindow>

#include "stockroom/app/commands.h"

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QTimer;

// A navigation panel of the main window's left column: a caption, an arrow
// that shows while it is selected, and a colour for resting, hover and
// selected. It tells the main window about mouse moves and presses.
class TNavPanel : public QFrame {
    Q_OBJECT
public:
    TNavPanel(int number, const QString& caption, QWidget* parent);
    int number() const { return number_; }
    QColor color() const { return color_; }
    void setColor(const QColor& c);
    bool arrowShown() const;
    void setArrowShown(bool on);

Q_SIGNALS:
    void mouseMoved(int number);
    void mousePressed(int number);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    int number_;
    QColor color_;
    QLabel* arrow_ = nullptr;
};

// The back store's main window "Velatra美容院综合管理系统": the menus and the
// picture-button pages of every command, the navigation panels, the status
// bar, and the dispatch that runs each command through the rights gate with
// the state its window reads.
class TMainfrm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainfrm(QWidget* parent = nullptr);

    static const QColor kRestColor;
    static const QColor kHoverColor;
    static const QColor kSelectedColor;

    // The rights gate: false (after "对不起，你没有此权限！") when the key's
    // right or the caption's right is not granted to the operator. The box
    // stands above the window that asked (`from`; none: the main window).
    bool setqx(const QString& key, const QString& caption, QWidget* from = nullptr);

    // Runs a command by its menu item's name, as a click on it does; false
    // when it is unknown or off.
    bool runCommand(const QString& name);
    // Runs the command that shows the window of this class for this kind
    // (-1: any), as runCommand does, its window kept above `from`: the road
    // of other windows to a guarded window. True when the gate let it through.
    bool runWindowCommand(const QString& cls, int kind, QWidget* from);
    bool commandEnabled(const QString& name) const { return enabled_.value(name, false); }
    // Turns each command on whose window is registered (or that needs none).
    void refreshCommandStates();

    // After a successful login: the administration menus and panels, the
    // visible page back to 系统管理, the status bar, then the window shows
    // and the login window hides.
    void operatorLoggedIn(bool administrator);
    void fillStatusBar();
    QString panelText(int panel) const;

    // Navigation panels.
    void navMouseMove(int n);
    void navMouseDown(int n);
    TNavPanel* navPanel(int n) const { return panels_.value(n, nullptr); }
    QString currentPage() const;

    int navselected = 0;
    int navhovered = 0;

    QMenu* Z1 = nullptr; // 系统设置
    QMenu* C1 = nullptr; // 数据分析
    TNavPanel* p_data = nullptr;
    TNavPanel* p_set = nullptr;
    QTimer* Timer2 = nullptr; // the stock alarm, ten seconds after creation

public Q_SLOTS:
    void Timer2Timer();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    // A close from the window manager asks as 退出系统 does.
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void buildBody();
    QWidget* buildPage(const stockroom::PageDef& page);
    // The one place every command runs: the gate, the state, the window
    // (above `from` when another window asked). False when the gate refused.
    bool execute(const stockroom::Command& c, QWidget* from = nullptr);
    void showTarget(QWidget* w, QWidget* from = nullptr);
    QWidget* target(const QString& cls);
    void changeResolution(int width, int height);
    // "对不起，你没有此权限！" above the window that asked, which keeps its
    // place and has the keys again after it.
    void refuse(QWidget* from);

    QHash<QString, bool> enabled_;
    QHash<QString, QAction*> actions_;
    QHash<int, TNavPanel*> panels_;
    QHash<int, QWidget*> pageOf_;
    QHash<QString, QMenu*> menus_;
    QStackedWidget* pages_ = nullptr;
    QList<QLabel*> status_;
    bool alarmWaiting_ = false; // the alarm waits for the login to end
};
