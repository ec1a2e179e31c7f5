// Every road to a gated front-desk command meets the gate: its menu item and
// its button on the main window. Without the right each road is refused with
// the gate's word, nothing opens and nothing is written; with it each road
// reaches the window.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

#include "common/ui/dialogs.h"
#include "frontdesk/app/Tfrm_main.h"
#include "frontdesk/app/commands.h"
#include "frontdesk/app/globals_ui.h"
#include "frontdesk/app/rights.h"
#include "support/db_text.h"
#include "support/frontdesk_env.h"

using frontdesk::Command;
using testing_support::FrontdeskTest;

namespace gate_roads {

const QString kNoRight = QStringLiteral("对不起，你没有此权限！");

struct Road {
    QString name;
    std::function<void()> take;
};

// The roads the main window offers the logged-in operator to a command: the
// item of an enabled menu, shown, and the button.
QList<Road> roadsTo(const Command& c) {
    QList<Road> roads;
    if (QAction* a = frm_main->commandAction(QString::fromUtf8(c.name))) {
        bool offered = a->isVisible() && a->isEnabled();
        for (QObject* p = a->parent(); offered && p; p = p->parent())
            if (auto* m = qobject_cast<QMenu*>(p))
                offered = m->isEnabled() && m->menuAction()->isEnabled();
        if (offered)
            roads << Road{"menu", [a] { a->trigger(); }};
    }
    QPushButton* b = frm_main->commandButton(QString::fromUtf8(c.name));
    if (b && b->isEnabled())
        roads << Road{"button", [b] { b->click(); }};
    return roads;
}

// The classes of the windows a road showed: modal ones as they show,
// the others as they stay open afterwards (closed then).
QStringList take(const Road& road) {
    QStringList shown;
    QList<QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            before << w;
    for (int i = 0; i < 3; ++i)
        ui::pushDialogScript([&shown](QDialog& d) {
            shown << QString::fromLatin1(d.metaObject()->className());
            d.reject();
        });
    road.take();
    QStringList out = shown;
    QDialog spare; // takes the scripts no window used
    while (ui::pendingDialogScripts() > 0)
        ui::execModal(spare);
    QList<QPointer<QWidget>> opened;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !before.contains(w)) {
            out << QString::fromLatin1(w->metaObject()->className());
            opened << w;
        }
    for (const QPointer<QWidget>& w : std::as_const(opened))
        if (w)
            w->close();
    return out;
}

class GateRoads : public FrontdeskTest {
protected:
    void expectRefused(const Command& c, const Road& road) {
        SCOPED_TRACE(QString(QString::fromUtf8(c.name) + " by " + road.name).toStdString());
        messages_.clear();
        EXPECT_EQ(take(road), QStringList{});
        EXPECT_EQ(messages_.texts(), QStringList{kNoRight});
    }
    void expectReached(const Command& c, const Road& road) {
        SCOPED_TRACE(QString(QString::fromUtf8(c.name) + " by " + road.name).toStdString());
        messages_.clear();
        const QStringList shown = take(road);
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.window))) << shown.join(' ').toStdString();
        EXPECT_FALSE(messages_.texts().contains(kNoRight));
    }
};

int rightOf(const Command& c) {
    return frontdesk::rightForKey(QString::fromUtf8(c.gate));
}

TEST_F(GateRoads, WithoutItsRightEveryRoadToACommandIsRefusedAndWritesNothing) {
    QMap<int, QList<const Command*>> byRight;
    for (const Command& c : frontdesk::commands())
        if (rightOf(c) > 0)
            byRight[rightOf(c)] << &c;
    for (auto it = byRight.begin(); it != byRight.end(); ++it) {
        QString qx1(65, '1');
        qx1[it.key() - 1] = '0';
        const QString empid = QStringLiteral("G%1").arg(it.key());
        addEmployee(empid, QStringLiteral("收银员") + empid, "pw", QStringLiteral("在职"), qx1);
        ASSERT_TRUE(loginAs(empid, "pw"));
        const QString before = testing_support::databaseText(db());
        int roads = 0;
        bool numberFirst = false;
        for (const Command* c : it.value()) {
            // 预交定金 takes its number before it asks the gate.
            numberFirst = numberFirst || c->step == frontdesk::Step::Deposit;
            for (const Road& road : roadsTo(*c)) {
                expectRefused(*c, road);
                ++roads;
            }
        }
        if (!numberFirst) {
            EXPECT_EQ(testing_support::databaseText(db()), before) << "right " << it.key();
        }
        // 挂帐管理 is offered to the administrator only.
        if (it.key() != frontdesk::rightForKey("n90")) {
            EXPECT_GT(roads, 0) << "right " << it.key();
        }
    }
}

TEST_F(GateRoads, WithItsRightEveryRoadReachesTheCommandsWindow) {
    // The administrator first: 挂帐管理 is his; an operator's login hides it.
    ASSERT_TRUE(loginAdmin());
    for (const Road& road : roadsTo(*frontdesk::findCommand("N90")))
        expectReached(*frontdesk::findCommand("N90"), road);
    addEmployee("G0", QStringLiteral("收银员"), "pw", QStringLiteral("在职"), QString(65, '1'));
    ASSERT_TRUE(loginAs("G0", "pw"));
    for (const Command& c : frontdesk::commands())
        if (rightOf(c) > 0) {
            for (const Road& road : roadsTo(c))
                expectReached(c, road);
        }
}

} // namespace gate_roads
