// The back-store main window's commands as one table.
#pragma once
#include <QList>
#include <QString>

// The back-store main window's commands as one table: each row is a menu item
// (its object name and caption), where it sits in the menus, what the rights
// gate checks, the state it sets, and what it opens. The main window builds
// its menus and picture buttons from this table and runs every command
// through it.
namespace stockroom {

// What the gate is asked: the row's key, the caption rule only, or nothing.
enum class Gate { Key, Caption, None };

enum class Action {
    Show,       // shows the window
    Ztcg,       // orders in transit into ztcg_ado, then TFrmztcg
    ZtcgDue,    // the same, approved and expected from today on
    Analysis,   // TFrmzzbd with an analysis number (arg)
    KindBrand,  // TFrmkindbrand on one of its pages (page)
    House,      // opens ado_house, then TFrmhouse
    Exit,       // asks, then ends the program
    Relogin,    // 注销用户
    Resolution, // screen mode arg x arg2
    Nothing,    // present, does nothing
};

struct MenuDef {
    QString name; // object name
    QString title;
    QString parent; // empty: a menu of the menu bar
    bool hidden = false;
};

struct Command {
    QString name;    // object name of the menu item ("N4")
    QString caption; // the item's caption, exactly
    QString menu;    // object name of the menu that holds it
    bool hidden = false;
    Gate gate = Gate::None;
    QString key;         // the gate key (Gate::Key)
    QString gateCaption; // the caption given to the gate when not the item's own
    int kind = -1;       // curkind to set; -1 leaves it
    int reportkind = 0;  // reportkind to set (and reportcaption := caption); 0 leaves both
    QString guestflag;   // guestflag to set; empty leaves it
    QString window;      // target window class
    Action action = Action::Show;
    int arg = 0;            // analysis number; screen width
    int arg2 = 0;           // screen height; 1: the analysis also retitles its chart
    QString page;           // TFrmkindbrand page: "kind", "brand", "voucher", "password"
    bool adminOnly = false; // settings and analysis commands: only "管理员"
};

const QList<MenuDef>& menuDefs();
const QList<Command>& commands();
// The row of a menu item, or nullptr.
const Command* findCommand(const QString& name);
// The first row that shows the window of this class, for this document kind
// (-1: any kind), or nullptr.
const Command* findWindowCommand(const QString& window, int kind);

// A picture button of a page: the label under it and the command it runs.
struct PageButton {
    QString label;
    QString command; // empty: no command
    bool hidden = false;
};
struct PageDef {
    int number;      // navigation panel number
    QString panel;   // "p_pur"
    QString caption; // "采购管理"
    QString page;    // "pp_pur"
    enum class Look { Shown, ZeroHeight, Hidden } look = Look::Shown;
    QList<PageButton> buttons;
};
// The navigation panels in their order from the top, with their pages.
const QList<PageDef>& pageDefs();

} // namespace stockroom
