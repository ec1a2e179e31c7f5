// A road taken to the windows it opens: what each shows, modal or not, and what a test does there.
#include "support/window_roads.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "common/ui/dialogs.h"

namespace testing_support {

QStringList takeRoad(const std::function<void()>& take,
                     const std::function<void(QWidget&)>& inWindow, int scripts) {
    // Windows already visible are noted first, so that only those the road opens are reported and
    // closed.
    QList<QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            before << w;
    QStringList shown;
    // The scripts must be in place before take() runs, because a modal window holds take() up
    // until it is closed.
    for (int i = 0; i < scripts; ++i)
        ui::pushDialogScript([&shown, &inWindow](QDialog& d) {
            shown << QString::fromLatin1(d.metaObject()->className());
            if (inWindow)
                inWindow(d);
            d.reject();
        });
    take();
    // Copied before the leftover scripts run, since each of them adds the spare dialog's class to
    // shown.
    QStringList out = shown;
    QDialog spare; // takes the scripts no window used
    // The scripts hold references to this call's shown and inWindow, so none may stay queued after
    // the return.
    while (ui::pendingDialogScripts() > 0)
        ui::execModal(spare);
    // QPointer turns null if handling or closing one window deletes another.
    QList<QPointer<QWidget>> opened;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !before.contains(w)) {
            out << QString::fromLatin1(w->metaObject()->className());
            opened << w;
        }
    for (const QPointer<QWidget>& w : std::as_const(opened))
        if (w && inWindow)
            inWindow(*w);
    for (const QPointer<QWidget>& w : std::as_const(opened))
        if (w)
            w->close();
    return out;
}

QList<QPair<QString, QAction*>> offeredMenuItems(QMenuBar* bar) {
    QList<QPair<QString, QAction*>> items;
    std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& path) {
        // Top-level menus arrive here unchecked from the loop over the bar, so their own action is
        // tested here.
        if (!menu->isEnabled() || !menu->menuAction()->isEnabled() ||
            !menu->menuAction()->isVisible())
            return;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
                continue;
            // Paths grow by caption: "File/" and a submenu "Export" give "File/Export/" for the
            // items below it.
            if (a->menu())
                walk(a->menu(), path + a->text() + "/");
            else
                items.append({path + a->text(), a});
        }
    };
    for (QAction* top : bar->actions())
        if (top->menu())
            walk(top->menu(), top->text() + "/");
    return items;
}

} // namespace testing_support
