// The front desk's commands as one table: control, caption, gate, window and how it opens.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace frontdesk {

// Where a command's control stands on the main window.
enum class Place {
    Daily,    // ［日常业务］
    Records,  // ［肌肤咨询检测管理］
    Cards,    // ［会员卡管理］
    Reports,  // ［查询统计管理］
    Attend,   // ［员工考勤］
    Club,     // ［会员俱乐部］
    Settings, // ［系统设置］
    System,   // ［系统操作］
    Buttons,  // the six shortcut buttons
};

// How a command reaches its window.
enum class Kind {
    New,       // a new instance per opening, owned by the main window
    StartTime, // the instance created at start
    Kept,      // created at the first opening, kept for the run
    Action,    // no window (calculator, help, exit)
};

enum class Show { Modeless, Modal };

// What a command does besides opening its window. The steps marked "first"
// run before the gate; the others run once the window exists.
enum class Step {
    None,
    ConsultMode1,     // first: consultmode := 1
    ConsultMode2,     // first: consultmode := 2
    Deposit,          // 预交定金: "GZ" number first, then the deposit mode
    BillNumbers,      // "kd" into saleid, then "ls" into lsid
    BillFocusNumbers, // focus cardid, then as BillNumbers
    ServiceNumber,    // "fw" into serverid
    BandNumber,       // "dk" into tno
    CourseNumber,     // "tc" into lsid
    RechargeNumber,   // "cz" into lsid
    EmpReadOnly,      // empno and empname read-only
    OwnSkinRecords,   // ADOQ_jfda on the operator's beauty records
    OwnSlimRecords,   // ADOQ_jfda on the operator's slimming records
    OwnCards,         // Panel3 and p_mem hidden; ADOQ_cardgrant on the operator's sales
    OwnSales,         // mrsno / mrsname the operator's, read-only; SpeedButton3 hidden
    SwipeEditable,    // edt_empid editable
    SwipeReadOnly,    // edt_empid read-only
    Calculator,
    Help,
    Exit,
};

// One command of the main window: its control, the gate it asks, how it
// opens which window, and what it does besides.
struct Command {
    const char* name;    // object name of the menu item or button
    const char* caption; // the control's text
    Place place;
    bool hidden;         // an item the layout kept out of sight; offered like the others
    bool separatorAfter; // a separator line follows the item
    const char* gate;    // key for setqx, "" when the command passes no gate
    Kind kind;
    const char* window; // window class, "" for an action
    Show show;
    Step step;
    // Made the program-wide reference of its class (frontdesk::startWindow).
    bool global;
    bool onTop; // kept on top of the other windows
    // Handlers of the system that open the same window: one menu entry,
    // under this command's gate, whichever of them runs.
    const char* aliases; // space separated, may be ""
};

// Every command, menus in their order and items in their order within each.
const QList<Command>& commands();
// The command by control name or handler name (with or without "Click").
const Command* findCommand(const QString& name);
// The menus in menu-bar order with their captions.
struct MenuDef {
    Place place;
    const char* name;
    const char* caption;
};
const QList<MenuDef>& menus();

} // namespace frontdesk
