// The main window's menus: the eight menus of the command table, items in
// table order, separators where the table puts them. Items the layout kept
// out of sight are offered too, under their gates, so that every window the
// system has can be reached from a menu.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/commands.h"
#include "frontdesk/app/globals_ui.h"

using frontdesk::Command;
using frontdesk::Kind;

namespace {
// A kept-out-of-sight item whose window a shown item already opens the same
// way stays out of sight, whatever it does to the window afterwards: each
// window is offered once.
bool offeredElsewhere(const Command& c) {
    for (const Command& o : frontdesk::commands())
        if (&o != &c && !o.hidden && o.place != frontdesk::Place::Buttons &&
            qstrcmp(o.window, c.window) == 0 && o.show == c.show && o.kind == c.kind)
            return true;
    return false;
}
} // namespace

void Tfrm_main::buildMenus() {
    menuBar()->setObjectName("MainMenu1");
    for (const frontdesk::MenuDef& m : frontdesk::menus()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(QString::fromUtf8(m.name));
        menu->menuAction()->setObjectName(QString::fromUtf8(m.name));
        if (m.place == frontdesk::Place::Settings)
            N3 = menu;
        for (const Command& c : frontdesk::commands()) {
            if (c.place != m.place)
                continue;
            auto* a = new QAction(QString::fromUtf8(c.caption), menu);
            a->setObjectName(QString::fromUtf8(c.name));
            a->setVisible(!c.hidden || !offeredElsewhere(c));
            menu->addAction(a);
            const QString name = a->objectName();
            connect(a, &QAction::triggered, this, [this, name] { runCommand(name); });
            actions_.insert(name, a);
            if (c.separatorAfter)
                menu->addSeparator();
        }
    }
    N90 = actions_.value(QStringLiteral("N90"));
    refreshCommandStates();
}

QAction* Tfrm_main::commandAction(const QString& name) const {
    return actions_.value(name);
}

QPushButton* Tfrm_main::commandButton(const QString& name) const {
    return buttons_.value(name);
}

void Tfrm_main::refreshCommandStates() {
    for (const Command& c : frontdesk::commands()) {
        const bool on =
            c.kind == Kind::Action || frontdesk::windows().has(QString::fromUtf8(c.window));
        const QString name = QString::fromUtf8(c.name);
        if (QAction* a = actions_.value(name))
            a->setEnabled(on);
        if (QPushButton* b = buttons_.value(name))
            b->setEnabled(on);
    }
}
