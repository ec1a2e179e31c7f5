// Window "Velatra美容美发管理系统[前台]": the front desk's main window.
#pragma once
#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTime>

#include "common/ui/db_error.h"
#include "frontdesk/app/rights.h"
#include "frontdesk/app/session.h"

namespace db {
class DataSet;
}
class QAction;
class QLineEdit;
class QTableView;
class QLabel;
class QMenu;
class QTimer;
class QPushButton;
namespace frontdesk {
struct Command;
}

// The front desk's main window: menus and buttons of every command behind the
// rights gate, the status bar, the program clock, and the state the other
// windows hand over through it.
class Tfrm_main : public QMainWindow {
    Q_OBJECT
    frontdesk::Session& session_;

public:
    explicit Tfrm_main(frontdesk::Session& session, QWidget* parent = nullptr);
    ~Tfrm_main() override;

    // The rights gate: false (after "对不起，你没有此权限！") when the key
    // needs a right the operator lacks.
    bool setqx(const QString& key);

    // ---- shared methods other windows call

    // Asks "您确实要删除此记录吗?"; Yes deletes the current record (or says the
    // set is empty). False when the caller must stop (No, or a failure).
    bool confirmdelete(db::DataSet* ds);
    // "信息为空,无法继续进行!"; the caller then stops.
    void emptyinfo();
    // Enables (valid) or stops the current record of ds after asking the
    // question under the title: ynvolid becomes "是" or "否". Without a
    // current record it says emptyinfo instead.
    void confirmvalid(db::DataSet* ds, const QString& title, const QString& question, bool valid,
                      QWidget* parent);
    // Reserves the prefix's next number and puts it into target; false
    // (target unchanged) when the prefix row is missing or doubled or the
    // database fails. The counter is stepped by the take itself: a number
    // shown is never given out again, and nothing is stepped at the save.
    bool newserialno(const QString& prefix, QLineEdit* target);
    // The reserved number itself, or empty on failure (reported as above).
    QString nextSerialNumber(const QString& prefix);
    // Appends a record to ds from the container's same-named controls, for
    // the fields the grid shows (all fields without a grid). On a duplicate
    // key it shows "信息重复,系统将自动清除此记录,请重新输入!", on any other
    // failure the database's reason; it keeps nothing then and returns
    // false: the caller must not step a counter or report success.
    bool appendfromcontrols(db::DataSet* ds, QWidget* container, QTableView* grid);
    void clearinputs(QWidget* panel);
    void recordtocontrols(db::DataSet* ds, QWidget* container, QTableView* grid);
    // The fields a grid bound to a data set shows, in its order.
    static QStringList gridFields(db::DataSet* ds, QTableView* grid);

    // Status bar: 0 shop name, 2 operator number, 3 operator name, 4 date.
    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;
    QString operatorNo() const { return session_.op.no; }
    QString operatorName() const { return session_.op.name; }

    // The program's session: the connection, the operator, the shop, the clock.
    frontdesk::Session& session() const { return session_; }

    // The program clock: startnow + runseconds.
    QDateTime programNow() const;
    void clocktick();
    void setpcclock();

    frontdesk::Rights& rights; // the operator's, kept in the session

    QDateTime startnow;
    QTime starttime;
    qint32 runseconds = 0;

    // State the other windows hand over through the main window (kept in
    // the session, where the windows read it).
    int& giftcourse;
    int& querymode;
    int& consultmode;
    QString& curlsid;

    QMenu* N3 = nullptr;    // ［系统设置］
    QAction* N90 = nullptr; // 挂帐管理

    // The menu item or button of a command, by its object name.
    QAction* commandAction(const QString& name) const;
    QPushButton* commandButton(const QString& name) const;
    // The appointment window the alarm opened, while it is open.
    QWidget* alarmWindow() const { return alarmWindow_; }
    // The reminder popups the start-up reminders made, in their order.
    QList<QWidget*> reminderPopups() const;

public Q_SLOTS:
    // A second copy of the program was started.
    void showalreadyrunning();
    // Runs a command of the table by control or handler name ("N52",
    // "N4Click", "ToolButton17Click"); a command whose window class is not
    // registered does nothing.
    void runCommand(const QString& name);
    // Turns each command on when its window class is registered.
    void refreshCommandStates();
    // The appointment alarm, every minute (ten minutes after it fired).
    void Timer1Timer();
    // The start-up reminders, once, 15 s after the start.
    void Timer4Timer();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildStatusBar();
    void buildMenus();
    void buildCentral();
    void dispatch(const frontdesk::Command& c);
    QWidget* openWindow(const frontdesk::Command& c);
    void afterOpen(const frontdesk::Command& c, QWidget* w);
    bool depositFirst();
    void depositMode(QWidget* w);
    void startCalculator();
    void openHelp();
    void exitProgram();
    void showReminder(db::DataSet* ds, const QString& label, const QString& caption);
    // Runs `then` once no modal window is up (the rule the alarm and the
    // reminders share); each waiting step runs once.
    void afterModalWindows(void (Tfrm_main::*then)());
    QLabel* panels_[5] = {};
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer4 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* ff = nullptr;
    QHash<QString, QAction*> actions_;
    QHash<QString, QPushButton*> buttons_;
    QHash<QString, QPointer<QWidget>> kept_;
    QList<QPointer<QWidget>> popups_;
    QPointer<QWidget> alarmWindow_;
    QTimer* modalWait_ = nullptr; // looks for the modal windows to have closed
    int modalWaitTicks_ = 0;
    QList<void (Tfrm_main::*)()> afterModal_; // what waits for them, in order
    ui::DbErrorOnce alarmError_;              // one box while the alarm's queries keep failing
    bool shownOnce_ = false;
    qint64 startMono_ = 0;
    bool clockSet_ = false;
};
