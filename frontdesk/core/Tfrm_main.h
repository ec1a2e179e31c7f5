#pragma once
#include <QDateTime>
#include <QMainWindow>
#include <QTime>

#include "frontdesk/core/rights.h"

namespace db {
class DataSet;
}
class QAction;
class QLineEdit;
class QTableView;
class QLabel;
class QMenu;
class QTimer;

// The front desk's main window: menus and buttons of every command behind the
// rights gate, the status bar, the program clock, and the state the other
// windows hand over through it.
class Tfrm_main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfrm_main(QWidget* parent = nullptr);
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
    // Puts the prefix's next number into target; false (target unchanged)
    // when the prefix row is missing or doubled or the database fails.
    bool newserialno(const QString& prefix, QLineEdit* target);
    // The number itself, or empty on failure (reported as above).
    QString nextSerialNumber(const QString& prefix);
    // Advances the prefix's counter; false after a reported failure.
    bool stepserialno(const QString& prefix);
    // Appends a record to ds from the container's same-named controls, for
    // the fields the grid shows (all fields without a grid). On a refusal it
    // shows "信息重复,系统将自动清除此记录,请重新输入!", keeps nothing, and
    // returns false: the caller must not step a counter or report success.
    bool appendfromcontrols(db::DataSet* ds, QWidget* container, QTableView* grid);
    void clearinputs(QWidget* panel);
    void recordtocontrols(db::DataSet* ds, QWidget* container, QTableView* grid);
    // The fields a grid bound to a data set shows, in its order.
    static QStringList gridFields(db::DataSet* ds, QTableView* grid);

    // Status bar: 0 shop name, 2 operator number, 3 operator name, 4 date.
    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;
    QString operatorNo() const { return panelText(2).trimmed(); }
    QString operatorName() const { return panelText(3).trimmed(); }

    // The program clock: startnow + runseconds.
    QDateTime programNow() const;
    void clocktick();
    void setpcclock();

    frontdesk::Rights rights{};

    QDateTime startnow;
    QTime starttime;
    qint32 runseconds = 0;

    QMenu* N3 = nullptr;   // ［系统设置］
    QAction* N90 = nullptr; // 挂帐管理

public Q_SLOTS:
    // A second copy of the program was started.
    void showalreadyrunning();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildStatusBar();
    void buildMenus();
    QLabel* panels_[5] = {};
    QTimer* Timer2 = nullptr;
    qint64 startMono_ = 0;
    bool clockSet_ = false;
};
