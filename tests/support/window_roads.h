// A road taken to the windows it opens: what each shows, modal or not, and what a test does there.
#pragma once
#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>

class QAction;
class QMenuBar;
class QWidget;

namespace testing_support {

// Takes a road (`take`, a menu item triggered, a button clicked) with
// `scripts` dialog scripts pushed: each modal window it shows is handed to
// `inWindow` (when given) and rejected; each window still shown afterwards
// that was not before is handed to `inWindow` and closed. The scripts no
// window used are taken up. Returns the classes of the windows shown, the
// modal ones first.
QStringList takeRoad(const std::function<void()>& take,
                     const std::function<void(QWidget&)>& inWindow = {}, int scripts = 4);

// The items of a menu bar a user may choose, each with its path of
// captions ("menu/submenu/item"): visible and enabled, in menus that are
// shown and enabled. Submenus are walked, separators passed over.
QList<QPair<QString, QAction*>> offeredMenuItems(QMenuBar* bar);

} // namespace testing_support
